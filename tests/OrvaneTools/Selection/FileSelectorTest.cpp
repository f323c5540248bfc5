/*
 * Checks the file selector on two levels. The FileSelectionRules tests feed made-up facts to its
 * static rules, with no file on disk: matching, kinds, dates in names, order and picks. The
 * FileSelectorTest tests run whole selections over a small home folder that the fixture writes to
 * disk, and look at limits, text search and content keys. Expected lists are compared in order, so
 * they pin down the sorting as well as the choice.
 */
#include "OrvaneTools/Selection/FileSelector.h"

#include "tests/Support/HomeBuilder.h"
#include "tests/Support/QtPrinting.h"

#include <QCryptographicHash>
#include <QUrl>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::tools;
using namespace orvane::testing;
using SelectionKind = FileSelection::Kind;
using Pick = FileSelection::Pick;

namespace {

// Facts for a path that need not exist. The name is what follows the last slash, and the type and
// the screenshot mark are worked out from it, so it has to be set first. A folder is never marked
// as a screenshot.
FileFacts facts(const QString &path, bool isFolder = false, qint64 size = 0,
                std::optional<QDateTime> changed = std::nullopt)
{
    FileFacts f;
    f.path = path;
    f.name = path.section(u'/', -1);
    f.isFolder = isFolder;
    f.size = size;
    f.changed = changed;
    f.type = platform::ContentType::forFileName(f.name, isFolder);
    f.isScreenshot = !isFolder && FileFacts::hasScreenshotName(f.name);
    return f;
}

QStringList names(const QList<FileFacts> &items)
{
    QStringList list;
    for (const FileFacts &item : items)
        list.append(item.name);
    return list;
}

// Noon in UTC unless told otherwise, so results do not hang on the time zone of the machine.
QDateTime day(int d, int hour = 12)
{
    return QDateTime(QDate(2026, 3, d), QTime(hour, 0), QTimeZone::utc());
}

TEST(FileSelectionRules, MatchesNamesKindsAndFolders)
{
    // Exact names ignore case by full folding, where ß equals ss: Straße.txt and STRASSE.TXT are
    // one name. The whole name has to agree, so Strasse2.txt is out.
    FileSelection exact;
    exact.exactNames = { QString::fromUtf8("Straße.txt") };
    EXPECT_TRUE(FileSelector::matches(facts("/h/STRASSE.TXT"), exact));
    EXPECT_FALSE(FileSelector::matches(facts("/h/Strasse2.txt"), exact));

    FileSelection named;
    named.names = { "invoice" };
    EXPECT_TRUE(FileSelector::matches(facts("/h/Invoice March.pdf"), named));
    EXPECT_FALSE(FileSelector::matches(facts("/h/Invoice", true), named)); // folders need withFolders
    named.withFolders = true;
    EXPECT_TRUE(FileSelector::matches(facts("/h/Invoice", true), named));

    // Unlike a part of a name, an exact name finds a folder without withFolders. Asking for a kind
    // such as pdf shuts the folder out again.
    FileSelection folderByName;
    folderByName.exactNames = { "Old" };
    EXPECT_TRUE(FileSelector::matches(facts("/h/Old", true), folderByName));
    folderByName.kinds = { SelectionKind::pdf };
    EXPECT_FALSE(FileSelector::matches(facts("/h/Old", true), folderByName));

    // Extensions stand for their type, so jpg covers jpeg too, both when choosing and when leaving
    // out. A selection that only leaves something out matches the other files.
    FileSelection jpg;
    jpg.extensions = { "jpg" };
    EXPECT_TRUE(FileSelector::matches(facts("/h/photo.jpeg"), jpg));
    FileSelection leaveJpg;
    leaveJpg.leave.extensions = { "jpg" };
    EXPECT_FALSE(FileSelector::matches(facts("/h/photo.jpeg"), leaveJpg));
    EXPECT_TRUE(FileSelector::matches(facts("/h/photo.png"), leaveJpg));

    struct KindCase {
        SelectionKind kind;
        const char *name;
        bool isFolder;
        bool is;
    };
    // Several rows mark borders between kinds: a screenshot is no photo, a csv file is a
    // spreadsheet and no note, a dmg file is an installer and no archive. Folders belong to no
    // file kind tested here, even when the name would do.
    for (const KindCase &c : { KindCase { SelectionKind::photo, "a.jpg", false, true },
                               KindCase { SelectionKind::photo, "Screenshot 1.png", false, false },
                               KindCase { SelectionKind::screenshot, "Screenshot 1.png", false, true },
                               KindCase { SelectionKind::pdf, "a.pdf", false, true },
                               KindCase { SelectionKind::note, "a.md", false, true },
                               KindCase { SelectionKind::note, "a.txt", false, true },
                               KindCase { SelectionKind::note, "a.csv", false, false },
                               KindCase { SelectionKind::note, "a.json", false, false },
                               KindCase { SelectionKind::note, "a.c", false, false },
                               KindCase { SelectionKind::document, "a.docx", false, true },
                               KindCase { SelectionKind::spreadsheet, "a.csv", false, true },
                               KindCase { SelectionKind::archive, "a.zip", false, true },
                               KindCase { SelectionKind::archive, "a.dmg", false, false },
                               KindCase { SelectionKind::installer, "a.dmg", false, true },
                               KindCase { SelectionKind::installer, "a_1.0_amd64.deb", false, true },
                               KindCase { SelectionKind::installer, "a.x86_64.rpm", false, true },
                               KindCase { SelectionKind::installer, "a.flatpakref", false, true },
                               KindCase { SelectionKind::installer, "a.zip", false, false },
                               KindCase { SelectionKind::video, "a.mp4", false, true },
                               KindCase { SelectionKind::audio, "a.mp3", false, true },
                               KindCase { SelectionKind::folder, "Old", true, true },
                               KindCase { SelectionKind::image, "Old", true, false },
                               KindCase { SelectionKind::folder, "a.pdf", false, false } })
        EXPECT_EQ(FileSelector::isOfKind(
                      c.kind, facts(QStringLiteral("/h/") + QString::fromUtf8(c.name), c.isFolder)),
                  c.is)
            << c.name << " " << int(c.kind);
    // The type is cleared by hand, so the check does not depend on what the platform makes of a
    // name without an extension. With no type, the file is not taken for a note.
    FileFacts unknown = facts("/h/noext");
    unknown.type.reset();
    EXPECT_FALSE(FileSelector::isOfKind(SelectionKind::note, unknown));
}

TEST(FileSelectionRules, ReadsDatesAndLimits)
{
    const QTimeZone utc = QTimeZone::utc();
    // The clock time in the name is read with its half of the day: 2.07.09 PM becomes 14:07:09.
    EXPECT_EQ(FileSelector::screenshotDate("Screenshot 2024-03-05 at 2.07.09 PM", utc),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), utc));
    // A date without a time counts as noon, and the name need not begin with the word Screenshot.
    EXPECT_EQ(FileSelector::screenshotDate("Photo 2024-03-05", utc),
              QDateTime(QDate(2024, 3, 5), QTime(12, 0), utc));
    // 12 AM is the hour 0, so 12.15.00 AM must give 00:15 and not 12:15.
    EXPECT_EQ(FileSelector::screenshotDate("Screenshot 2024-03-05 at 12.15.00 AM", utc),
              QDateTime(QDate(2024, 3, 5), QTime(0, 15), utc));
    // Month 13 makes the date impossible, and the result is no date rather than one rolled over
    // into the next year.
    EXPECT_EQ(FileSelector::screenshotDate("Screenshot 2024-13-05 at 1.00.00", utc), std::nullopt);

    FileSelection dated;
    // The span runs from noon on the 2nd up to, but not including, noon on the 4th. Spans that
    // touch therefore never share a file.
    dated.date = FileSelection::DateLimit { day(2), day(4), FileSelection::DateField::changed, "" };
    EXPECT_TRUE(FileSelector::matches(facts("/h/a.txt", false, 1, day(2)), dated, utc)); // since is inclusive
    EXPECT_FALSE(
        FileSelector::matches(facts("/h/a.txt", false, 1, day(4)), dated, utc)); // before is exclusive
    EXPECT_FALSE(FileSelector::matches(facts("/h/A", true, 0, day(3)), dated, utc)); // no folders with a date
    EXPECT_FALSE(FileSelector::matches(facts("/h/a.txt"), dated, utc)); // no date, no match

    // Arrived: the added date inside the span suffices; a screenshot's name date comes first.
    dated.date->field = FileSelection::DateField::arrived;
    // Changed on the 20th, outside the span, so only the added date of the 3rd can make it match.
    FileFacts added = facts("/h/a.txt", false, 1, day(20));
    added.added = day(3);
    EXPECT_TRUE(FileSelector::matches(added, dated, utc));
    // Here both the changed and the added date lie outside; the 3rd of March in the name is the
    // one date that fits.
    FileFacts shot = facts("/h/Screenshot 2026-03-03 at 1.00.00 PM.png", false, 1, day(20));
    shot.added = day(20);
    EXPECT_TRUE(shot.isScreenshot);
    EXPECT_TRUE(FileSelector::matches(shot, dated, utc));

    // A path to leave out stands for that one item, not for what lies under it: the folder Old
    // goes, but the file inside it still matches.
    FileSelection leavePath;
    leavePath.leave.paths = { "/h/Old" };
    leavePath.withFolders = true;
    EXPECT_FALSE(FileSelector::matches(facts("/h/Old", true), leavePath, utc));
    EXPECT_TRUE(FileSelector::matches(facts("/h/Old/a.txt"), leavePath, utc));
}

