/*
 * Checks when the guard admits an item for cleaning and the exact reason it gives when it refuses.
 * Each test measures an item the way a scan does, then hands the rule id, the path components and
 * those facts to the guard, often after changing the disk or the facts in between. The order
 * matters: facts taken after a change would describe the new item and hide the difference under
 * test. Refusals fall into three groups: the rule or location is wrong, the item is no longer the
 * one measured, or it lies on another disk. The texts are compared word for word, so rewording a
 * reason means changing it here too.
 */
#include "StorageCleaning/ItemGuard.h"

#include "StorageCleaning/TreeSizer.h"
#include "tests/Support/HomeBuilder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane::storage;
using orvane::testing::HomeBuilder;

namespace {

// Facts of an item as a scan would have measured them.
ItemFacts measured(const HomeBuilder &home, const QStringList &parts)
{
    // The item must exist and `parts` must not be empty: the results are unpacked without a check
    // of their own, and std::get throws if a folder on the way could not be opened.
    auto homeFolder = std::get<FolderRef>(openFolderRefusingLinks(home.root()));
    auto parent = std::get<FolderRef>(openChain(parts.mid(0, parts.size() - 1), homeFolder));
    // A new ledger for each call keeps one measurement from affecting the next when the same item
    // is measured twice.
    TreeSizer sizer(std::make_shared<ScanLedger>(QSet<FileIdentity>(), nullptr));
    return *sizer.measure(parts.last(), *parent, home.path(parts.join(u'/')), {});
}

// Turns either outcome into one string, so a single comparison covers both and a failure prints
// the actual reason. The refusal's second field is lost here; tests that care about it compare the
// whole Refusal.
QString refusalOf(const std::variant<ItemGuard::Admitted, ItemGuard::Refusal> &result)
{
    if (const auto *refusal = std::get_if<ItemGuard::Refusal>(&result))
        return refusal->reason;
    return QStringLiteral("admitted");
}

TEST(StorageFolderReading, AvailableSpace)
{
    HomeBuilder home;
    ASSERT_TRUE(home.ok());
    // A reading that fails becomes 0 and so fails the comparison too.
    EXPECT_GT(availableSpace(home.root()).value_or(0), 0);
}

TEST(StorageItemGuard, AdmitsFilesAndFoldersTheScanMeasured)
{
    HomeBuilder home;
    home.macHome().file("Library/Caches/pip/wheels/a.whl", 5000).file("Downloads/Tool.dmg", 3000);
    ASSERT_TRUE(home.ok());
    const ItemGuard guard(RuleTable::builtIn(), home.root());
    const QStringList folderParts { "Library", "Caches", "pip" };
    const auto folder = guard.admit("pip_cache", folderParts, measured(home, folderParts));
    ASSERT_TRUE(std::holds_alternative<ItemGuard::Admitted>(folder)) << refusalOf(folder).toStdString();
    EXPECT_TRUE(std::get<ItemGuard::Admitted>(folder).folder);
    // The item is handed over as its open parent folder plus its last name, not as a full path, so
    // both halves are checked.
    EXPECT_EQ(std::get<ItemGuard::Admitted>(folder).parent->currentPath(), home.path("Library/Caches"));
    EXPECT_EQ(std::get<ItemGuard::Admitted>(folder).name, "pip");
    const QStringList fileParts { "Downloads", "Tool.dmg" };
    const auto file = guard.admit("old_installers", fileParts, measured(home, fileParts));
    ASSERT_TRUE(std::holds_alternative<ItemGuard::Admitted>(file)) << refusalOf(file).toStdString();
    EXPECT_FALSE(std::get<ItemGuard::Admitted>(file).folder);
}

TEST(StorageItemGuard, RefusesWhatNoActionableRuleProduces)
{
    HomeBuilder home;
    home.macHome().folder("Library/Caches/pip");
    ASSERT_TRUE(home.ok());
    const ItemGuard guard(RuleTable::builtIn(), home.root());
    // One set of facts, true for the pip folder, serves every case. Some cases name other places,
    // yet the expected reasons concern only rule and location, so those checks must come before
    // the item on disk is compared with its facts.
    ItemFacts facts = measured(home, { "Library", "Caches", "pip" });
    struct Case {
        const char *rule;
        QStringList parts;
        const char *reason;
    };
    // The first three fail on the rule id alone, known or not. A lone "Downloads" and a path with
    // ".." fail as locations. The last two are well-formed paths that the named rule's own
    // patterns do not accept, and there the reason names the rule.
    const Case cases[] = {
        { "no_such_rule", { "Library", "Caches", "pip" }, "Orvane never deletes this kind of item." },
        { "downloads", { "Downloads" }, "Orvane never deletes this kind of item." },
        { "uv_cache", { ".cache", "uv" }, "Orvane never deletes this kind of item." },
        { "old_installers", { "Downloads" }, "Its location is not one a rule could have produced." },
        { "app_caches", { "Library", "..", "pip" }, "Its location is not one a rule could have produced." },
        { "app_caches",
          { "Library", "Caches", "com.apple.Safari" },
          "The rule for app caches does not match it." },
        { "crash_reports", { "Library", "Caches", "pip" }, "The rule for crash reports does not match it." },
    };
    for (const Case &c : cases) {
        const auto result = guard.admit(c.rule, c.parts, facts);
        ASSERT_TRUE(std::holds_alternative<ItemGuard::Refusal>(result)) << c.rule;
        // The whole Refusal is compared, so the second field must be false here; it is true for an
        // item on another disk, in the last test.
        EXPECT_EQ(std::get<ItemGuard::Refusal>(result), (ItemGuard::Refusal { c.reason, false })) << c.rule;
    }
    // The folder on disk is still a real one. The refusal comes from the kind recorded in the
    // facts.
    facts.kind = EntryKind::link;
    EXPECT_EQ(refusalOf(guard.admit("pip_cache", { "Library", "Caches", "pip" }, facts)),
              "It is a link, and Orvane never follows a link.");

    // Sealed places, inside or around, with patterns compared without regard to case.
    Rule any;
    any.id = "any";
    any.title = "Any";
    any.safety = SafetyClass::a;
    any.method.kind = FreeMethod::Kind::remove;
    // These patterns match both paths tried below, so only the sealed list can be the cause of a
    // refusal.
    any.patterns = { "Library/*", "Library/*/*" };
    // "Library/keys" is refused because the sealed "Library/Keys/inner" lies inside it: acting on
    // the folder would take the sealed place along. "COM.SECRET.x" matches a sealed pattern
    // itself.
    const RuleTable sealedTable({ any }, { "Library/Keys/inner", "Library/com.secret.*" });
    const ItemGuard sealedGuard(sealedTable, home.root());
    for (const QStringList &parts :
         { QStringList { "Library", "keys" }, QStringList { "Library", "COM.SECRET.x" } })
        EXPECT_EQ(refusalOf(sealedGuard.admit("any", parts, facts)),
                  "It is in a place Orvane never changes.");
}

TEST(StorageItemGuard, RefusesItemsThatChangedSinceTheScan)
{
    HomeBuilder home;
    home.macHome().file("Library/Caches/pip/a", 10).file("Library/Caches/Yarn/b", 10).file("elsewhere/c", 10);
    home.file("Downloads/Tool.dmg", 3000);
    ASSERT_TRUE(home.ok());
    const ItemGuard guard(RuleTable::builtIn(), home.root());
    const QStringList pip { "Library", "Caches", "pip" };
    const QStringList dmg { "Downloads", "Tool.dmg" };
    // Both are measured before anything is changed and stand for the scan in all the steps below.
    const ItemFacts pipFacts = measured(home, pip);
    const ItemFacts dmgFacts = measured(home, dmg);

    // A file deleted and made again under the same name has a new inode.
    ASSERT_TRUE(QFile::rename(home.path("Downloads/Tool.dmg"), home.path("Downloads/keep.bin")));
    // The first file was renamed, not deleted, so its inode stays in use and cannot be given to
    // this one. Name and size are the same as before, which leaves the identity to tell them
    // apart.
    home.file("Downloads/Tool.dmg", 3000);
    EXPECT_EQ(refusalOf(guard.admit("old_installers", dmg, dmgFacts)),
              "It is not the item that was scanned: something replaced it.");
    // A link in place of the item.
    ASSERT_TRUE(QFile::remove(home.path("Downloads/Tool.dmg")));
    // The link leads to the very file that was measured. A guard that followed it would find the
    // right identity and admit it.
    home.symlink("Downloads/Tool.dmg", home.path("Downloads/keep.bin"));
    EXPECT_EQ(refusalOf(guard.admit("old_installers", dmg, dmgFacts)),
              "It has become a link to somewhere else, and Orvane never follows a link.");
    ASSERT_TRUE(QFile::remove(home.path("Downloads/Tool.dmg")));
    EXPECT_EQ(refusalOf(guard.admit("old_installers", dmg, dmgFacts)), "It is no longer there.");

    // A link in place of a folder on the way.
    ASSERT_TRUE(QDir().rename(home.path("Library/Caches"), home.path("elsewhere/Caches")));
    // Again the measured folder is still reachable, now through the link, so the refusal must come
    // from opening the folders on the way one by one without following links.
    home.symlink("Library/Caches", home.path("elsewhere/Caches"));
    ASSERT_TRUE(home.ok()) << home.errorText().toStdString();
    EXPECT_EQ(refusalOf(guard.admit("pip_cache", pip, pipFacts)),
              "A folder on the way to it is missing or has become a link.");

    // A home path with a link in it.
    HomeBuilder outer;
    // Here the home path itself is a link, although the folder behind it is the real home with its
    // contents.
    outer.symlink("home", home.root());
    const ItemGuard linkedHome(RuleTable::builtIn(), outer.path("home"));
    EXPECT_EQ(refusalOf(linkedHome.admit("pip_cache", pip, pipFacts)),
              "The home folder could not be opened.");
}

// The birth time of the item at the path where the file system keeps one, else its change time; in
// nanoseconds.
qint64 bornOrChanged(const QString &path)
{
    struct statx status { };
    const QByteArray bytes = QFile::encodeName(path);
    // Not following links gives the times of the item itself. A failed call returns -1, which no
    // item made in these tests has as its time.
    if (::statx(AT_FDCWD, bytes.constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_CTIME, &status) != 0)
        return -1;
    // The call can succeed without a birth time. The returned mask, not the requested one, says
    // whether that field was filled in.
    const struct statx_timestamp &stamp
        = (status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_ctime;
    // Seconds and nanoseconds become one number, so 2 s and 5 ns give 2'000'000'005 and two times
    // compare with a plain ==.
    return qint64(stamp.tv_sec) * 1'000'000'000 + stamp.tv_nsec;
}

TEST(StorageItemGuard, RefusesAnItemMadeLaterOnTheMeasuredInode)
{
    // A file system may give a deleted item's inode number to the next item made. The facts measured of
    // the first item are given the device and inode of the one made in its place, which is what a reused
    // inode looks like to the guard.
    struct Case {
        const char *rule;
        QStringList parts;
        bool isFolder;
    };
    // A folder and a file, since they are removed and made again in different ways.
    const Case cases[] = {
        { "pip_cache", { "Library", "Caches", "pip" }, true },
        { "old_installers", { "Downloads", "Tool.dmg" }, false },
    };
    for (const Case &c : cases) {
        HomeBuilder home;
        home.macHome().file("Library/Caches/pip/a", 10).file("Downloads/Tool.dmg", 3000);
        ASSERT_TRUE(home.ok());
        const ItemGuard guard(RuleTable::builtIn(), home.root());
        const QString relative = c.parts.join(u'/');
        const QString path = home.path(relative);
        const ItemFacts planned = measured(home, c.parts);
        // Read before the first removal; the loop compares every remade item with this value.
        const qint64 first = bornOrChanged(path);
        // Made again until the clock of the file system has moved on, as it has for any later item.
        for (int round = 0; round < 1'000'000 && bornOrChanged(path) == first; ++round) {
            // File system time can advance in steps coarser than one round of this loop, so a
            // single remake might carry the same time as the first item.
            ASSERT_TRUE(c.isFolder ? QDir(path).removeRecursively() : QFile::remove(path));
            if (c.isFolder)
                home.folder(relative);
            else
                home.file(relative, 3000);
        }
        ASSERT_TRUE(home.ok());
        // The loop also ends when its rounds run out. Without this check the test would go on with
        // two items that cannot be told apart by time.
        ASSERT_NE(bornOrChanged(path), first);
        // Identity from the new item, everything else from the old one: the identity check passes,
        // and only the recorded times can give the replacement away.
        ItemFacts reused = planned;
        reused.identity = measured(home, c.parts).identity;
        EXPECT_EQ(refusalOf(guard.admit(c.rule, c.parts, reused)),
                  "It is not the item that was scanned: something replaced it.")
            << c.rule;
        // The same item with facts freshly measured is admitted, which shows that the refusal
        // above came from the old times and not from the rule or the place.
        EXPECT_EQ(refusalOf(guard.admit(c.rule, c.parts, measured(home, c.parts))), "admitted") << c.rule;
    }
}

TEST(StorageItemGuard, WithoutABirthTimeTheChangeTimeAndSizeTellTheItem)
{
    // Measured on a file system that keeps no birth time: the change time and size kept at planning must
    // both still hold.
    HomeBuilder home;
    home.macHome().file("Downloads/Tool.dmg", 3000);
    ASSERT_TRUE(home.ok());
    const ItemGuard guard(RuleTable::builtIn(), home.root());
    const QStringList parts { "Downloads", "Tool.dmg" };
    ItemFacts planned = measured(home, parts);
    // Taking the birth time out of the facts makes the guard fall back on change time and size,
    // even where this file system does keep a birth time.
    planned.lineage.born.reset();
    // The numbers are offsets added to the measured values. The first row changes nothing and must
    // be admitted; each of the others moves one value by a single unit, so neither check can stand
    // in for the other.
    const struct {
        const char *name;
        qint64 changed;
        qint64 size;
        const char *refusal;
    } cases[] = {
        { "as measured", 0, 0, "admitted" },
        { "another change time", -1, 0, "It is not the item that was scanned: something replaced it." },
        { "another size", 0, 1, "It is not the item that was scanned: something replaced it." },
    };
    for (const auto &c : cases) {
        ItemFacts facts = planned;
        facts.lineage.changed += c.changed;
        facts.lineage.size += c.size;
        EXPECT_EQ(refusalOf(guard.admit("old_installers", parts, facts)), c.refusal) << c.name;
    }
}

TEST(StorageItemGuard, RefusesAnItemOnAVolumeMountedInsideTheHomeFolder)
{
    HomeBuilder home;
    home.macHome().folder("Library/Caches/Yarn");
    ASSERT_TRUE(home.ok());
    // Kept in a variable because the same bytes are needed again to unmount.
    const QByteArray target = QFile::encodeName(home.path("Library/Caches/Yarn"));
    // Mounting usually needs privileges an ordinary user lacks, so the test is skipped rather than
    // failed where it is not allowed.
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    const QStringList parts { "Library", "Caches", "Yarn" };
    // The facts are measured after the mount and so describe the mounted folder itself. Identity
    // and times agree, which leaves the different disk as the reason to refuse.
    const auto result
        = ItemGuard(RuleTable::builtIn(), home.root()).admit("yarn_cache", parts, measured(home, parts));
    ::umount2(target.constData(), MNT_DETACH);
    // Checked only after the unmount: a failing ASSERT leaves the test at once and would otherwise
    // leave the volume mounted in the fixture's home. The detaching unmount works even if the
    // result still holds a folder open there.
    ASSERT_TRUE(std::holds_alternative<ItemGuard::Refusal>(result));
    EXPECT_EQ(std::get<ItemGuard::Refusal>(result),
              (ItemGuard::Refusal {
                  "It is on another disk than the home folder, and Orvane only frees what is on the "
                  "home folder's disk.",
                  true }));
}

} // namespace
