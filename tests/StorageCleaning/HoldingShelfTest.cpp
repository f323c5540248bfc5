/*
 * Builds small home folders on disk and checks what the shelf reads back from the "Storage" part
 * of a holding folder. The layout is Storage, then a plan, then a slot, then the item's path as it
 * was below the home folder. One test fills that layout with real items and decoys and compares
 * both the raw entries and the finished held items made from them. The others check the shown
 * name, the original place and the question whether a path counts as held. They share one rule
 * table, so an expected result has to be read together with its patterns.
 */
#include "StorageCleaning/HoldingShelf.h"

#include "tests/Support/HomeBuilder.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace orvane::storage;
using orvane::testing::HomeBuilder;

namespace {

// The title is the id in capitals, so a test can tell title from id: "installers" must come back
// as "INSTALLERS".
Rule rule(const char *id, SafetyClass safety, Anchor anchor, FreeMethod::Kind method, QStringList patterns)
{
    Rule r;
    r.id = id;
    r.title = QString::fromUtf8(id).toUpper();
    r.safety = safety;
    r.anchor = anchor;
    r.method.kind = method;
    r.patterns = std::move(patterns);
    return r;
}

// Held items are "Downloads/*.dmg" and any "*.img" one folder down; ten components deep is the deepest
// place a pattern may name, eleven is beyond what the reading looks at.
const RuleTable &shelfTable()
{
    static const RuleTable table(
        { rule("caches", SafetyClass::a, Anchor::home, FreeMethod::Kind::remove, { "Library/Caches/*" }),
          rule("system_isos", SafetyClass::b, Anchor::system, FreeMethod::Kind::hold, { "Downloads/*.iso" }),
          rule("installers", SafetyClass::b, Anchor::home, FreeMethod::Kind::hold,
               { "Downloads/*.dmg", "*/*.img", "a/b/c/d/e/f/g/h/i/*.dmg", "a/b/c/d/e/f/g/h/i/j/*.dmg" }) },
        { "Downloads/Secret*" });
    return table;
}

TEST(HoldingShelf, ReadsOnlyHeldItemsOfTheLayout)
{
    HomeBuilder home;
    const QString s = ".orvane-quon/Holding/Storage/";
    home.file(".outside/elsewhere.dmg", 10)
        .file(s + "stray.dmg", 10)
        .file(s + "PLAN-A/not-a-slot.dmg", 10)
        .file(s + "PLAN-A/11111111/Downloads/Setup.dmg", QByteArray(8192, 's'))
        .file(s + "PLAN-A/11111111/Downloads/Secret.dmg", 10)
        .file(s + "PLAN-A/11111111/Downloads/old.iso", 10)
        .file(s + "PLAN-A/11111111/Library/Caches/thing.dmg", 10)
        .file(s + "PLAN-A/11111111/.DS_Store/a.img", 10)
        .file(s + "PLAN-A/11111111/Stuff/.localized/b.img", 10)
        .file(s + "PLAN-A/11111111/Stuff/z.img", QByteArray(40'000, 'z'))
        .file(s + "PLAN-A/11111111/a/b/c/d/e/f/g/h/i/ten.dmg", 10)
        .file(s + "PLAN-A/11111111/a/b/c/d/e/f/g/h/i/j/eleven.dmg", 10)
        .symlink(s + "PLAN-A/11111111/Downloads/Link.dmg", home.path(".outside/elsewhere.dmg"))
        .file(s + "PLAN-B/22222222/Downloads/Setup.dmg", QByteArray(8192, 's'))
        .symlink(s + "PLAN-B/33333333", home.path(s + "PLAN-A/11111111"))
        .symlink(s + "PLAN-C", home.path(s + "PLAN-A"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    const QString holding = home.path(".orvane-quon/Holding");

    QStringList found;
    // The holding path is given with a trailing slash here and without one to heldItems below, so
    // both spellings are covered.
    for (const HoldingShelf::Entry &entry : HoldingShelf::entries(holding + "/", shelfTable())) {
        found << entry.slot + " " + entry.parts.join('/');
        EXPECT_EQ(entry.path, home.path(s + entry.slot + "/" + entry.parts.join('/')));
        EXPECT_EQ(entry.name, entry.parts.last());
        EXPECT_EQ(entry.rule.id, "installers");
        EXPECT_EQ(entry.folder->currentPath(), orvane::platform::parentPath(entry.path));
    }
    // Comparing whole lists also pins the order and catches an entry listed twice, as a followed
    // link at "PLAN-C" would cause.
    EXPECT_EQ(
        found,
        (QStringList { "PLAN-A/11111111 Downloads/Setup.dmg", "PLAN-A/11111111 Stuff/z.img",
                       "PLAN-A/11111111 a/b/c/d/e/f/g/h/i/ten.dmg", "PLAN-B/22222222 Downloads/Setup.dmg" }));

    const QList<HeldItem> held = HoldingShelf::heldItems(holding, home.root(), shelfTable());
    // This must stop the test on a wrong count, since the lines below index up to held[3].
    ASSERT_EQ(held.size(), 4);
    // Largest first; the two equal installers by path, so the one of PLAN-A before the one of PLAN-B.
    EXPECT_EQ(held[0].name, "Stuff/z.img");
    EXPECT_EQ(held[1].path, home.path(s + "PLAN-A/11111111/Downloads/Setup.dmg"));
    EXPECT_EQ(held[2].path, home.path(s + "PLAN-B/22222222/Downloads/Setup.dmg"));
    EXPECT_EQ(held[1].bytes, held[2].bytes);
    // Only a lower bound is asked: the file has 8192 bytes of content, and the size reported may
    // be larger.
    EXPECT_GE(held[1].bytes, 8192);
    EXPECT_NE(held[1].id, held[2].id);
    // The id is made from the path below Storage, plan and slot included. That keeps two held
    // copies of Downloads/Setup.dmg apart, where an id made from the original place would be the
    // same for both.
    EXPECT_EQ(held[1].id, "held:" + shortCode("PLAN-A/11111111/Downloads/Setup.dmg"));
    EXPECT_EQ(held[1].name, "Setup.dmg");
    // Plan and slot are dropped and the rest is joined to the home folder, which gives the place a
    // put-back would aim for.
    EXPECT_EQ(held[1].original, home.root() + "/Downloads/Setup.dmg");
    EXPECT_EQ(held[1].category, "installers");
    EXPECT_EQ(held[1].title, "INSTALLERS");
    EXPECT_EQ(held[3].name, "ten.dmg");
    // The slot's birth time, where the file system keeps one, is when the item was set aside.
    if (held[1].since) {
        // The absolute difference allows five minutes either way.
        EXPECT_LE(std::abs(held[1].since->secsTo(QDateTime::currentDateTimeUtc())), 300);
    }

    // No storage part at all: nothing held.
    EXPECT_TRUE(HoldingShelf::heldItems(home.path("nowhere"), home.root(), shelfTable()).isEmpty());
}

TEST(HoldingShelf, ShownNamesAndOriginalPlaces)
{
    struct Case {
        QStringList parts;
        QStringList pattern;
        const char *name;
    };
    const Case cases[] = {
        { { "Downloads", "Setup.dmg" }, { "Downloads", "*.dmg" }, "Setup.dmg" },
        { { "Library", "iTunes", "iPhone Software Updates", "x.ipsw" },
          { "Library", "iTunes", "iPhone Software Updates", "*" },
          "x.ipsw" },
        { { ".android", "avd", "Pixel", "config.ini" },
          { ".android", "avd", "*", "config.ini" },
          "Pixel/config.ini" },
        { { "A", "B" }, { "A", "B" }, "A/B" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(heldItemName(c.parts, c.pattern), c.name) << c.name;
    EXPECT_EQ(originalPath("/home/ann", { "Downloads", "a.dmg" }), "/home/ann/Downloads/a.dmg");
    // A root of "/" already ends in a slash, and a second one must not be added.
    EXPECT_EQ(originalPath("/", { "Downloads", "a.dmg" }), "/Downloads/a.dmg");
}

TEST(HoldingShelf, HoldsOnlyWhatLiesInsideTheStoragePart)
{
    HomeBuilder home;
    // "Storage2" shares its first letters with "Storage", so a plain prefix comparison would
    // wrongly count it as held.
    home.folder("Holding/Storage/PLAN/SLOT")
        .folder("Holding/Storage2")
        .symlink("into", home.path("Holding/Storage"));
    ASSERT_TRUE(home.ok());
    const QString holding = home.path("Holding");
    struct Case {
        QString path;
        bool held;
    };
    // Storage itself is not held, only what lies below it. A path that does not exist yet counts
    // by where it would lie, and "into/PLAN" counts because the link leads into Storage. A
    // relative path is refused even though its components look right.
    const Case cases[] = {
        { home.path("Holding/Storage"), false },
        { home.path("Holding/Storage/PLAN/SLOT"), true },
        { home.path("Holding/Storage/PLAN/SLOT/Downloads/not-yet.dmg"), true },
        { home.path("into/PLAN"), true },
        { home.path("Holding/Storage2/x"), false },
        { home.path("Holding/undone/x"), false },
        { "relative/Holding/Storage/x", false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HoldingShelf::holds(c.path, holding), c.held) << c.path.toStdString();
        EXPECT_EQ(HoldingShelf::holds(c.path, holding + "/"), c.held) << c.path.toStdString();
    }
}

} // namespace
