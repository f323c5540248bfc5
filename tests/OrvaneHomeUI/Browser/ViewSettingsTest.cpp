/*
 * Checks how file orders, tile sizes and per-page view settings behave as values, and how they
 * survive being written to a store and read back. Table-driven tests feed rows to the conversions
 * and compare each result with a literal expectation. The memory tests build a page, derive its
 * key and write raw variants under it, then read through the typed readers, which give nullopt for
 * a value of the wrong form. The sorting tests compare path lists, so they pin the full sequence
 * including ties. Each test builds its own store or items and needs no other test to run first.
 */
#include "OrvaneHomeUI/Browser/ViewSettings.h"

#include "OrvaneHomeUI/Navigation/HomeDestination.h"

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

using Key = FileOrder::Key;
using Sort = FileQuery::Sort;

TEST(FileOrderTest, WordsAndLibrarySortOfEveryOrder)
{
    // One row ties an order to its label, its phrase for the leading item and the sort asked of
    // the library.
    struct Case {
        FileOrder order;
        const char *label;
        const char *phrase;
        Sort sort;
    };
    // The second member of an order is true for ascending, so a date with false means newest
    // first. The two lastOpened rows expect the same library sorts as the two date rows, so the
    // sort value alone cannot tell those keys apart.
    const Case cases[] = {
        { FileOrder::bestMatch, "Best Match", "the best", Sort::relevance },
        { { Key::name, true }, "Name, A to Z", "the first", Sort::name },
        { { Key::name, false }, "Name, Z to A", "the last", Sort::nameDescending },
        { { Key::kind, true }, "Kind, A to Z", "the first", Sort::kind },
        { { Key::kind, false }, "Kind, Z to A", "the last", Sort::kindDescending },
        { { Key::date, false }, "Date Modified, Newest First", "the newest", Sort::newest },
        { { Key::date, true }, "Date Modified, Oldest First", "the oldest", Sort::oldest },
        { { Key::lastOpened, false },
          "Date Last Opened, Newest First",
          "the most recently opened",
          Sort::newest },
        { { Key::lastOpened, true },
          "Date Last Opened, Oldest First",
          "the least recently opened",
          Sort::oldest },
        { { Key::size, false }, "Size, Largest First", "the largest", Sort::largest },
        { { Key::size, true }, "Size, Smallest First", "the smallest", Sort::smallest },
    };
    for (const Case &c : cases) {
        // Adds the row's label to a failure message, since the expectations below are shared by
        // the whole table.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.order.label(), QString::fromUtf8(c.label));
        EXPECT_EQ(c.order.phrase(), QString::fromUtf8(c.phrase));
        EXPECT_EQ(c.order.querySort(), c.sort);
        // The round trip must restore both key and direction, or a kept order would come back as a
        // different one.
        EXPECT_EQ(FileOrder::fromStoredValue(c.order.storedValue()), c.order);
    }
}

TEST(FileOrderTest, ChoosingAKeyKeepsOrResetsTheDirection)
{
    // Moving to another key takes that key's own starting direction, not the current one: from
    // name ascending, size starts at largest first. Choosing the key already in use keeps its
    // direction, as the next check shows with name descending.
    EXPECT_EQ(FileOrder::byName.choosing(Key::size), FileOrder::largest);
    EXPECT_EQ((FileOrder { Key::name, false }).choosing(Key::name), (FileOrder { Key::name, false }));
    EXPECT_EQ(FileOrder::oldest.choosing(Key::relevance), FileOrder::bestMatch);
    EXPECT_EQ(FileOrder::newest.choosing(Key::kind), (FileOrder { Key::kind, true }));
    EXPECT_EQ(FileOrder::make(Key::relevance, true), FileOrder::bestMatch);
}

