// What the Storage page shows of an overview: its sections and rows, the buttons it offers, the
// card about what the reading left out and the heading line.
#include "OrvaneMachineUI/StoragePage/StoragePresenter.h"

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// Decimal megabytes, so that 1000 * MB is worded as "1 GB" in the heading line and 50 * MB as "50
// MB" on a button.
constexpr quint64 MB = 1'000'000;
// One fixed moment serves both as the page's present and as the base of the reading's time, so the
// worded age never depends on the machine's clock.
const QDateTime storageNow = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

// By default nothing of a category is ready to clear and no tool of its own is needed, so a call
// with three arguments makes one that is offered no free button.
StorageCategoryInfo category(QString id, StorageSafety safety, quint64 bytes, quint64 ready = 0,
                             bool ownTool = false)
{
    StorageCategoryInfo made;
    made.id = id;
    // The title differs from the id only in case, which lets an expected text show which of the
    // two was used: "CACHES and NPM" in a request comes from titles, "caches" in a list from ids.
    made.title = id.toUpper();
    made.safety = safety;
    made.bytes = bytes;
    made.readyBytes = ready;
    made.byItsOwnTool = ownTool;
    return made;
}

// Each category stands for one case: npm can go whole, caches only in part (30 of 50 MB), xcode is
// ready but cleared only by its own tool, photos has size but nothing ready, and gone and empty
// have no size at all. The order matters too: caches comes before xcode at the same 50 MB, and the
// smaller npm comes before both.
StorageOverview sample()
{
    StorageOverview overview;
    overview.volumeTotal = 1000 * MB;
    overview.volumeAvailable = 400 * MB;
    overview.hasFullDiskAccess = true;
    // 7200 seconds before the page's present, which the heading words as "2 hours ago".
    overview.scannedAt = storageNow.addSecs(-7200);
    const auto regen = StorageSafety::regenerable;
    overview.categories = {
        category("npm", regen, 20 * MB, 20 * MB),           category("caches", regen, 50 * MB, 30 * MB),
        category("xcode", regen, 50 * MB, 50 * MB, true),   category("gone", regen, 0),
        category("photos", StorageSafety::yours, 100 * MB), category("empty", StorageSafety::reviewItems, 0),
    };
    return overview;
}

// No overview stands for a page that has nothing read yet. The locale is fixed so that the
// expected sizes and numbers read the same on every machine.
StoragePageInput input(std::optional<StorageOverview> overview, bool cleaning = false)
{
    return { std::move(overview),
             std::nullopt,
             cleaning,
             false,
             QStringLiteral("Orvane Quon"),
             storageNow,
             QLocale(QLocale::English, QLocale::UnitedStates) };
}

TEST(StoragePresenterTest, SectionsOnlyForClassesWithSizedCategoriesLargestFirst)
{
    const StoragePageView view = presentStoragePage(input(sample()));
    // Two of the three classes are left: the only category under reviewItems has zero bytes. The
    // assertion ends the test here on a wrong count, before the sections are indexed.
    ASSERT_EQ(view.sections.size(), 2);
    const StorageSection &regen = view.sections[0];
    QStringList ids;
    for (const StorageRow &row : regen.rows)
        ids.append(row.category.id);
    // Rows are ordered by full size, not by what is ready: caches with 30 MB ready still stands
    // before xcode with 50 MB ready.
    EXPECT_EQ(ids, QStringList({ "caches", "xcode", "npm" })) << "equal sizes keep the overview's order";
    // 30 MB of caches and 20 MB of npm make 50 MB. The 50 MB of xcode are left out although marked
    // ready, because only its own tool may clear them; the rows' full sizes would add up to 120
    // MB.
    EXPECT_EQ(regen.total, 50 * MB) << "the rebuildable total is what is ready now";
    EXPECT_EQ(regen.freeableBytes, 50 * MB);
    EXPECT_TRUE(regen.explanation.endsWith(u"more is left alone for now: an app that is open is using it, it "
                                           u"changed lately, or only its own tool may clear it."));
    EXPECT_EQ(view.sections[1].safety, StorageSafety::yours);
    // Nothing in photos is ready, so this class is totalled by full size, unlike the rebuildable
    // one.
    EXPECT_EQ(view.sections[1].total, 100 * MB);
}

// An emptied Trash keeps its folders, which take a few blocks: with no file in its places a category is
// listed in no section, while one the overview gave no file count for is listed by its size.
TEST(StoragePresenterTest, ACategoryWhosePlacesHoldNoFileIsNotListed)
{
    StorageOverview overview = sample();
    const auto withFiles = [](StorageCategoryInfo made, std::optional<qint64> files) {
        made.fileCount = files;
        return made;
    };
    // A count of zero and no count are different answers: trash and logs have bytes but zero files
    // and drop out, while old has an unknown count and stays. The logs row is also ready to clear,
    // with cleaning on, so neither readiness nor size keeps a category without files.
    overview.categories = { withFiles(category("trash", StorageSafety::reviewItems, 8192), 0),
                            withFiles(category("downloads", StorageSafety::reviewItems, 3 * MB), 2),
                            withFiles(category("old", StorageSafety::reviewItems, MB), std::nullopt),
                            withFiles(category("logs", StorageSafety::regenerable, 4096, 4096), 0) };
    const StoragePageView view = presentStoragePage(input(overview, true));
    ASSERT_EQ(view.sections.size(), 1);
    EXPECT_EQ(view.sections[0].safety, StorageSafety::reviewItems);
    QStringList ids;
    for (const StorageRow &row : view.sections[0].rows)
        ids.append(row.category.id);
    EXPECT_EQ(ids, QStringList({ "downloads", "old" }));
    // 3 MB of downloads and 1 MB of old; the 8192 bytes of trash must not be counted in the total
    // either.
    EXPECT_EQ(view.sections[0].total, 4 * MB);
}

