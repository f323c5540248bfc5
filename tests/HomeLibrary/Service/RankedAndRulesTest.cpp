/*
 * Checks how a bounded ranking keeps the first files of an order, how smart lists turn a moment
 * and a home folder into a rule and a place, and how a file query becomes both. Helpers build file
 * facts in memory around March 2025 in UTC, so outcomes rest on the dates passed in and not on the
 * clock. Ranking tests feed facts through add and read them back with finish; rule tests ask
 * whether a rule matches a fact. Inside a test, one query or fact is often changed step by step,
 * so later assertions depend on earlier assignments.
 */
#include "HomeLibrary/Service/Library.h"
#include "HomeLibrary/Service/Ranked.h"
#include "HomeLibrary/Service/SmartLists.h"
#include "Platform/Installers.h"
#include "tests/Support/ScopedUserHome.h"

#include <QTimeZone>

#include <gtest/gtest.h>
#include <limits>

using namespace orvane;
using namespace orvane::library;

namespace {

// Days count from 1 March 2025 and may run past the month: day(32) is 1 April and day(40) is 9
// April. UTC matches the calendars used below and has no clock changes, so day differences are
// exact multiples of 24 hours.
QDateTime day(int d, int hour = 0)
{
    return QDateTime(QDate(2025, 3, 1).addDays(d - 1), QTime(hour, 0), QTimeZone::utc());
}

// Dates other than modified, and flags such as isFolder, keep what Facts gives them; a test that
// needs them sets them on the returned value.
Facts file(const QString &path, std::optional<QDateTime> modified = std::nullopt, quint64 size = 0)
{
    Facts f;
    f.path = path;
    // Takes what follows the last slash, so "/x/notes.txt" gives "notes.txt"; a path ending in a
    // slash would give an empty name.
    f.name = path.section(u'/', -1);
    // The same type for each file, so differences the tests expect between files have to come from
    // path, size, dates or flags.
    f.contentType = QStringLiteral("public.data");
    f.size = size;
    f.modified = modified;
    return f;
}

// Comparing path lists checks membership and sequence at once, and a failure prints readable
// paths.
QStringList paths(const QList<Facts> &facts)
{
    QStringList list;
    for (const Facts &f : facts)
        list.append(f.path);
    return list;
}

TEST(RankedTest, LimitsTotalsAndTrimming)
{
    // A negative limit acts like zero: nothing is held or returned. The totals still cover both
    // files, because they describe what was added and not what was kept.
    Ranked none(-5, Order::newest());
    none.add(file(QStringLiteral("/a"), day(1), 10));
    none.add(file(QStringLiteral("/b"), day(2), 20));
    EXPECT_EQ(none.count(), 2);
    EXPECT_EQ(none.bytes(), 30u);
    EXPECT_EQ(none.heldCount(), 0);
    EXPECT_TRUE(none.finish().isEmpty());

    // Between trims, more files may be held than the limit. With limit 1, the 65 files of sizes 0
    // to 64 all stay, and the next add brings the holding down to 1. Changing when trimming
    // happens means changing these numbers.
    Ranked one(1, Order::largest());
    for (int n = 0; n < 65; ++n)
        one.add(file(QStringLiteral("/f%1").arg(n, 2, 10, QChar(u'0')), std::nullopt, quint64(n)));
    EXPECT_EQ(one.heldCount(), 65);
    // Size 7 is below the best so far, 64, so this add sets off the trim without changing the
    // result. It still raises the count to 66.
    one.add(file(QStringLiteral("/big"), std::nullopt, 7));
    EXPECT_EQ(one.heldCount(), 1);
    EXPECT_EQ(paths(one.finish()), QStringList { QStringLiteral("/f64") });
    EXPECT_EQ(one.count(), 66);

    // The byte total wraps around at 2^64.
    Ranked wrapping(3, Order::newest());
    // In unsigned 64-bit arithmetic, (2^64 - 1) + 2 comes to 1.
    wrapping.add(file(QStringLiteral("/x"), std::nullopt, std::numeric_limits<quint64>::max()));
    wrapping.add(file(QStringLiteral("/y"), std::nullopt, 2));
    EXPECT_EQ(wrapping.bytes(), 1u);
}

TEST(RankedTest, TiesAndUndatedFiles)
{
    // Undated files come last in both directions, so oldest-first is not simply newest-first
    // reversed. Equal dates fall back to ascending path in both as well; "/z" is added first so
    // that insertion order cannot pass for the right answer.
    for (const Order &order : { Order::newest(), Order::oldest() }) {
        Ranked ranked(10, order);
        ranked.add(file(QStringLiteral("/z"), day(3)));
        ranked.add(file(QStringLiteral("/undated")));
        ranked.add(file(QStringLiteral("/b"), day(3)));
        ranked.add(file(QStringLiteral("/a"), day(3)));
        EXPECT_EQ(paths(ranked.finish()),
                  (QStringList { QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/z"),
                                 QStringLiteral("/undated") }));
    }
    // Many more than the limit: the first ten of all by the order, whatever the trimming points were.
    Ranked many(10, Order::newest());
    // 7 and 500 share no factor, so n * 7 % 500 gives each offset from 0 to 499 seconds exactly
    // once, out of order. The newest, at 499, comes from n = 357 (2499 % 500), well inside the run
    // and not at an end.
    for (int n = 0; n < 500; ++n)
        many.add(file(QStringLiteral("/n%1").arg(n, 3, 10, QChar(u'0')), day(1, 0).addSecs(n * 7 % 500)));
    const QList<Facts> best = many.finish();
    ASSERT_EQ(best.size(), 10);
    for (qsizetype n = 1; n < best.size(); ++n)
        EXPECT_GE(*best.at(n - 1).modified, *best.at(n).modified);
    EXPECT_EQ(best.first().modified, day(1, 0).addSecs(499));
}

// The first few of many files, whatever the order: equal to the whole list sorted and cut, with ties,
// undated files and files of equal size among them; and files that come after the cut once it is
// known are not held.
TEST(RankedTest, TheFirstFewOfManyInEveryOrder)
{
    QList<Facts> all;
    for (int n = 0; n < 700; ++n) {
        // 263 shares no factor with 700, so this visits each number from 0 to 699 once in a mixed
        // order. Paths are therefore unique, which leaves the path able to settle any tie.
        const int scrambled = n * 263 % 700;
        // The remainders create ties on purpose: sizes repeat every 50 numbers, so 14 files share
        // each size, and every ninth number has no modified date. The added and last-used dates
        // have gaps at other intervals, so the orders meet different undated files.
        Facts f
            = file(QStringLiteral("/m/%1").arg(scrambled, 3, 10, QChar(u'0')),
                   scrambled % 9 == 0 ? std::nullopt : std::optional(day(1 + scrambled % 40, scrambled % 3)),
                   quint64(scrambled % 50));
        f.added = scrambled % 5 == 0 ? std::nullopt : std::optional(day(1 + scrambled % 30));
        f.lastUsed = scrambled % 4 == 0 ? std::nullopt : std::optional(day(1 + scrambled % 20, 1));
        f.created = day(1 + scrambled % 60);
        all.append(f);
    }
    const QList<Order> orders { Order::newest(),
                                Order::oldest(),
                                Order::largest(),
                                Order::smallest(),
                                Order::name(),
                                Order::nameDescending(),
                                Order::kind(),
                                Order::recentlyAdded(),
                                Order::lastUsed(),
                                Order::contentCreatedNewest(),
                                Order::contentCreatedOldest() };
    for (const Order &order : orders) {
        // Adds the order's numeric value to failure messages, since the same assertions run for
        // each order.
        SCOPED_TRACE(int(order.way()));
        for (const qint64 limit : { 1, 10, 100 }) {
            Ranked ranked(limit, order);
            for (const Facts &f : all)
                ranked.add(f);
            // The full sort is the reference. Since paths are compared, Ranked and Order::sort
            // must settle ties identically; agreeing on dates or sizes alone would not be enough.
            QList<Facts> sorted = all;
            order.sort(sorted);
            EXPECT_EQ(paths(ranked.finish()), paths(sorted.mid(0, limit)));
            EXPECT_EQ(ranked.count(), all.size());
        }
    }
    Ranked largest(10, Order::largest());
    for (int n = 0; n < 100; ++n)
        largest.add(file(QStringLiteral("/big%1").arg(n), std::nullopt, quint64(1000 + n)));
    // Taken after 100 files of 1000 to 1099 bytes. By then a cut must be known, or the small files
    // that follow would be held and the number would grow.
    const qsizetype held = largest.heldCount();
    // Sizes here reach 899 at most, below each of the earlier files, so none can enter the first
    // ten. They are turned away without being held but still counted, hence 1100.
    for (int n = 0; n < 1000; ++n)
        largest.add(file(QStringLiteral("/small%1").arg(n), std::nullopt, quint64(n % 900)));
    EXPECT_EQ(largest.heldCount(), held);
    EXPECT_EQ(largest.count(), 1100);
    EXPECT_EQ(paths(largest.finish()).first(), QStringLiteral("/big99"));
}

TEST(RankedTest, OrdersOfSorts)
{
    // With no search words there is nothing to be relevant to, so this sort puts the newer file
    // first.
    Ranked relevance(10, orderForSort(FileQuery::Sort::relevance));
    relevance.add(file(QStringLiteral("/old"), day(1)));
    relevance.add(file(QStringLiteral("/new"), day(2)));
    EXPECT_EQ(paths(relevance.finish()).first(), QStringLiteral("/new"));

    FileQuery query;
    query.sort = FileQuery::Sort::relevance;
    // The expected winner is four days older and its name has "story", not "stories". Neither
    // newest-first nor a literal search for the term would put it ahead, so the match has to
    // bridge the two word forms and outweigh the date.
    query.terms = { QStringLiteral("stories") };
    Ranked words(10, searchOrder(query));
    words.add(file(QStringLiteral("/x/notes.txt"), day(5)));
    words.add(file(QStringLiteral("/x/story.txt"), day(1)));
    EXPECT_EQ(paths(words.finish()).first(), QStringLiteral("/x/story.txt"));
}

// The Mac's installers and this computer's are old installers; an AppImage is one only outside the folder
// of the person's AppImage apps.
TEST(SmartListRules, OldInstallersAreTheMacsAndThisComputersKinds)
{
    const LibraryCalendar calendar { QTimeZone::utc(), Qt::Sunday };
    const QDateTime now = day(31, 15);
    // The home folder passed here decides which Applications folder is exempt for AppImages. The
    // exemption covers files directly inside it: "Applications/Tool.AppImage" is spared,
    // "Applications/Old/Tool.AppImage" is not.
    const Rule rule
        = SmartListDefinition::make(SmartList::oldInstallers, now, calendar, QStringLiteral("/home/u"))->rule;
    const struct {
        const char *path;
        bool installer;
    } cases[] = {
        { "/home/u/Downloads/setup.dmg", true },
        { "/home/u/Downloads/tool.pkg", true },
        { "/home/u/Downloads/tool_1.0_amd64.deb", true },
        { "/home/u/Downloads/tool-1.0.x86_64.rpm", true },
        { "/home/u/Downloads/Tool.AppImage", true },
        { "/home/u/Applications/Old/Tool.AppImage", true },
        { "/home/u/Applications/Tool.AppImage", false },
        { "/home/u/Downloads/org.example.Tool.flatpakref", true },
        { "/home/u/Downloads/tool.flatpak", true },
        { "/home/u/Downloads/tool_1.snap", true },
        { "/home/u/Downloads/driver.run", true },
        { "/home/u/Downloads/TOOL.DEB", true },
        { "/home/u/Downloads/tool.tar.gz", false },
        { "/home/u/Downloads/debian.txt", false },
    };
    for (const auto &c : cases) {
        // Dated 20 days before now, old enough for the list. isInstaller is given no date, so the
        // two checks can only agree on each row while the age condition is met.
        const Facts facts = file(QString::fromLatin1(c.path), day(11));
        EXPECT_EQ(rule.matches(facts), c.installer) << c.path;
        EXPECT_EQ(orvane::platform::isInstaller(facts.path, QStringLiteral("/home/u")), c.installer)
            << c.path;
    }
}

// Forgotten Downloads looks in the desktop's Downloads folder of the real home, whatever its name; a
// sandbox's is "Downloads".
TEST(SmartListRules, ForgottenDownloadsAreInTheDesktopsDownloadsFolder)
{
    const orvane::test::ScopedUserHome scoped;
    // The folder settings must be in place before the definitions are made below, and without them
    // the first case would prove nothing, so a failure here ends the test.
    ASSERT_TRUE(
        scoped.userDirs("XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"));
    const QString home = scoped.home();
    const QString sandbox = scoped.root.filePath(QStringLiteral("sandbox"));
    const LibraryCalendar calendar { QTimeZone::utc(), Qt::Sunday };
    const QDateTime now = day(31, 15);
    // The same settings apply to both rows, yet only the real home follows them. The other column
    // is the name that would be right for the opposite row, so accepting both names would fail
    // too.
    const struct {
        QString home;
        QString downloads;
        QString other;
    } cases[] = {
        { home, home + "/Téléchargements", home + "/Downloads" },
        { sandbox, sandbox + "/Downloads", sandbox + "/Téléchargements" },
    };
    for (const auto &c : cases) {
        const auto definition
            = SmartListDefinition::make(SmartList::forgottenDownloads, now, calendar, c.home);
        ASSERT_TRUE(definition);
        EXPECT_EQ(definition->place, Place::children(c.downloads)) << c.home.toStdString();
        // 200 days is old enough that only the folder can decide the two matches below.
        const QDateTime old = now.addDays(-200);
        EXPECT_TRUE(definition->rule.matches(file(c.downloads + "/tool.iso", old))) << c.home.toStdString();
        EXPECT_FALSE(definition->rule.matches(file(c.other + "/tool.iso", old))) << c.home.toStdString();
    }
}

TEST(SmartListRules, DefinitionsForADay)
{
    const LibraryCalendar calendar { QTimeZone::utc(), Qt::Sunday };
    const QDateTime now = day(31, 15); // 31 March 2025
    // Dereferences the definition without a check, so it must not be called with a list that has
    // none, such as duplicates.
    auto match = [&](SmartList list, const Facts &facts) {
        return SmartListDefinition::make(list, now, calendar, QStringLiteral("/home/u"))->rule.matches(facts);
    };
    EXPECT_FALSE(SmartListDefinition::make(SmartList::duplicates, now, calendar, QStringLiteral("/home/u")));

    // The size bound is exclusive: 100,000,001 bytes is large, exactly 100,000,000 is not.
    Facts large = file(QStringLiteral("/home/u/big.iso"), day(1), 100'000'001);
    EXPECT_TRUE(match(SmartList::largeFiles, large));
    large.size = 100'000'000;
    EXPECT_FALSE(match(SmartList::largeFiles, large));

    Facts installer = file(QStringLiteral("/home/u/Downloads/setup.dmg"), day(11));
    // The added date takes precedence over modified. Added on day 21, ten days before now, the
    // file is too recent although it was modified on day 11; once added is cleared, the modified
    // date counts and the file matches.
    installer.added = day(21);
    EXPECT_FALSE(match(SmartList::oldInstallers, installer));
    installer.added.reset();
    EXPECT_TRUE(match(SmartList::oldInstallers, installer));

    Facts shot = file(QStringLiteral("/home/u/Desktop/Screenshot 1.png"), now.addDays(-31));
    shot.isScreenshot = true;
    EXPECT_TRUE(match(SmartList::oldScreenshots, shot));
    // Age separates the two lists: a day-old screenshot leaves the old ones but stays among all
    // screenshots.
    shot.modified = now.addDays(-1);
    EXPECT_FALSE(match(SmartList::oldScreenshots, shot));
    EXPECT_TRUE(match(SmartList::screenshots, shot));

    Facts download = file(QStringLiteral("/home/u/Downloads/old.zip"), now.addDays(-100));
    EXPECT_TRUE(match(SmartList::forgottenDownloads, download));
    // A recent use keeps a download off the list however old its modified date is. Before this
    // line lastUsed was unset, which did not stop the match.
    download.lastUsed = now.addDays(-5);
    EXPECT_FALSE(match(SmartList::forgottenDownloads, download));
    Facts folder = file(QStringLiteral("/home/u/Downloads/dir"), now.addDays(-100));
    folder.isFolder = true;
    EXPECT_FALSE(match(SmartList::forgottenDownloads, folder));
    EXPECT_EQ(
        SmartListDefinition::make(SmartList::forgottenDownloads, now, calendar, QStringLiteral("/home/u"))
            ->place,
        Place::children(QStringLiteral("/home/u/Downloads")));
    EXPECT_EQ(
        SmartListDefinition::make(SmartList::unusedApps, now, calendar, QStringLiteral("/home/u"))->place,
        Place::apps());
}

TEST(SmartListRules, CardOrderAndDuplicatesCard)
{
    auto card = [](SmartList list, qint64 bytes) {
        CleanUpCard c;
        c.list = list;
        c.bytes = bytes;
        return c;
    };
    QList<CleanUpCard> cards { card(SmartList::largeFiles, 5), card(SmartList::duplicates, 0),
                               card(SmartList::bigOldVideos, 5), card(SmartList::oldInstallers, 9) };
    // Larger byte totals come first. The two cards with 5 bytes swap places from the input, so
    // compareCards itself settles that tie; a stable sort alone would have left largeFiles ahead.
    std::stable_sort(cards.begin(), cards.end(), compareCards);
    QStringList order;
    for (const CleanUpCard &c : cards)
        order.append(toString(c.list));
    EXPECT_EQ(order.join(u','), QStringLiteral("oldInstallers,bigOldVideos,largeFiles,duplicates"));

    EXPECT_EQ(duplicatesCard(std::nullopt, false, 4, true).detail, QStringLiteral("Open to compare"));
    EXPECT_EQ(duplicatesCard(std::nullopt, false, 4, false).detail, QStringLiteral("Comparing contents"));
    EXPECT_TRUE(duplicatesCard(std::nullopt, false, 4, false).isPartial);
    // An empty list differs from no list: it means a comparison ran and found nothing. Only
    // together with completeness does it allow the final "No extra copies".
    const CleanUpCard nothing = duplicatesCard(QList<DuplicateGroup> {}, true, 4, false);
    EXPECT_EQ(nothing.detail, QStringLiteral("No extra copies"));
    EXPECT_FALSE(nothing.isPartial);

    // Where only the person starts a comparison, a card with no figure coming says so in words.
    const struct {
        std::optional<QList<DuplicateGroup>> groups;
        bool isComplete;
        bool onDemand;
        QString detail;
        std::optional<QString> figureNote;
    } waiting[] = {
        { std::nullopt, false, true, QStringLiteral("Open to compare"), QStringLiteral("Not compared yet") },
        { std::nullopt, false, false, QStringLiteral("Comparing contents"), std::nullopt },
        { QList<DuplicateGroup> {}, false, true, QStringLiteral("Open to look further"),
          QStringLiteral("None so far") },
        { QList<DuplicateGroup> {}, false, false, QStringLiteral("Comparing contents"), std::nullopt },
        { QList<DuplicateGroup> {}, true, true, QStringLiteral("No extra copies"), std::nullopt },
    };
    // isPartial follows completeness alone, while the note also needs onDemand: a comparison that
    // runs by itself will bring a figure, so it has no note.
    for (const auto &w : waiting) {
        const CleanUpCard made = duplicatesCard(w.groups, w.isComplete, 4, w.onDemand);
        EXPECT_EQ(made.detail, w.detail) << w.detail.toStdString();
        EXPECT_EQ(made.figureNote, w.figureNote) << w.detail.toStdString();
        EXPECT_EQ(made.isPartial, !w.isComplete) << w.detail.toStdString();
    }

    auto group = [](int copies, qint64 length) {
        DuplicateGroup g;
        for (int n = 0; n < copies; ++n) {
            FileItem item;
            item.path = QStringLiteral("/c%1-%2").arg(copies).arg(n);
            item.length = length;
            g.items.append(item);
        }
        g.size = length;
        return g;
    };
    // One file of each group is not counted as extra, so the groups give 1 + 1 + 2 = 4 copies and
    // 10 + 10 + 2 * 1000 = 2020 bytes. The third argument caps the samples at 2 without touching
    // these totals. The first sample is "/c2-1" because "/c2-0" is the one set aside.
    const CleanUpCard soFar = duplicatesCard(
        QList<DuplicateGroup> { group(2, 10), group(2, 10), group(3, 1000) }, false, 2, false);
    EXPECT_EQ(soFar.count, 4);
    EXPECT_EQ(soFar.bytes, 2020);
    EXPECT_TRUE(soFar.isPartial);
    EXPECT_EQ(soFar.detail, QStringLiteral("4 extra copies so far"));
    ASSERT_EQ(soFar.samples.size(), 2);
    EXPECT_EQ(soFar.samples.first().path, QStringLiteral("/c2-1"));
    EXPECT_EQ(countDetail(1, QStringLiteral("item"), QStringLiteral("items")), QStringLiteral("1 item"));
}

TEST(QueryToRule, Translations)
{
    using A = Rule::DateAttribute;
    using C = Rule::Comparison;
    const Rule noFolder = Rule::negation(Rule::folder());
    FileQuery query;
    // An empty query still excludes folders and searches the home; the conditions below are added
    // after that first one.
    EXPECT_EQ(Library::ruleAndPlace(query), std::pair(Rule::all({ noFolder }), Place::home()));

    query.kinds = { LibraryKind::images, LibraryKind::videos };
    EXPECT_EQ(Library::ruleAndPlace(query).first,
              Rule::all({ noFolder,
                          Rule::any({ Rule::kind(LibraryKind::images), Rule::kind(LibraryKind::videos) }) }));
    // Asking for apps moves the search to the apps place even when another kind is asked for too.
    query.kinds = { LibraryKind::documents, LibraryKind::apps };
    EXPECT_EQ(Library::ruleAndPlace(query).second, Place::apps());

    FileQuery dated;
    // The start is inclusive and the end exclusive, so day(1) to day(32) covers the whole of March
    // and nothing of 1 April.
    dated.after = day(1);
    dated.before = day(32);
    dated.dateField = FileQuery::DateField::modified;
    EXPECT_EQ(Library::dateRule(dated),
              Rule::all({ Rule::date(A::modified, C::atLeast, day(1)),
                          Rule::date(A::modified, C::below, day(32)) }));
    dated.after.reset();
    dated.dateField = FileQuery::DateField::opened;
    // With only an end date, a file that was never opened counts as not opened since, so missing
    // dates must match as well as older ones.
    EXPECT_EQ(Library::dateRule(dated), olderOrUndated(A::lastUsed, day(32)));
    Facts neverOpened = file(QStringLiteral("/home/u/a"), day(40));
    EXPECT_TRUE(Library::dateRule(dated)->matches(neverOpened));
    // The same file now fails: with any date considered, its modified date, day(40), lies after
    // the end, day(32).
    dated.dateField = FileQuery::DateField::any;
    EXPECT_FALSE(Library::dateRule(dated)->matches(neverOpened)); // modified after the date
    dated.after = day(1);
    dated.before.reset();
    const Rule anyWindow = *Library::dateRule(dated);
    EXPECT_EQ(anyWindow.rules().size(), 4);
    dated.before = day(32);
    EXPECT_EQ(Library::dateRule(dated)->rules().size(), 3);

    FileQuery words;
    // The empty term must vanish, not become a condition of its own; the expected rule has just
    // the two words, in the order given.
    words.terms = { QStringLiteral("tax"), QString(), QStringLiteral("invoice") };
    words.minSize = 5;
    // Doubled and trailing slashes are removed, so differently typed forms of one folder give
    // equal places.
    words.folder = QStringLiteral("//nowhere//here/");
    const auto [rule, place] = Library::ruleAndPlace(words);
    EXPECT_EQ(rule,
              Rule::all({ noFolder, Rule::size(C::atLeast, 5), Rule::term(QStringLiteral("tax")),
                          Rule::term(QStringLiteral("invoice")) }));
    EXPECT_EQ(place, Place::folder(QStringLiteral("/nowhere/here")));

    FileQuery jpg;
    jpg.extensions = { QStringLiteral("JPG") };
    // Extensions are lower-cased and widened by their type: "jpeg" files match a "JPG" query.
    const Rule byType = Library::ruleAndPlace(jpg).first.rules().at(1);
    EXPECT_TRUE(byType.matches(file(QStringLiteral("/a.JPEG"))));
    EXPECT_TRUE(byType.matches(file(QStringLiteral("/b.jpg"))));
    EXPECT_FALSE(byType.matches(file(QStringLiteral("/c.png"))));
}

} // namespace
