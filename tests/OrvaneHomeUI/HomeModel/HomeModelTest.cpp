// The Home model's state: applying parts, taking files away, the freeable total, its options and its
// snapshot file.
#include "OrvaneHomeUI/HomeModel/HomeModel.h"

#include "OrvaneHomeUI/Sidebar/HomeSidebar.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneHomeUI/HomeFakes.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

// The count defaults to 1 because most sorting cases turn on bytes alone; fields not set here keep
// their defaults.
CleanUpCard card(SmartList list, qint64 bytes, qint64 count = 1)
{
    CleanUpCard made;
    made.list = list;
    made.bytes = bytes;
    made.count = count;
    made.detail = QStringLiteral("detail");
    return made;
}

// Keeps the order of the cards, so comparing the result checks the sorting as well as the content.
QStringList namesOf(const QList<CleanUpCard> &cards)
{
    QStringList names;
    for (const CleanUpCard &each : cards)
        names.append(toString(each.list));
    return names;
}

// One regenerable category whose bytes and readyBytes differ, so a total shows which of the two
// was added. The scan time is fixed, which makes two overviews built from the same numbers
// comparable.
StorageOverview overviewWith(quint64 bytes, quint64 ready)
{
    StorageCategoryInfo caches;
    caches.id = QStringLiteral("caches");
    caches.title = QStringLiteral("App caches");
    caches.safety = StorageSafety::regenerable;
    caches.bytes = bytes;
    caches.readyBytes = ready;
    StorageOverview overview;
    overview.categories = { caches };
    overview.scannedAt = QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
    return overview;
}

// Models are built inside the test bodies and refer to these fakes, which live longer because they
// belong to the fixture. Tests that need other options change them before they build the model.
class HomeModelTest : public ::testing::Test {
protected:
    HomeModel::Options options = HomeModel::Options::make(QStringLiteral("/home/a"));
    test::FakeLibrary library;
    test::FakeStorage storage;
    // Stands at noon UTC until a test advances it, so times written to a snapshot can be compared
    // exactly.
    ManualClock clock { QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC) };
};

TEST_F(HomeModelTest, CleanUpPartsKeepTheSixListsSortedAndRememberTheirOrder)
{
    struct Case {
        const char *name;
        QList<CleanUpCard> cards;
        QStringList tiles;
        // The expected order builds up from case to case, so the cases can't be reordered or run
        // alone without changing these lists.
        QStringList order; // after this part, following the previous case's
        bool largeFiles;
    };
    // In the second case unusedApps (99) sorts before duplicates (10) among the tiles, yet the
    // remembered order only appends it after the two lists already seen. In the third, all six tie
    // at 7 bytes and fall back to their names; the three new lists then join the end of the order
    // in that same sequence.
    const QList<Case> cases = {
        { "first reading",
          { card(SmartList::oldInstallers, 50), card(SmartList::duplicates, 90) },
          { "duplicates", "oldInstallers" },
          { "duplicates", "oldInstallers" },
          false },
        { "a list once seen keeps its place",
          { card(SmartList::unusedApps, 99), card(SmartList::duplicates, 10),
            card(SmartList::largeFiles, 500) },
          { "unusedApps", "duplicates" },
          { "duplicates", "oldInstallers", "unusedApps" },
          true },
        { "equal bytes go by case name",
          { card(SmartList::unusedApps, 7), card(SmartList::oldScreenshots, 7),
            card(SmartList::oldInstallers, 7), card(SmartList::forgottenDownloads, 7),
            card(SmartList::duplicates, 7), card(SmartList::bigOldVideos, 7) },
          { "bigOldVideos", "duplicates", "forgottenDownloads", "oldInstallers", "oldScreenshots",
            "unusedApps" },
          { "duplicates", "oldInstallers", "unusedApps", "bigOldVideos", "forgottenDownloads",
            "oldScreenshots" },
          false },
        { "no tile at all leaves an empty list and the order alone",
          { card(SmartList::recents, 1), card(SmartList::screenshots, 2), card(SmartList::largeFiles, 3) },
          {},
          { "duplicates", "oldInstallers", "unusedApps", "bigOldVideos", "forgottenDownloads",
            "oldScreenshots" },
          true },
    };
    // One model takes all the cases in turn, because the remembered order is what carries over
    // between them.
    HomeModel model(library, nullptr, options, clock);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        model.apply(HomeModel::CleanUpPart { c.cards });
        ASSERT_TRUE(model.cleanUp().has_value());
        EXPECT_EQ(namesOf(*model.cleanUp()), c.tiles);
        EXPECT_EQ(model.cleanUpOrder(), c.order);
        // Each part replaces the large-files card too: the third case brings none, so the one from
        // the second is gone.
        EXPECT_EQ(model.largeFiles().has_value(), c.largeFiles);
    }
    // The 3 bytes come from the last case, not the 500 applied two cases earlier.
    EXPECT_EQ(model.largeFiles()->bytes, 3);
}