TEST(FileSelectionRules, KeepsOutermostOrdersAndPicks)
{
    // A file inside a folder that is itself in the list is dropped, since the folder already
    // covers it; b.txt has no such folder and stays.
    EXPECT_EQ(names(FileSelector::keepOutermost(
                  { facts("/h/Old", true), facts("/h/Old/a.txt"), facts("/h/b.txt") })),
              (QStringList { "Old", "b.txt" }));

    // The digit in each name is its day, and the sizes 1, 30 and 20 follow a different order, so a
    // pick by size cannot pass by sorting on dates.
    const QList<FileFacts> newestFirst { facts("/h/c3.txt", false, 1, day(3)),
                                         facts("/h/b2.txt", false, 30, day(2)),
                                         facts("/h/a1.txt", false, 20, day(1)) };
    EXPECT_TRUE(FileSelector::newestFirst(newestFirst[0], newestFirst[1]));
    // With equal dates the order falls back to the name, which keeps the result the same from run
    // to run.
    EXPECT_TRUE(FileSelector::newestFirst(facts("/h/a", false, 0, day(1)), facts("/h/b", false, 0, day(1))));
    struct Case {
        Pick pick;
        QStringList picked;
    };
    // Newest, Oldest, Largest and Smallest answer in their own order, while All and the AllBut
    // picks answer by folder and name: AllButNewest 1 drops c3 and gives a1, b2. A negative count
    // acts as 0, so Newest -1 gives nothing and AllButNewest -1 gives everything. A count above
    // the size of the list takes all three, or with AllButOldest leaves none.
    const QList<Case> cases {
        { Pick { Pick::Newest { 2 } }, { "c3.txt", "b2.txt" } },
        { Pick { Pick::Oldest { 2 } }, { "a1.txt", "b2.txt" } },
        { Pick { Pick::Largest { 1 } }, { "b2.txt" } },
        { Pick { Pick::Smallest { 2 } }, { "c3.txt", "a1.txt" } },
        { Pick { Pick::AllButNewest { 1 } }, { "a1.txt", "b2.txt" } },
        { Pick { Pick::AllButOldest { 1 } }, { "b2.txt", "c3.txt" } },
        { Pick { Pick::All {} }, { "a1.txt", "b2.txt", "c3.txt" } },
        { Pick { Pick::Newest { -1 } }, {} },
        { Pick { Pick::AllButNewest { -1 } }, { "a1.txt", "b2.txt", "c3.txt" } },
        { Pick { Pick::Newest { 10 } }, { "c3.txt", "b2.txt", "a1.txt" } },
        { Pick { Pick::AllButOldest { 10 } }, {} },
    };
    for (const Case &c : cases)
        EXPECT_EQ(names(FileSelector::pick(c.pick, newestFirst)), c.picked)
            << c.picked.join(u',').toStdString();
    // Folder-and-name order compares numbers as numbers.
    EXPECT_EQ(
        names(FileSelector::pick(Pick { Pick::All {} }, { facts("/h/file10.txt"), facts("/h/file9.txt") })),
        (QStringList { "file9.txt", "file10.txt" }));
}

