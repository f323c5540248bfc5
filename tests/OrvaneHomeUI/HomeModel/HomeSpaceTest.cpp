// The freeable space of the clean-up lists, the rebuildable space and the folder test.
#include "OrvaneHomeUI/HomeModel/HomeSpace.h"

#include "OrvaneSpec/Json/Coding.h"
#include "tests/OrvaneHomeUI/HomeFakes.h"

#include <QCoroTask>

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

// Checks how much space the home page may call freeable or rebuildable, and the path test for
// folders. For freeable space, cards say which lists to read and how long they are, a fake library
// hands out the files, and QCoro::waitFor runs the coroutine to its end before the result is
// compared. Rebuildable space is worked out from storage categories alone, without a library. The
// helpers set only the fields a sum or filter needs.
FileItem sized(const QString &path, qint64 size)
{
    FileItem item;
    item.path = path;
    item.size = size;
    return item;
}

// The count is free of what the fake library holds, so a card can claim 20000 files over a list of
// one. Bytes are left for the test to set where it compares them.
CleanUpCard listCard(SmartList list, qint64 count)
{
    CleanUpCard made;
    made.list = list;
    made.count = count;
    return made;
}

StorageCategoryInfo category(const char *title, quint64 bytes, quint64 ready,
                             StorageSafety safety = StorageSafety::regenerable, bool ownTool = false,
                             std::optional<QString> note = std::nullopt)
{
    StorageCategoryInfo made;
    made.title = QString::fromLatin1(title);
    made.bytes = bytes;
    made.readyBytes = ready;
    made.safety = safety;
    made.byItsOwnTool = ownTool;
    made.note = std::move(note);
    return made;
}

TEST(FreeableSpaceTest, CountsEveryPathOnceWithinReachAndTheCap)
{
    test::FakeLibrary library;
    library.lists[SmartList::duplicates]
        = { sized("/Users/a/Documents/x", 100), sized("/Users/a/Downloads/y", 40) };
    library.lists[SmartList::oldScreenshots]
        = { sized("/Users/a/Documents/x", 100), sized("/Users/a/Desktop/s", 7) };
    // Far larger than the rest, so counting this list by mistake would show at once in a total.
    library.lists[SmartList::largeFiles] = { sized("/Users/a/Movies/big", 9000) };
    library.lists[SmartList::forgottenDownloads] = { sized("/Users/a/Downloads/old", 5) };
    struct Case {
        const char *name;
        QList<CleanUpCard> cards;
        std::optional<QStringList> reach;
        std::optional<quint64> total;
    };
    // Without a reach every folder counts: 100 + 40 + 7 = 147, with x taken once. Documents alone
    // leaves 100, and an empty reach leaves 0. A card with count 0 adds nothing, though the
    // library holds 5 bytes for that list. At 20000 files a list is still read; at 20001 there is
    // no total at all, which is not the same as 0.
    const QList<Case> cases = {
        { "a file in two lists counts once",
          { listCard(SmartList::duplicates, 2), listCard(SmartList::oldScreenshots, 2) },
          std::nullopt,
          147 },
        { "reach keeps only its folders",
          { listCard(SmartList::duplicates, 2), listCard(SmartList::oldScreenshots, 2) },
          QStringList { "/Users/a/Documents" },
          100 },
        { "an empty reach counts nothing", { listCard(SmartList::duplicates, 2) }, QStringList {}, 0 },
        { "large files, screenshots and empty lists never count",
          { listCard(SmartList::largeFiles, 1), listCard(SmartList::screenshots, 3),
            listCard(SmartList::forgottenDownloads, 0) },
          std::nullopt,
          0 },
        { "exactly the cap is read", { listCard(SmartList::forgottenDownloads, 20000) }, std::nullopt, 5 },
        { "one list beyond the cap gives nothing",
          { listCard(SmartList::forgottenDownloads, 1), listCard(SmartList::duplicates, 20001) },
          std::nullopt,
          std::nullopt },
    };
    for (const Case &c : cases) {
        // Cleared for each row, so the check after the loop sees the calls of the last row only.
        // The row beyond the cap must therefore stay last.
        library.calls.clear();
        const std::optional<quint64> total
            = QCoro::waitFor(FreeableSpace::total(c.cards, library, c.reach, FreeableSpace::homeLimit));
        EXPECT_EQ(total, c.total) << c.name;
    }
    EXPECT_EQ(library.calls, QStringList {}) << "nothing is listed when a list is beyond the cap";
}

// The heading's total adds up what the cards add up: an extra copy by its length, as the duplicates card
// counts its group, and any other file by the bytes it takes on disk, as the other cards count theirs.
TEST(FreeableSpaceTest, CountsEachFileAsItsCardCountsIt)
{
    const auto file = [](const char *path, qint64 onDisk, qint64 length) {
        FileItem made = sized(QString::fromLatin1(path), onDisk);
        made.length = length;
        return made;
    };
    // Three copies of which one is kept: the extra two come to 2 × 817,793 = 1,635,586 bytes by
    // length, where their size on disk would give 1,638,400.
    DuplicateGroup copies;
    copies.size = 817'793;
    copies.items = { file("/Users/a/Documents/a.png", 819'200, 817'793),
                     file("/Users/a/Downloads/a.png", 819'200, 817'793),
                     file("/Users/a/Desktop/a.png", 819'200, 817'793) };
    test::FakeLibrary library;
    // Leaves out the first copy, the one that is kept, so the list holds only the extra ones.
    library.lists[SmartList::duplicates] = copies.items.mid(1);
    library.lists[SmartList::forgottenDownloads] = { file("/Users/a/Downloads/old.zip", 12'288, 10'001) };
    CleanUpCard duplicates = listCard(SmartList::duplicates, 2);
    duplicates.bytes = copies.extraLength();
    CleanUpCard downloads = listCard(SmartList::forgottenDownloads, 1);
    downloads.bytes = 12'288; // the catalog's cards add up the bytes on disk

    const auto total = [&library](const QList<CleanUpCard> &cards) {
        return QCoro::waitFor(FreeableSpace::total(cards, library, std::nullopt, FreeableSpace::homeLimit));
    };
    EXPECT_EQ(total({ duplicates }), quint64(duplicates.bytes));
    // Mixes both measures: 1,635,586 by length plus 12,288 on disk makes 1,647,874. The download's
    // own length of 10,001 must not enter.
    EXPECT_EQ(total({ duplicates, downloads }), quint64(duplicates.bytes + downloads.bytes));
}