TEST_F(HomeModelTest, OnlyRealChangesNotify)
{
    HomeModel model(library, nullptr, options, clock);
    QSignalSpy summary(&model, &HomeModel::summaryChanged);
    QSignalSpy freeable(&model, &HomeModel::freeableChanged);
    QSignalSpy cleanUp(&model, &HomeModel::cleanUpChanged);
    QSignalSpy order(&model, &HomeModel::cleanUpOrderChanged);
    LibrarySummary read;
    read.totalFiles = 3;
    // The second round applies equal values, so each signal must still stand at one afterwards.
    for (int i = 0; i < 2; ++i) {
        model.apply(HomeModel::SummaryPart { read });
        model.apply(HomeModel::FreeablePart { 40 });
        model.apply(HomeModel::CleanUpPart { { card(SmartList::duplicates, 5) } });
    }
    EXPECT_EQ(summary.count(), 1);
    EXPECT_EQ(freeable.count(), 1);
    EXPECT_EQ(cleanUp.count(), 1);
    EXPECT_EQ(order.count(), 1);
    // Going from 40 to no value is a change as well, and has to be told apart from a freeable
    // total of 0.
    model.apply(HomeModel::FreeablePart { std::nullopt });
    EXPECT_EQ(freeable.count(), 2);
    EXPECT_FALSE(model.freeable().has_value());
}

// The count marks calls, not paths: it lets a listener notice that the same path was taken away a
// second time, though the set of paths is equal.
TEST_F(HomeModelTest, TakingAwayCountsEveryNonEmptyCall)
{
    HomeModel model(library, nullptr, options, clock);
    QSignalSpy taken(&model, &HomeModel::takenAwayChanged);
    model.takeAway({});
    EXPECT_EQ(taken.count(), 0);
    // Two equal paths in one call make one entry in the set and one signal.
    model.takeAway({ QStringLiteral("/home/a/x"), QStringLiteral("/home/a/x") });
    model.takeAway({ QStringLiteral("/home/a/x") });
    EXPECT_EQ(taken.count(), 2);
    EXPECT_EQ(model.takenAway().count, 2);
    EXPECT_EQ(model.takenAway().paths, QSet<QString> { QStringLiteral("/home/a/x") });
    // The paths are those of the latest call only: x is dropped and y stands alone.
    model.takeAway({ QStringLiteral("/home/a/y") });
    EXPECT_EQ(model.takenAway().paths, QSet<QString> { QStringLiteral("/home/a/y") });
}