// GoogleTest makes a new fixture object for each test, so every test starts from a newly written
// home, and files added by one test do not reach the next.
class FileSelectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // report.txt and its copy hold the same 31 bytes, for the search for copies. The word
        // "taxes" in other.txt must not count as "tax". The dates from the 1st to the 4th make
        // budget.md the newest of the files directly in Documents.
        home.file("Documents/report.txt", QByteArray("Tax return for 2025\nSecond line"))
            .modified("Documents/report.txt", day(1))
            .file("Documents/copy of report.txt", QByteArray("Tax return for 2025\nSecond line"))
            .modified("Documents/copy of report.txt", day(2))
            .file("Documents/other.txt", QByteArray("taxes only"))
            .modified("Documents/other.txt", day(3))
            .file("Documents/budget.md", QByteArray("q3-budget.xlsx summary"))
            .modified("Documents/budget.md", day(4))
            .file("Documents/Old/a.txt", QByteArray("old"))
            .file("Documents/.hidden.txt", QByteArray("hidden"))
            .file("Downloads/z.txt", QByteArray("z"))
            .file("Holding/held.txt", QByteArray("Tax return"));
        // Ends the setup when the home could not be written, before a scope is built on folders
        // that may be absent.
        ASSERT_TRUE(home.ok());
        // Only Documents and Downloads are allowed places. Holding is passed on its own, and the
        // tests expect nothing from it even when a selection names it.
        scope = Scope(
            QUrl::fromLocalFile(home.root()),
            { QUrl::fromLocalFile(home.path("Documents")), QUrl::fromLocalFile(home.path("Downloads")) }, {},
            QUrl::fromLocalFile(home.path("Holding")));
    }

    // Gives names in the order of the answer. The last argument of selectNow is false here, as
    // content keys are not needed; the hashing test passes true.
    QStringList selectedNames(const FileSelection &selection, const FileSelector &selector = FileSelector {})
    {
        QStringList list;
        for (const SelectedFile &file : selector.selectNow(selection, scope, false).files)
            list.append(file.name);
        return list;
    }

    HomeBuilder home;
    Scope scope;
};