TEST(StoragePresenterTest, FreeButtonsOnlyWithCleaningOnAndOnlyForWhatCanGo)
{
    for (const bool cleaning : { false, true }) {
        const StoragePageView view = presentStoragePage(input(sample(), cleaning));
        // The note and the free buttons exclude each other: the note shows exactly when cleaning
        // is off.
        EXPECT_EQ(view.cleaningNote.has_value(), !cleaning);
        const StorageSection &regen = view.sections[0];
        EXPECT_EQ(regen.freeRequest,
                  cleaning ? std::optional<QString>("Free up space by clearing CACHES and NPM")
                           : std::nullopt);
        EXPECT_EQ(regen.freeLabel, cleaning ? std::optional<QString>("Free 50 MB") : std::nullopt);
        QStringList labels;
        for (const StorageSection &section : view.sections)
            for (const StorageRow &row : section.rows)
                labels.append(row.category.id + u'=' + row.freeLabel.value_or("-"));
        // With cleaning on, a row still gets no button when its own tool must clear it (xcode) or
        // nothing is ready (photos). The label gives the ready bytes, so caches offers 30 MB of
        // its 50.
        EXPECT_EQ(labels,
                  cleaning ? QStringList({ "caches=Free 30 MB", "xcode=-", "npm=Free 20 MB", "photos=-" })
                           : QStringList({ "caches=-", "xcode=-", "npm=-", "photos=-" }));
    }
    EXPECT_EQ(presentStoragePage(input(sample())).cleaningNote,
              "Orvane Quon shows what fills this computer. To remove files, use Clean Up in Home: it asks "
              "first, and "
              "Undo puts them back.");
}

TEST(StoragePresenterTest, OutOfSightCardFollowsAccessAndPartialReading)
{
    struct Case {
        bool access;
        bool partial;
        quint64 unseen;
        std::optional<QString> title;
        bool accessLine, partialLine;
    };
    // Missing access decides the title even when the reading is partial as well, and brings the
    // card up even with zero unseen bytes. Each of the two causes adds its own line and its own
    // action, so the last row has both.
    const QList<Case> cases = {
        { true, false, 0, std::nullopt, false, false },
        { true, true, 0, "A quick scan", false, true },
        { false, false, 0, "Some of this computer is out of sight", true, false },
        { false, true, 5 * MB, "Some of this computer is out of sight", true, true },
    };
    for (const Case &c : cases) {
        StorageOverview overview = sample();
        overview.hasFullDiskAccess = c.access;
        overview.isPartial = c.partial;
        overview.unseenBytes = c.unseen;
        const std::optional<StorageOutOfSight> card = presentStoragePage(input(overview)).outOfSight;
        ASSERT_EQ(card.has_value(), c.title.has_value()) << c.access << c.partial;
        // The first row expects no card, so there is nothing further to compare.
        if (!card)
            continue;
        EXPECT_EQ(card->title, c.title);
        EXPECT_EQ(card->accessLine.has_value(), c.accessLine);
        EXPECT_EQ(card->opensSettings, c.accessLine);
        EXPECT_EQ(card->partialLine.has_value(), c.partialLine);
        EXPECT_EQ(card->scansEverything, c.partialLine);
    }
    StorageOverview unseen = sample();
    unseen.hasFullDiskAccess = false;
    unseen.unseenBytes = 5 * MB;
    // With a known amount out of sight, the access line opens with that size.
    EXPECT_EQ(
        presentStoragePage(input(unseen)).outOfSight->accessLine,
        "5 MB is in use where Orvane Quon cannot look without Full Disk Access: mail, messages, other apps' "
        "data and the system itself.");
}

TEST(StoragePresenterTest, HeadingLineAndTheHoldingFolder)
{
    // Without an overview the page is measuring: the heading has no figures or age, and no section
    // is made.
    const StoragePageView measuring = presentStoragePage(input(std::nullopt));
    EXPECT_TRUE(measuring.measuring);
    EXPECT_EQ(measuring.headingLine, "Measuring");
    EXPECT_TRUE(measuring.sections.isEmpty());

    StoragePageInput given = input(sample());
    EXPECT_EQ(presentStoragePage(given).headingLine, "400 MB available of 1 GB · Checked 2 hours ago");
    EXPECT_EQ(presentStoragePage(given).legend.last().id, "available");
    // The legend has one entry more than the bar has parts: the free space, which comes last.
    EXPECT_EQ(presentStoragePage(given).barParts.size() + 1, presentStoragePage(given).legend.size());

    // A holding folder with zero items is treated like no folder at all; one item is enough for
    // the section.
    const QList<std::pair<std::optional<RecentlyDeletedInfo>, bool>> held
        = { { std::nullopt, false },
            { RecentlyDeletedInfo { 0, 0, std::nullopt, 30 }, false },
            { RecentlyDeletedInfo { 1, 5 * MB, std::nullopt, 30 }, true } };
    for (const auto &[info, shown] : held) {
        // Only this field changes between rows; the overview stays the same, so the section's
        // presence follows from the holding folder alone.
        given.recentlyDeleted = info;
        const std::optional<StorageHeld> section = presentStoragePage(given).held;
        ASSERT_EQ(section.has_value(), shown);
        if (section) {
            EXPECT_EQ(section->title + u'|' + section->detail, "Removed by Orvane|5 MB");
        }
    }
}

} // namespace
} // namespace orvane::machineui