// No total is given until both the freeable part and the storage part have arrived, so a sum that
// lacks one of them does not pass for the whole.
TEST_F(HomeModelTest, FreeableTotalWaitsForTheStoragePart)
{
    struct Case {
        const char *name;
        std::optional<quint64> freeable;
        std::optional<StorageOverview> overview; // none: no storage part yet
        bool storagePart;
        bool cleaning;
        std::optional<quint64> total;
    };
    // With both parts known the total is 100 + 20 = 120: the ready bytes count, not the category's
    // 30. With cleaning off it stays 100, and a freeable part of 0 with no overview gives 0, which
    // is a known total and not a missing one.
    const QList<Case> cases = {
        { "storage not read", 100, overviewWith(30, 20), false, true, std::nullopt },
        { "no freeable part", std::nullopt, overviewWith(30, 20), true, true, std::nullopt },
        { "ready rebuildable bytes added", 100, overviewWith(30, 20), true, true, 120 },
        { "cleaning off adds nothing", 100, overviewWith(30, 20), true, false, 100 },
        { "no overview", 0, std::nullopt, true, true, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HomeModel::Options onDemand = options;
        onDemand.storageOnDemand = true;
        HomeModel model(library, &storage, onDemand, clock);
        model.apply(HomeModel::FreeablePart { c.freeable });
        if (c.storagePart)
            model.apply(HomeModel::StoragePart { c.overview, c.cleaning });
        EXPECT_EQ(model.freeableTotal(), c.total);
        // Depends on the overview alone: with cleaning off the total leaves the bytes out, but
        // rebuildable() still holds the overview.
        EXPECT_EQ(model.rebuildable().has_value(), c.storagePart && c.overview.has_value());
    }
}

// A scan made elsewhere (the Storage page's Scan again) reaches Home's caches card, but only where Home
// shows the storage part at all.
TEST_F(HomeModelTest, AScanElsewhereReachesTheCachesCard)
{
    HomeModel::Options onDemand = options;
    onDemand.storageOnDemand = true;
    HomeModel model(library, &storage, onDemand, clock);
    storage.last = overviewWith(30, 20);
    model.storageDidChange();
    // Gives a reading that was wrongly started the chance to run, so that the zero below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(storage.overviewCalls, 0) << "Home does not show the storage part yet";
    EXPECT_FALSE(model.rebuildable());

    model.setStorageWanted(true);
    // Sets the known starting point, storage read but no overview found, so an overview that
    // appears later must come from storageDidChange().
    model.apply(HomeModel::StoragePart { std::nullopt, true });
    EXPECT_FALSE(model.rebuildable()) << "Home's own reading found no overview";
    // The count is compared with its value here, so a reading begun when the storage part became
    // wanted is not mistaken for the one under test.
    const qsizetype before = storage.overviewCalls;
    model.storageDidChange();
    // The overview arrives through a coroutine, so events must run first; the wait ends as soon as
    // it is there and gives up after five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.rebuildable().has_value(); }, 5'000));
    EXPECT_EQ(storage.overviewCalls, before + 1);
    EXPECT_EQ(model.rebuildable()->categories, storage.last->categories);
}

TEST_F(HomeModelTest, KnownCardsCategoriesAndSources)
{
    HomeModel model(library, nullptr, options, clock);
    // Before any part is applied a lookup gives nothing, not a card or category with zeros.
    EXPECT_FALSE(model.cleanUpCard(SmartList::largeFiles));
    EXPECT_FALSE(model.kindCategory(LibraryKind::images));
    model.apply(HomeModel::CleanUpPart { { card(SmartList::largeFiles, 900) } });
    EXPECT_EQ(model.cleanUpCard(SmartList::largeFiles)->bytes, 900);
    EXPECT_FALSE(model.cleanUpCard(SmartList::screenshots));
    // Two cards of the same list: sorting by bytes puts 6 ahead of 5 although 5 was given first,
    // and the lookup takes the first match.
    model.apply(
        HomeModel::CleanUpPart { { card(SmartList::oldInstallers, 5), card(SmartList::oldInstallers, 6) } });
    EXPECT_EQ(model.cleanUpCard(SmartList::oldInstallers)->bytes, 6) << "the first card in the sorted tiles";
    // The newer part had no large-files card, so the 900 bytes applied earlier no longer count.
    EXPECT_FALSE(model.cleanUpCard(SmartList::largeFiles));
    LibrarySummary summary;
    summary.categories = { CategorySummary { LibraryKind::music, 3, 30, {} } };
    model.apply(HomeModel::SummaryPart { summary });
    EXPECT_EQ(model.kindCategory(LibraryKind::music)->count, 3);
    EXPECT_FALSE(model.kindCategory(LibraryKind::archives));
    model.apply(HomeModel::SourcesPart {
        { SourceGroup { QStringLiteral("web"), QStringLiteral("Web"), 2, 10, {} } } });
    // Groups are found by their id, with case significant: "web" matches, while the title "Web"
    // does not.
    EXPECT_EQ(model.sourceGroup(QStringLiteral("web"))->count, 2);
    EXPECT_FALSE(model.sourceGroup(QStringLiteral("Web")));
}

QStringList sectionIds(const HomeModel &model)
{
    QStringList ids;
    for (const SidebarSection &section : model.sidebarSections())
        ids.append(section.id);
    return ids;
}

TEST_F(HomeModelTest, SidebarSectionsFollowWhatTheModelHolds)
{
    // Without locations the bare model has no section after the lists, which keeps the expected
    // ids short.
    options.locations = {};
    HomeModel bare(library, nullptr, options, clock);
    QSignalSpy sidebar(&bare, &HomeModel::sidebarChanged);
    const QStringList withoutCleanUp { "top", "library", "lists" };
    EXPECT_EQ(sectionIds(bare), withoutCleanUp);
    EXPECT_EQ(bare.sidebarSections()[1].items.size(), 6) << "the library rows show before any summary";
    // An empty part means the clean-up is known and has nothing to offer, which shows no section
    // either.
    bare.apply(HomeModel::CleanUpPart { {} });
    EXPECT_EQ(sectionIds(bare), withoutCleanUp);
    bare.apply(HomeModel::CleanUpPart { { card(SmartList::largeFiles, 10) } });
    EXPECT_EQ(sectionIds(bare), withoutCleanUp) << "large files belong to the lists, not the clean-up";
    // The first card that belongs to a clean-up tile brings the section in, between the library
    // and the lists.
    bare.apply(HomeModel::CleanUpPart { { card(SmartList::oldScreenshots, 10, 2) } });
    EXPECT_EQ(sectionIds(bare), (QStringList { "top", "library", "cleanUp", "lists" }));
    // A lower bound on purpose: of the three parts applied, the test does not fix which ones must
    // notify.
    EXPECT_GE(sidebar.count(), 2);

    HomeModel located(library, nullptr, HomeModel::Options::make(QStringLiteral("/home/a")), clock);
    const QList<SidebarSection> sections = located.sidebarSections();
    EXPECT_EQ(sections.last().id, QStringLiteral("locations"));
    QStringList folders;
    // Rows of the locations section must carry a Folder destination, and in the order the options
    // give them.
    for (const SidebarItem &item : sections.last().items)
        folders.append(item.destination.as<HomeDestination::Folder>()->path);
    EXPECT_EQ(folders, located.options().locations);
}

TEST_F(HomeModelTest, KnownTotalsComeFromTheCategoryCardOrGroup)
{
    HomeModel model(library, nullptr, options, clock);
    LibrarySummary summary;
    // One file here against three in the music category, so the line checked at the end can only
    // say "1 file" if it uses the summary's own total; it also covers the singular.
    summary.totalFiles = 1;
    summary.totalBytes = 2048;
    summary.categories = { CategorySummary { LibraryKind::music, 3, 30, {} } };
    model.apply(HomeModel::SummaryPart { summary });
    model.apply(HomeModel::CleanUpPart {
        { card(SmartList::largeFiles, 900, 4), card(SmartList::duplicates, 70, 7) } });
    model.apply(HomeModel::SourcesPart {
        { SourceGroup { QStringLiteral("web"), QStringLiteral("Web"), 2, 10, {} } } });

    using Totals = std::optional<KnownTotals>;
    // Totals read as count, then bytes. A source is matched by id, so "web" gives 2 and 10 even
    // under another title, while the id "Web" finds nothing. Recents and screenshots have no card
    // here, and home, sources, folders and searches expect no totals.
    const std::pair<HomeDestination, Totals> cases[] = {
        { HomeDestination::kind(LibraryKind::music), KnownTotals { 3, 30 } },
        { HomeDestination::kind(LibraryKind::archives), std::nullopt },
        { HomeDestination::list(SmartList::largeFiles), KnownTotals { 4, 900 } },
        { HomeDestination::list(SmartList::duplicates), KnownTotals { 7, 70 } },
        { HomeDestination::list(SmartList::recents), std::nullopt },
        { HomeDestination::list(SmartList::screenshots), std::nullopt },
        { HomeDestination::source(QStringLiteral("web"), QStringLiteral("Another name")),
          KnownTotals { 2, 10 } },
        { HomeDestination::source(QStringLiteral("Web"), QStringLiteral("Web")), std::nullopt },
        { HomeDestination::home(), std::nullopt },
        { HomeDestination::sources(), std::nullopt },
        { HomeDestination::folder(QStringLiteral("/home/a/Music")), std::nullopt },
        { HomeDestination::search(QStringLiteral("music")), std::nullopt },
    };
    for (const auto &[destination, totals] : cases)
        EXPECT_EQ(model.knownTotals(destination), totals) << destination.describe().toStdString();

    // Passed in explicitly, so the wording and digits do not depend on the locale of the run.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // A model that has no summary yet gives no line, rather than one that speaks of zero files.
    EXPECT_FALSE(HomeModel(library, nullptr, options, clock).libraryLine(english));
    const std::optional<QString> line = model.libraryLine(english);
    ASSERT_TRUE(line);
    // Only the start is compared, up to the separator; how the 2048 bytes are written is left
    // open.
    EXPECT_TRUE(line->startsWith(QStringLiteral("1 file \u00B7 "))) << line->toStdString();
}

TEST_F(HomeModelTest, OptionsDropTheTrailingSlashAndResolveReach)
{
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("real/Documents")));
    // docs is a link to real/Documents, so resolving the reach must turn the one into the other.
    ASSERT_TRUE(
        QFile::link(home.path() + QStringLiteral("/real/Documents"), home.path() + QStringLiteral("/docs")));
    // The temporary folder may itself be reached through a link, so the expected path is made
    // canonical too; comparing with the plain path could fail on such a system.
    const QString real = QDir(home.path() + QStringLiteral("/real/Documents")).canonicalPath();
    const HomeModel::Options made = HomeModel::Options::make(
        home.path() + u'/', std::nullopt,
        QStringList { home.path() + QStringLiteral("/docs"), home.path() + QStringLiteral("/missing") });
    EXPECT_EQ(made.home, home.path());
    // A path that does not exist cannot be resolved and stays as given, in its place, instead of
    // being dropped.
    EXPECT_EQ(made.reach, QStringList({ real, home.path() + QStringLiteral("/missing") }));
    EXPECT_EQ(made.locations.first(), home.path() + QStringLiteral("/Desktop"));
    EXPECT_EQ(made.locations.size(), 3);
    // The root is the exception to dropping the slash: without it the path would be empty.
    EXPECT_EQ(HomeModel::Options::make(QStringLiteral("/")).home, QStringLiteral("/"));
}