TEST(FileOrderTest, StoredValuesAreReadStrictly)
{
    // Reading is case-sensitive and needs a known direction word: "Name.ascending" and "name.up"
    // give nullopt, as do a missing direction and a trailing extra part. Nothing falls back to a
    // default order.
    const std::pair<const char *, std::optional<FileOrder>> cases[] = {
        { "name..ascending", FileOrder::byName },
        { "relevance.ascending", FileOrder::bestMatch },
        { "lastOpened.descending", FileOrder::recentlyOpened },
        { "Name.ascending", std::nullopt },
        { "name.up", std::nullopt },
        { "name", std::nullopt },
        { "name.ascending.x", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(FileOrder::fromStoredValue(QString::fromUtf8(text)), expected) << text;
}

TEST(TileSizeTest, SnapsToStepsWithinTheRange)
{
    // Steps are 16 apart and the result stays within 64 to 224. A value halfway between steps goes
    // up: 104 is 6.5 steps and becomes 112. The range wins over the step: 40 would round to 48 but
    // gives 64, and 232 gives 224.
    const std::pair<double, double> snaps[] = { { 100, 96 },   { 104, 112 }, { 88, 96 }, { 40, 64 },
                                                { 1000, 224 }, { 232, 224 }, { 96, 96 }, { -8, 64 } };
    for (const auto &[given, expected] : snaps)
        EXPECT_EQ(TileSize::snapped(given), expected) << given;
    EXPECT_EQ(TileSize::stepped(96, 1), 112);
    // Three steps down from 96 would be 48, so the result stops at 64.
    EXPECT_EQ(TileSize::stepped(96, -3), 64);
    EXPECT_EQ(TileSize::stepped(220, 2), 224);
}

TEST(ViewMemoryTest, KeysFollowThePageWord)
{
    // Kinds and lists get a key for each value, while folders share one key whatever their path,
    // so a layout set in /a also applies in /b/c. A single source and the sources page share a key
    // too.
    const std::pair<HomeDestination, const char *> cases[] = {
        { HomeDestination::kind(LibraryKind::images), "OrvaneHome.layout.kind.images" },
        { HomeDestination::list(SmartList::recents), "OrvaneHome.layout.list.recents" },
        { HomeDestination::folder(QStringLiteral("/a")), "OrvaneHome.layout.folder" },
        { HomeDestination::folder(QStringLiteral("/b/c")), "OrvaneHome.layout.folder" },
        { HomeDestination::source(QStringLiteral("web"), QStringLiteral("Web")), "OrvaneHome.layout.source" },
        { HomeDestination::sources(), "OrvaneHome.layout.source" },
        { HomeDestination::search(QStringLiteral("tax")), "OrvaneHome.layout.search" },
        { HomeDestination::home(), "OrvaneHome.layout.home" },
    };
    for (const auto &[destination, key] : cases)
        EXPECT_EQ(ViewMemory::key(QStringLiteral("layout"), destination), QString::fromUtf8(key));
}

TEST(ViewMemoryTest, BadKeptValuesReadAsNone)
{
    const auto memory = ViewMemory::inMemory();
    const auto page = HomeDestination::kind(LibraryKind::music);
    // Writes a raw variant under the key the typed readers use, going around the typed writers, so
    // that malformed values can be planted. Each call replaces the value before it.
    const auto set = [&](const char *setting, const QVariant &value) {
        memory->write(value, ViewMemory::key(QString::fromUtf8(setting), page));
    };
    // Must come before the first write, as it checks a page with nothing kept.
    EXPECT_EQ(memory->readLayout(page), std::nullopt);
    set("layout", QStringLiteral("Grid"));
    EXPECT_EQ(memory->readLayout(page), std::nullopt);
    set("layout", 1);
    EXPECT_EQ(memory->readLayout(page), std::nullopt);
    set("layout", QStringLiteral("grid"));
    EXPECT_EQ(memory->readLayout(page), FileLayout::grid);

    set("order", 3);
    EXPECT_EQ(memory->readOrder(page), std::nullopt);
    set("order", QStringLiteral("size.ascending"));
    EXPECT_EQ(memory->readOrder(page), FileOrder::smallest);

    set("tileSize", QStringLiteral("96"));
    EXPECT_EQ(memory->readTileSize(page), std::nullopt);
    set("tileSize", 100.0);
    // A readable number off the steps is snapped on reading, not refused: 100 reads as 96.
    EXPECT_EQ(memory->readTileSize(page), 96);
    set("tileSize", 1000);
    EXPECT_EQ(memory->readTileSize(page), 224);
}

// A kept tile size is any number the store hands back, whatever its width, snapped to a step; a text,
// a Boolean or nothing is no size (the settings file keeps texts and numbers apart).
TEST(ViewMemoryTest, AKeptTileSizeIsANumberOfAnyWidth)
{
    const auto memory = ViewMemory::inMemory();
    const auto page = HomeDestination::kind(LibraryKind::images);
    // The 64-bit row holds 2 to the power 40, whose low 32 bits are zero. Narrowing it to 32 bits
    // would give 0 and so the minimum, where the maximum is expected.
    const struct {
        const char *name;
        QVariant kept;
        std::optional<double> size;
    } cases[] = {
        { "int", QVariant(int(130)), 128 },
        { "unsigned", QVariant(uint(100)), 96 },
        { "64-bit", QVariant(qint64(1) << 40), TileSize::maximum },
        { "unsigned 64-bit", QVariant(quint64(64)), 64 },
        { "double", QVariant(97.4), 96 },
        { "float", QVariant(float(10)), TileSize::minimum },
        { "text of a number", QVariant(QStringLiteral("96")), std::nullopt },
        { "Boolean", QVariant(true), std::nullopt },
        { "nothing", QVariant(), std::nullopt },
    };
    for (const auto &c : cases) {
        // Rows share one store and one key, so each write must replace the last. If the text row
        // left the float in place, 64 would be read instead of nullopt.
        memory->write(c.kept, ViewMemory::key(QStringLiteral("tileSize"), page));
        EXPECT_EQ(memory->readTileSize(page), c.size) << c.name;
    }
}

TEST(ViewMemoryTest, InMemoryStoresAreSeparate)
{
    // A value written to one store must not show in another, which lets tests use the same pages
    // and keys without affecting each other.
    const auto one = ViewMemory::inMemory();
    const auto other = ViewMemory::inMemory();
    one->writeLayout(FileLayout::grid, HomeDestination::home());
    EXPECT_EQ(one->readLayout(HomeDestination::home()), FileLayout::grid);
    EXPECT_EQ(other->readLayout(HomeDestination::home()), std::nullopt);
}

// Builds a plain text item with dates, size and length left at their defaults, so a test sets just
// the fields it is about.
FileItem item(const QString &path, const QString &name)
{
    FileItem made;
    made.path = path;
    made.name = name;
    made.contentType = QStringLiteral("public.plain-text");
    return made;
}

// Takes the list by value because the sort works in place. Paths are returned since they differ
// between a test's items even where names are equal.
QStringList sortedPaths(QList<FileItem> items, FileOrder order)
{
    FileSorter::sort(items, order);
    QStringList paths;
    for (const FileItem &each : items)
        paths.append(each.path);
    return paths;
}

TEST(FileOrderTest, SortsWithThePathAsTheLastWord)
{
    // The first two items share a name and are passed with the later path first, so input order
    // alone would give the wrong result. Digits in names compare as numbers: file2 comes before
    // file10, which a character by character comparison would reverse.
    FileItem a = item(QStringLiteral("/b/same"), QStringLiteral("same"));
    FileItem b = item(QStringLiteral("/a/same"), QStringLiteral("same"));
    FileItem c = item(QStringLiteral("/c/file10"), QStringLiteral("file10"));
    FileItem d = item(QStringLiteral("/c/file2"), QStringLiteral("file2"));
    // Names compare as the file manager does; equal names fall to the path in both directions.
    EXPECT_EQ(sortedPaths({ a, b, c, d }, FileOrder::byName),
              (QStringList { "/c/file2", "/c/file10", "/a/same", "/b/same" }));
    EXPECT_EQ(sortedPaths({ a, b, c, d }, { Key::name, false }),
              (QStringList { "/a/same", "/b/same", "/c/file10", "/c/file2" }));
    // An item must not precede itself, because sorting needs a strict ordering.
    EXPECT_FALSE(FileOrder::byName.precedes(a, a));
    EXPECT_TRUE(FileOrder::bestMatch.precedes(b, a));
}

TEST(FileOrderTest, DatesSizesAndKinds)
{
    const QDateTime day1(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC);
    const QDateTime day2 = day1.addDays(1);
    // One item has just a modified date, one just a created date and one neither. The created date
    // stands in when there is no modified date, so /c counts as day2. The undated item comes last
    // in both directions instead of moving to the front for oldest first.
    FileItem modified = item(QStringLiteral("/m"), QStringLiteral("m"));
    modified.modified = day1;
    FileItem created = item(QStringLiteral("/c"), QStringLiteral("c"));
    created.created = day2;
    FileItem undated = item(QStringLiteral("/a"), QStringLiteral("a"));
    EXPECT_EQ(sortedPaths({ undated, modified, created }, FileOrder::newest),
              (QStringList { "/c", "/m", "/a" }));
    EXPECT_EQ(sortedPaths({ undated, modified, created }, FileOrder::oldest),
              (QStringList { "/m", "/c", "/a" }));

    // Length takes the place of size when it is set: 10 sorts before 20, although this item's size
    // is 5000.
    FileItem longer = item(QStringLiteral("/long"), QStringLiteral("long"));
    longer.size = 5000;
    longer.length = 10;
    FileItem plain = item(QStringLiteral("/plain"), QStringLiteral("plain"));
    plain.size = 20;
    EXPECT_EQ(sortedPaths({ plain, longer }, FileOrder::smallest), (QStringList { "/long", "/plain" }));

    // The paths run against the names, so /2 before /1 shows that the name decides within a kind
    // before the path does.
    FileItem textB = item(QStringLiteral("/1"), QStringLiteral("b"));
    FileItem textA = item(QStringLiteral("/2"), QStringLiteral("a"));
    FileItem picture = item(QStringLiteral("/3"), QStringLiteral("0"));
    picture.contentType = QStringLiteral("public.jpeg");
    // "JPEG image" before "Plain text document"; within one kind, by name.
    EXPECT_EQ(sortedPaths({ textB, textA, picture }, { Key::kind, true }),
              (QStringList { "/3", "/2", "/1" }));
}

TEST(ViewSettingsTest, OfferedKeysPerPage)
{
    // List comparison is order-sensitive, so these checks fix the sequence of keys as well as the
    // set. Last opened is offered for recents but not for large files, and relevance leads for a
    // search.
    EXPECT_EQ(offeredKeys(HomeDestination::list(SmartList::recents)),
              (QList<Key> { Key::name, Key::kind, Key::lastOpened, Key::date, Key::size }));
    EXPECT_EQ(offeredKeys(HomeDestination::list(SmartList::largeFiles)),
              (QList<Key> { Key::name, Key::kind, Key::date, Key::size }));
    EXPECT_EQ(offeredKeys(HomeDestination::search(QStringLiteral("x"))),
              (QList<Key> { Key::relevance, Key::name, Key::kind, Key::date, Key::size }));
}

} // namespace
} // namespace orvane::homeui