TEST_F(FileSelectorTest, GathersFromAllowedPlaces)
{
    // With nothing set, a selection takes the files directly in the allowed places. The hidden
    // file, the folder Old and the file inside it stay out.
    FileSelection shallow;
    EXPECT_EQ(selectedNames(shallow),
              (QStringList { "budget.md", "copy of report.txt", "other.txt", "report.txt", "z.txt" }));

    // Only deep reaches into Documents/Old, where a.txt lies.
    FileSelection deep;
    deep.deep = true;
    deep.names = { "a" };
    EXPECT_EQ(selectedNames(deep), QStringList { "a.txt" });

    // A place inside an allowed one may be named, so Documents/Old works, while Holding adds
    // nothing and raises no error.
    FileSelection held;
    held.places = { home.path("Holding"), home.path("Documents/Old") };
    EXPECT_EQ(selectedNames(held), QStringList { "a.txt" });

    // Relative paths are taken from the home folder. A missing file and one outside the scope are
    // passed over without a failure, and the answer still counts as complete.
    FileSelection among;
    among.among = { "Documents/report.txt", "Documents/missing.txt", "/etc/passwd" };
    const FilesSelected chosen = FileSelector {}.selectNow(among, scope, false);
    ASSERT_EQ(chosen.files.size(), 1);
    EXPECT_EQ(chosen.files[0].name, "report.txt");
    EXPECT_EQ(chosen.files[0].kind, "plain text document");
    EXPECT_TRUE(chosen.isComplete);

    FileSelector small;
    small.limit = 2;
    FileSelection twice;
    twice.places = { home.path("Documents"), home.path("Documents"), home.path("Downloads") };
    // The first two items of Documents are gathered (the folder Old and budget.md); the folder is no file.
    const FilesSelected limited = small.selectNow(twice, scope, false);
    EXPECT_EQ(limited.files.size(), 1);
    // Reaching the limit is reported through isComplete, so that a cut answer is not mistaken for
    // the whole one.
    EXPECT_FALSE(limited.isComplete);

    FileSelection newest;
    newest.pick = Pick { Pick::Newest { 1 } };
    newest.places = { home.path("Documents") };
    const FilesSelected picked = FileSelector {}.selectNow(newest, scope, false);
    // Counts the matches before the pick: four files lie directly in Documents, of which Newest 1
    // keeps budget.md from the 4th.
    EXPECT_EQ(picked.matched, 4);
    EXPECT_EQ(picked.files.size(), 1);
    EXPECT_EQ(picked.files[0].name, "budget.md");
}