// ---- the snapshot ----------------------------------------------------------------------------------

FileItem recentFile(const QString &path)
{
    // The name is the part after the last slash, so "/home/a/Documents/r.pdf" gives "r.pdf". The
    // other fields get values unlike the defaults, so one lost in writing or reading shows up as a
    // difference.
    FileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.contentType = QStringLiteral("com.adobe.pdf");
    item.kind = LibraryKind::documents;
    item.size = 2048;
    item.modified = QDateTime(QDate(2024, 2, 2), QTime(8, 30), Qt::UTC);
    return item;
}

TEST_F(HomeModelTest, SnapshotRoundTripRestoresTheParts)
{
    HomeModel model(library, &storage, options, clock);
    model.apply(
        HomeModel::CleanUpPart { { card(SmartList::largeFiles, 900), card(SmartList::oldInstallers, 5),
                                   card(SmartList::duplicates, 8) } });
    model.apply(HomeModel::SourcesPart {
        { SourceGroup { QStringLiteral("web"), QStringLiteral("Web"), 2, 10, {} } } });
    model.apply(HomeModel::RecentsPart { { recentFile(QStringLiteral("/home/a/Documents/r.pdf")) } });
    // Zero is chosen because it is easily confused with no value; the check on the written bytes
    // below makes sure it is stored.
    model.apply(HomeModel::FreeablePart { 0 });
    model.apply(HomeModel::StoragePart { overviewWith(30, 20), true });

    const std::optional<QByteArray> bytes = model.snapshot().encoded();
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->contains("\"freeable\":0"));
    const std::optional<HomeSnapshot> read = HomeSnapshot::decoded(*bytes);
    ASSERT_TRUE(read);
    // A second snapshot is taken for the comparison; it can equal the first because the clock has
    // not moved.
    EXPECT_EQ(*read, model.snapshot());

    options.storageOnDemand = true;
    HomeModel restored(library, &storage, options, clock);
    // Restoring uses a new model, so whatever it holds afterwards can only have come from the
    // snapshot.
    restored.applySnapshot(*read);
    EXPECT_EQ(restored.cleanUp(), model.cleanUp());
    EXPECT_EQ(restored.largeFiles(), model.largeFiles());
    EXPECT_EQ(restored.sources(), model.sources());
    EXPECT_EQ(restored.recents(), model.recents());
    EXPECT_EQ(restored.freeable(), model.freeable());
    EXPECT_EQ(restored.rebuildable(), model.rebuildable());
    EXPECT_TRUE(restored.storageRead());
}