TEST(RebuildableSpaceTest, KeepsRegenerableBytesLargestFirst)
{
    // Nothing here can be rebuilt: two categories have another safety and the regenerable one is
    // empty, so there is no value at all instead of one with zero bytes.
    StorageOverview none;
    none.categories = { category("Yours", 50, 50, StorageSafety::yours), category("Empty", 0, 0),
                        category("Review", 9, 9, StorageSafety::reviewItems) };
    EXPECT_FALSE(RebuildableSpace::make(none, true));

    StorageOverview overview;
    overview.scannedAt = QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC);
    // Photos is dropped in spite of its size. Mail downloads leads with 500, and the two at 300
    // are ordered by title.
    overview.categories
        = { category("Xcode data", 300, 300),
            category("Browser caches", 300, 100, StorageSafety::regenerable, false,
                     QString("Some were in use")),
            category("Mail downloads", 500, 500, StorageSafety::regenerable, true, QString("Mail owns it")),
            category("Photos", 999, 999, StorageSafety::yours) };
    const std::optional<RebuildableSpace> space = RebuildableSpace::make(overview, false);
    ASSERT_TRUE(space);
    QStringList titles;
    for (const StorageCategoryInfo &each : space->categories)
        titles.append(each.title);
    EXPECT_EQ(titles, QStringList({ "Mail downloads", "Browser caches", "Xcode data" }));
    EXPECT_EQ(space->totalBytes(), 1100u);
    // 300 + 100: the 500 ready bytes of Mail downloads don't count, since its own tool clears
    // them. They fall into the rest, 1100 - 400 = 700, and its note is left out too.
    EXPECT_EQ(space->readyBytes(), 400u);
    EXPECT_EQ(space->restBytes(), 700u);
    EXPECT_EQ(space->notes(), QStringList { "Some were in use" });
    EXPECT_EQ(space->scannedAt, overview.scannedAt);
    EXPECT_FALSE(space->cleaningEnabled);

    const QByteArray coded = *json::encode(*space);
    EXPECT_EQ(json::decode<RebuildableSpace>(coded).value(), *space);
    QByteArray missing = coded;
    // Renaming the key keeps the JSON well formed, so decoding fails for the missing field alone:
    // it is required and doesn't fall back to false.
    missing.replace("\"cleaningEnabled\":false", "\"other\":false");
    EXPECT_FALSE(json::decode<RebuildableSpace>(missing));
}

TEST(RebuildableSpaceTest, NamesLineNamesTheReadyCategories)
{
    struct Case {
        const char *name;
        QList<StorageCategoryInfo> categories;
        QString line;
    };
    // Ready bytes set the order, not the full size: Small with 10 ready comes before Big with 1 of
    // 90. Past two names the others are only counted. Own has 9 ready bytes but is cleared by its
    // own tool, so that row has none ready and names all as stored.
    const QList<Case> cases = {
        { "one", { category("Caches", 5, 5) }, "Caches" },
        { "two by ready bytes", { category("Big", 90, 1), category("Small", 10, 10) }, "Small and Big" },
        { "four",
          { category("A", 4, 4), category("B", 3, 3), category("C", 2, 2), category("D", 1, 1) },
          "A, B and 2 more" },
        { "equal ready bytes by title", { category("Zed", 5, 5), category("Alpha", 5, 5) }, "Alpha and Zed" },
        { "none ready: all in stored order",
          { category("Own", 9, 9, StorageSafety::regenerable, true), category("Later", 4, 0) },
          "Own and Later" },
        { "none", {}, "" },
    };
    for (const Case &c : cases) {
        // Filled directly instead of through make, so the categories keep the row's order and
        // namesLine has to sort them itself.
        RebuildableSpace space;
        space.categories = c.categories;
        EXPECT_EQ(space.namesLine(), c.line) << c.name;
    }
}

TEST(IsInsideFoldersTest, NeedsAWholeFolderPrefix)
{
    // A folder is not inside itself, "/Users/ab" is not inside "/Users/a", and a closing slash on
    // the folder changes nothing. One matching folder in the list is enough; an empty list
    // contains no path.
    const QList<std::tuple<QStringList, QString, bool>> cases = {
        { { "/Users/a" }, "/Users/a/x", true },
        { { "/Users/a/" }, "/Users/a/x", true },
        { { "/Users/a" }, "/Users/a", false },
        { { "/Users/a" }, "/Users/ab/x", false },
        { { "/Users/b", "/Users/a" }, "/Users/a/x/y", true },
        { {}, "/Users/a/x", false },
    };
    for (const auto &[folders, path, inside] : cases)
        EXPECT_EQ(isInsideFolders(folders, path), inside)
            << path.toStdString() << " in " << folders.join(u',').toStdString();
}

} // namespace
} // namespace orvane::homeui