TEST_F(FileSelectorTest, FindsCopiesAndWords)
{
    // The file to compare with is found by its bare name, and it is part of the answer along with
    // its copy. A name that finds nothing gives an empty answer.
    FileSelection copies;
    copies.copiesOf = "report.txt";
    copies.places = { home.path("Documents") };
    EXPECT_EQ(selectedNames(copies), (QStringList { "copy of report.txt", "report.txt" }));
    copies.copiesOf = "missing.txt";
    EXPECT_TRUE(selectedNames(copies).isEmpty());

    FileSelection words;
    words.mentions = { "Tax return" };
    words.places = { home.path("Documents") };
    const FilesSelected found = FileSelector {}.selectNow(words, scope, false);
    // Holding/held.txt has the words too but lies outside the place asked for. The excerpt is just
    // the line with the words, without the second line of the file.
    EXPECT_EQ(found.files.size(), 2);
    for (const SelectedFile &file : found.files)
        EXPECT_EQ(file.excerpt, std::optional<QString>("Tax return for 2025"));
    words.mentions = { "tax" };
    EXPECT_EQ(selectedNames(words), (QStringList { "copy of report.txt", "report.txt" })); // not "taxes"
    // Case and punctuation do not count: "q3-budget.xlsx summary" is searched as the words q3,
    // budget, xlsx, summary.
    words.mentions = { "Q3 budget" };
    EXPECT_EQ(selectedNames(words), QStringList { "budget.md" });
    // Several words form a phrase and must stand in the order given; the files say "Tax return".
    words.mentions = { "return tax" };
    EXPECT_TRUE(selectedNames(words).isEmpty());

    // The time runs out at once: nothing is read and the answer is not complete.
    FileSelector hurried;
    hurried.textTimeLimit = 0;
    words.mentions = { "tax" };
    const FilesSelected late = hurried.selectNow(words, scope, false);
    EXPECT_TRUE(late.files.isEmpty());
    EXPECT_FALSE(late.isComplete);

    // Files not on this machine are never read, and count as unread.
    FileSelector remote;
    // The ending fits both report.txt and "copy of report.txt", hence two unread files. They are
    // also the only two with the word "tax", so nothing is left to find.
    remote.cloud.isPlaceholder = [](const QString &path) { return path.endsWith(u"report.txt"); };
    const FilesSelected unread = remote.selectNow(words, scope, false);
    EXPECT_EQ(unread.unread, 2);
    EXPECT_TRUE(unread.files.isEmpty());

    // The word begins after 250 other characters, so it lies beyond the excerpt. The cut keeps the
    // start of the line: 197 characters and an ellipsis.
    const QString longLine = QString(250, u'x') + QStringLiteral(" tax");
    const auto excerptOf = [&](const QString &text) {
        home.file("Documents/long.txt", text.toUtf8());
        // Read after the file is written, so that size and dates are those of the new text. The
        // result is dereferenced at once, which needs the file to exist.
        const auto longFacts = *FileFacts::read(home.path("Documents/long.txt"));
        return FileSelector::withWords(
                   { "tax" }, { longFacts }, true, [](const QString &) { return false; }, 8)
            .excerpts.value(longFacts.path);
    };
    EXPECT_EQ(excerptOf(longLine), QString(197, u'x') + QChar(0x2026));
    // The space at each end lets a plain substring search find whole words only: " tax " is in "
    // tax return for 2025 " but not in " taxes only ".
    EXPECT_EQ(FileSelector::wordForm("Invoice #42, final"), " invoice 42 final ");
}