TEST_F(HomeModelTest, SnapshotWritesCleanUpOnlyWhenTheTilesAreKnown)
{
    HomeModel model(library, nullptr, options, clock);
    // The tiles are known but empty here; the large-files card travels in the same cleanUp list of
    // the snapshot as the tiles.
    model.apply(HomeModel::CleanUpPart { { card(SmartList::largeFiles, 900) } });
    ASSERT_TRUE(model.snapshot().cleanUp);
    EXPECT_EQ(namesOf(*model.snapshot().cleanUp), QStringList { "largeFiles" });

    HomeModel fresh(library, nullptr, options, clock);
    // Parts not yet known are left out of the JSON altogether, so a reader can tell "not read"
    // from "read and empty".
    EXPECT_FALSE(fresh.snapshot().encoded()->contains("\"cleanUp\""));
    EXPECT_FALSE(fresh.snapshot().encoded()->contains("\"freeable\""));

    // A snapshot holding only the large-files card shows no tiles.
    fresh.applySnapshot(*HomeSnapshot::decoded(*model.snapshot().encoded()));
    // Compared with an empty list, not with no value: the cleanUp key was present, so the tiles
    // count as known.
    EXPECT_EQ(fresh.cleanUp(), QList<CleanUpCard> {});
    EXPECT_TRUE(fresh.largeFiles());
}

TEST(HomeSnapshotTest, ABadSnapshotIsNoSnapshot)
{
    // The valid counterpart to the cases below. It also shows that read may have a fraction and
    // that cleanUp may be absent.
    const QByteArray good = R"({"read":730000000.5,"storageRead":false,"freeable":12,"recents":[]})";
    ASSERT_TRUE(HomeSnapshot::decoded(good));
    // One wrong field is enough to refuse the whole snapshot; no part of it is kept. The fraction
    // that read may have is refused for freeable, which is a whole number of bytes and not below
    // zero.
    const QList<std::pair<const char *, QByteArray>> bad = {
        { "not JSON", "{\"read\":" },
        { "no storageRead", R"({"read":730000000})" },
        { "no read", R"({"storageRead":true})" },
        { "freeable with a fraction", R"({"read":730000000,"storageRead":true,"freeable":1.5})" },
        { "negative freeable", R"({"read":730000000,"storageRead":true,"freeable":-1})" },
        { "recents an object", R"({"read":730000000,"storageRead":true,"recents":{}})" },
        { "rebuildable without cleaningEnabled",
          R"({"read":730000000,"storageRead":true,"rebuildable":{"categories":[],"scannedAt":730000000}})" },
        { "a card of an unknown list",
          R"({"read":730000000,"storageRead":true,"cleanUp":[{"list":"junk","count":1,"bytes":1,"samples":[],"detail":"","isPartial":false}]})" },
    };
    for (const auto &[name, bytes] : bad)
        EXPECT_FALSE(HomeSnapshot::decoded(bytes)) << name;
}