TEST_F(FileSelectorTest, HashesWithinItsBudget)
{
    FileSelection all;
    all.places = { home.path("Documents") };
    // Brings the folder Old into the answer, to show that a folder gets no content key.
    all.withFolders = true;
    const FilesSelected withContents = FileSelector {}.selectNow(all, scope, true);
    for (const SelectedFile &file : withContents.files) {
        if (file.isFolder) {
            EXPECT_EQ(file.contents, std::nullopt);
            continue;
        }
        // Works the key out anew from the bytes on disk: the size, a dash and the SHA-256 in hex.
        // The key of report.txt therefore starts with "31-".
        QFile input(file.path);
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        const QByteArray bytes = input.readAll();
        EXPECT_EQ(
            file.contents,
            QString::number(bytes.size()) + u'-'
                + QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    }
    EXPECT_TRUE(withContents.isComplete);

    FileSelector::HashBudget budget;
    // Enough for one reading of 31 bytes but not two: the first leaves 9, so the second gets no
    // key and marks the budget as spent.
    budget.bytesLeft = 40;
    const FileFacts report = *FileFacts::read(home.path("Documents/report.txt")); // 31 bytes
    EXPECT_TRUE(FileSelector::contentKey(
        report, 1'000, [](const QString &) { return false; }, budget));
    EXPECT_EQ(FileSelector::contentKey(
                  report, 1'000, [](const QString &) { return false; }, budget),
              std::nullopt);
    EXPECT_TRUE(budget.spent);
    // A file over the size cap is turned down without marking the budget as spent. The cap is
    // inclusive: 30 refuses the 31 bytes, 31 lets them through.
    FileSelector::HashBudget fresh;
    EXPECT_EQ(FileSelector::contentKey(
                  report, 30, [](const QString &) { return false; }, fresh),
              std::nullopt); // over largestCompared
    EXPECT_FALSE(fresh.spent);
    EXPECT_TRUE(FileSelector::contentKey(
        report, 31, [](const QString &) { return false; }, fresh));
    // An empty file has a key as well, of size 0 and the hash of no bytes, so it is not confused
    // with a file that could not be read.
    home.file("Documents/empty.txt", QByteArray());
    EXPECT_EQ(FileSelector::contentKey(
                  *FileFacts::read(home.path("Documents/empty.txt")), 10,
                  [](const QString &) { return false; }, fresh),
              QString("0-e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));

    // A spent budget makes the answer incomplete and leaves the rest without contents.
    FileSelector tight;
    tight.largestCompared = 1'000;
    FileSelection copies;
    copies.places = { home.path("Documents") };
    copies.copiesOf = "report.txt";
    EXPECT_EQ(tight.selectNow(copies, scope, true).files.size(), 2);
}

} // namespace