// A snapshot that could not be read (here for want of permission) was set aside as damaged and replaced;
// it may hold a later snapshot, so it now stays as it is and this one is dropped.
TEST(HomeSnapshotTest, ASnapshotThatCannotBeReadIsNotWrittenOver)
{
    const QByteArray kept = R"({"read":730000000.5,"storageRead":false,"freeable":12,"recents":[]})";
    orvane::testing::HomeBuilder home;
    // The file is written first and made unreadable after, and the folder is shared so that the
    // unprivileged run below can work in it.
    home.file(QStringLiteral("Library/home.json"), kept)
        .unreadable(QStringLiteral("Library/home.json"))
        .shareWithUnprivilegedUser();
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QString path = home.path(QStringLiteral("Library/home.json"));
    HomeSnapshot newer;
    newer.read = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    // Permission bits do not stop the superuser from reading, so the write runs without
    // privileges; otherwise the file would be readable when the tests run as root.
    const auto wrote = orvane::testing::HomeBuilder::runUnprivileged([&]() -> QByteArray {
        HomeSnapshot::writeFile(path, newer.encoded(), newer.read);
        return {};
    });
    ASSERT_TRUE(wrote.error.isEmpty()) << wrote.error.toStdString();
    // Read permission is given back first, as the test itself has to open the file to compare it.
    home.mode(QStringLiteral("Library/home.json"), 0600);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
    // Besides the unchanged content, the folder must hold nothing else: no copy set aside and no
    // leftover from the dropped write.
    EXPECT_EQ(QDir(home.path(QStringLiteral("Library"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList { QStringLiteral("home.json") });
}

TEST(HomeSnapshotTest, FreshIsStrictlyYoungerThanTheLimit)
{
    const QDateTime now(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    // Ages in seconds against a limit of 21600, or six hours: 21599 is still fresh and 21600 is
    // not. An age of -3600 is a snapshot dated one hour ahead of now, which counts as fresh.
    const QList<std::pair<qint64, bool>> ages
        = { { 0, true }, { 21599, true }, { 21600, false }, { -3600, true } };
    for (const auto &[age, fresh] : ages) {
        HomeSnapshot snapshot;
        snapshot.read = now.addSecs(-age);
        EXPECT_EQ(snapshot.isFresh(now, 21600.0), fresh) << age;
    }
}

TEST_F(HomeModelTest, SavingRecreatesTheFolderAndKeepsTheLastWrite)
{
    QTemporaryDir support;
    options.snapshotFile = support.path() + QStringLiteral("/Library/home.json");
    HomeModel model(library, nullptr, options, clock);
    model.apply(HomeModel::FreeablePart { 7 });
    // The save must be finished before the folder is removed, or a late write could bring the
    // folder back and spoil the test.
    model.save().waitForFinished();
    // Takes the first file away with its folder, so the 9 read back below proves that the second
    // save made both anew.
    ASSERT_TRUE(QDir(support.path() + QStringLiteral("/Library")).removeRecursively());
    model.apply(HomeModel::FreeablePart { 9 });
    model.save().waitForFinished();
    const std::optional<HomeSnapshot> read = HomeSnapshot::readFile(*options.snapshotFile);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->freeable, 9u);
    EXPECT_EQ(read->read, clock.wallNow());
}

TEST_F(HomeModelTest, AnOlderSnapshotFinishingLastDoesNotReplaceANewerOne)
{
    QTemporaryDir support;
    options.snapshotFile = support.path() + QStringLiteral("/Library/home.json");
    // Two pictures of the same file: the one made first is written last, as a slow worker would.
    ManualClock earlierClock(clock.wallNow());
    // Its own clock, copied from the shared one, stays at noon when the shared one moves on a
    // second; the two models write to the same file.
    HomeModel earlier(library, nullptr, options, earlierClock);
    earlier.apply(HomeModel::FreeablePart { 7 });
    clock.advance(std::chrono::seconds(1));
    HomeModel later(library, nullptr, options, clock);
    later.apply(HomeModel::FreeablePart { 9 });
    // Saved in reverse, and each awaited: the picture dated 12:00:01 is on file when the one dated
    // 12:00:00 comes to be written. The read time decides, not the order of writing, so 9 stays.
    later.save().waitForFinished();
    earlier.save().waitForFinished();
    const std::optional<HomeSnapshot> read = HomeSnapshot::readFile(*options.snapshotFile);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->freeable, 9u);
    EXPECT_EQ(read->read, clock.wallNow());
}

// As the application quits the picture last written is written again, dated as it was read, so that a
// quit makes good a snapshot cut short (or removed) since and never makes the picture look newer; before
// anything was written this run, nothing is.
TEST_F(HomeModelTest, KeepingAsItQuitsWritesThePictureAgainDatedAsItWasRead)
{
    QTemporaryDir support;
    options.snapshotFile = support.path() + QStringLiteral("/Library/home.json");
    HomeModel model(library, nullptr, options, clock);
    model.apply(HomeModel::FreeablePart { 7 });
    // keep() repeats what save() last wrote and does not take a picture of its own, so the 7
    // applied above is not enough to create a file.
    model.keep().waitForFinished();
    EXPECT_FALSE(QFileInfo::exists(*options.snapshotFile)) << "nothing was written this run";
    model.save().waitForFinished();
    // Noted before the clock moves, since this is the date the rewritten file must still carry.
    const QDateTime taken = clock.wallNow();
    ASSERT_TRUE(QFile::remove(*options.snapshotFile));
    // Ten hours pass between the save and the quit; a picture dated at the quit would read 22:00
    // instead of 12:00 and seem fresh when it is old.
    clock.advance(std::chrono::hours(10));
    model.keep().waitForFinished();
    const std::optional<HomeSnapshot> read = HomeSnapshot::readFile(*options.snapshotFile);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->freeable, 7u);
    EXPECT_EQ(read->read, taken);
}

} // namespace
} // namespace orvane::homeui
