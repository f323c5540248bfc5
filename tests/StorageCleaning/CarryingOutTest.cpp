/*
 * Carries cleaning plans out on real files in a home folder built for each test, and checks both
 * the receipt and what is left on disk. The fixture fills the home and scans it once; a test then
 * makes a plan from that scan, often changes the disk behind its back, and carries the plan out.
 * Listings of the whole tree taken before and after show that nothing else was touched. Some tests
 * admit an item themselves and call the deletion or the move directly, past the checks on the
 * plan. Those that need root or a lockable file skip themselves where that is not to be had.
 */
#include "tests/StorageCleaning/CleaningHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace orvane::storage;
using orvane::storage::testing::CleaningHome;
using orvane::testing::HomeBuilder;

namespace {

QString text(const StorageCleaner::Planned &planned)
{
    return planned ? QStringLiteral("planned") : planned.error().message;
}

// The item admitted as carrying out admits it, for calling the deletion and the move directly.
std::optional<ItemGuard::Admitted> admitted(const CleaningHome &c, const QString &rule,
                                            const QStringList &parts)
{
    // std::get throws if the folder could not be opened, so a broken set-up ends the test here and
    // is not mistaken for a refusal, which returns nullopt.
    auto home = std::get<FolderRef>(openFolderRefusingLinks(c.home.root()));
    // Opens all parts but the last, starting from the home's own handle; the last one is then
    // measured by name inside that open parent. For Library, Caches, pip the parent is
    // Library/Caches.
    auto parent = std::get<FolderRef>(openChain(parts.mid(0, parts.size() - 1), home));
    TreeSizer sizer(std::make_shared<ScanLedger>(QSet<FileIdentity>(), nullptr));
    const auto facts = sizer.measure(parts.last(), *parent, c.home.path(parts.join('/')), {});
    if (!facts)
        return std::nullopt;
    // The guard judges the facts just measured, not those of the scan, so call this after the test
    // has changed the disk.
    auto result = ItemGuard(RuleTable::builtIn(), c.home.root()).admit(rule, parts, *facts);
    if (auto *item = std::get_if<ItemGuard::Admitted>(&result))
        return *item;
    return std::nullopt;
}

// Flattens a result into one line, a word for the outcome and then its place or reason, so that a
// test can compare both at once and a failure prints them.
QString described(const CleanReceipt::ItemResult &result)
{
    if (std::holds_alternative<CleanReceipt::Removed>(result))
        return "removed";
    if (const auto *held = std::get_if<CleanReceipt::Held>(&result))
        return "held " + held->at;
    if (const auto *part = std::get_if<CleanReceipt::PartlyRemoved>(&result))
        return "partly " + part->reason;
    return "alone " + std::get<CleanReceipt::LeftAlone>(result).reason;
}

// A tmpfs mounted at a folder for the length of a test (only root may mount).
class Mount {
public:
    explicit Mount(const QString &at)
        : m_at(at.toUtf8())
    {
        // The user is checked first, so others never attempt the mount. Root may fail as well, for
        // example in a container, so tests must ask ok() and skip.
        m_mounted = ::getuid() == 0 && ::mount("tmpfs", m_at.constData(), "tmpfs", 0, "size=4m") == 0;
    }
    ~Mount()
    {
        // A lazy unmount takes the disk out of the tree at once even if a handle inside it is
        // still open, where a plain one would fail as busy.
        if (m_mounted)
            ::umount2(m_at.constData(), MNT_DETACH);
    }
    bool ok() const { return m_mounted; }

private:
    QByteArray m_at;
    bool m_mounted = false;
};

class CarryingOut : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes matter later: pip holds 70,000 bytes in two files and Other 12,000 in one.
        c.home.file("Library/Caches/pip/http/a", QByteArray(50'000, 'p'))
            .file("Library/Caches/pip/http/b", QByteArray(20'000, 'p'))
            .file("Library/Caches/Other/data", QByteArray(12'000, 'd'))
            .file("Downloads/Tool.dmg", QByteArray(40'000, 'i'))
            .file("Downloads/Other.dmg", QByteArray(30'000, 'o'))
            .file("Documents/letter.txt", QByteArray(500, 'l'));
        ASSERT_TRUE(c.home.ok()) << c.home.errorText().toStdString();
        // Scanned once, before the test body runs. Whatever a test changes afterwards is unknown
        // to the report and to the plans made from it.
        report = c.scan();
    }

    // EXPECT is used because ASSERT cannot return from a function with a value. After a failure
    // the caller gets an empty plan, which is why tests assert the number of items before indexing
    // them.
    CleanPlan plan(const QStringList &categories)
    {
        const auto planned = c.cleaner().planCategories(categories, report, c.scope());
        EXPECT_TRUE(planned.hasValue()) << text(planned).toStdString();
        return planned ? *planned : CleanPlan();
    }

    CleanPlan planItems(const QStringList &relative)
    {
        QStringList ids;
        for (const QString &path : relative)
            ids << CleaningHome::idOf(report, "old_installers", path);
        const auto planned = c.cleaner().planItems(ids, report, c.scope());
        EXPECT_TRUE(planned.hasValue()) << text(planned).toStdString();
        return planned ? *planned : CleanPlan();
    }

    // Treats a refusal of the whole plan as a failure. A test that expects one has to call the
    // cleaner's carryOut itself.
    CleanReceipt carryOut(const CleanPlan &shown)
    {
        const auto receipt = c.cleaner().carryOut(shown);
        EXPECT_TRUE(receipt.hasValue()) << (receipt ? "" : receipt.error().message.toStdString());
        return receipt ? *receipt : CleanReceipt();
    }

    CleaningHome c;
    StorageReport report;
};

TEST_F(CarryingOut, DeletesAClassAPlanAndNothingElse)
{
    const CleanPlan shown = plan({ "pip_cache", "app_caches" });
    ASSERT_EQ(shown.items.size(), 2);
    const QStringList before = c.tree();
    const CleanReceipt receipt = carryOut(shown);
    ASSERT_EQ(receipt.outcomes.size(), 2);
    for (const auto &outcome : receipt.outcomes) {
        EXPECT_EQ(described(outcome.result), "removed") << outcome.item.path.toStdString();
        // Nothing changed since the scan, so three figures must agree: the size shown in the plan,
        // the size measured again just before deleting, and the bytes counted as freed.
        EXPECT_EQ(outcome.freedBytes, outcome.measuredBytes);
        EXPECT_EQ(outcome.measuredBytes, outcome.item.bytes);
    }
    EXPECT_EQ(receipt.plan, shown.id);
    EXPECT_EQ(receipt.freedBytes, shown.removeBytes());
    EXPECT_EQ(receipt.removedCount(), 2);
    EXPECT_EQ(receipt.heldCount(), 0);
    EXPECT_TRUE(receipt.measuredFreedBytes.has_value());
    // What is deleted for good cannot be brought back, so no undo steps may be offered.
    EXPECT_TRUE(receipt.undo.isEmpty());
    // Comparing the whole listing, not just the two folders, is what catches a deletion too many.
    EXPECT_EQ(c.tree(), CleaningHome::without(before, { "Library/Caches/pip", "Library/Caches/Other" }));

    // A plan without items carries nothing out but still reads the disk's free space.
    CleanPlan empty = shown;
    empty.items.clear();
    const CleanReceipt nothing = carryOut(empty);
    EXPECT_TRUE(nothing.outcomes.isEmpty());
    EXPECT_EQ(nothing.freedBytes, 0);
    EXPECT_TRUE(nothing.measuredFreedBytes.has_value());
}

TEST_F(CarryingOut, AllowsGrowthUpToTheAllowance)
{
    struct Case {
        qint64 planned;
        qint64 fresh;
        const char *sentence; // none when it may go
    };
    // The limits fit an allowance of 1 MB or 5 %, whichever is larger. 5 % of 19,999,999 is just
    // under 1 MB, so growth of 1,000,000 passes and 1,000,001 does not; 5 % of 40 MB is 2 MB, so
    // 42,000,000 passes and one byte more does not. Shrinking is always fine.
    const Case cases[] = {
        { 19'999'999, 20'999'999, nullptr },
        { 19'999'999, 21'000'000,
          "It held 20 MB when you were shown it and holds 21 MB now. Ask again to see what is there." },
        { 40'000'000, 42'000'000, nullptr },
        { 40'000'000, 42'000'001,
          "It held 40 MB when you were shown it and holds 42 MB now. Ask again to see what is there." },
        { 5'000, 1'000, nullptr },
    };
    for (const Case &test : cases)
        EXPECT_EQ(StorageCleaner::grewPastShown(test.planned, test.fresh),
                  test.sentence ? std::optional<QString>(test.sentence) : std::nullopt)
            << test.planned << " " << test.fresh;

    // On the disk: a shrunk item goes with its fresh size; one that grew too much stays as it is.
    CleanPlan shown = plan({ "pip_cache", "app_caches" });
    ASSERT_EQ(shown.items.size(), 2);
    ASSERT_TRUE(QFile::remove(c.home.path("Library/Caches/pip/http/b")));
    // Adds 1.2 MB to a folder of about 12 kB. 5 % of that is next to nothing, so the 1 MB
    // allowance applies and is exceeded.
    c.home.file("Library/Caches/Other/grown", QByteArray(1'200'000, 'g'));
    const QStringList before = c.tree();
    const CleanReceipt receipt = carryOut(shown);
    ASSERT_EQ(receipt.outcomes.size(), 2);
    // Outcomes follow the order of the plan's items: pip first, then Other. One item left alone
    // does not stop the others.
    EXPECT_EQ(described(receipt.outcomes[0].result), "removed");
    EXPECT_LT(receipt.outcomes[0].measuredBytes, shown.items[0].bytes);
    EXPECT_EQ(receipt.freedBytes, receipt.outcomes[0].measuredBytes);
    EXPECT_TRUE(described(receipt.outcomes[1].result).startsWith("alone It held "));
    // An item left alone reports no size, so it cannot add to the totals.
    EXPECT_EQ(receipt.outcomes[1].measuredBytes, 0);
    EXPECT_EQ(c.tree(), CleaningHome::without(before, { "Library/Caches/pip" }));
}

TEST_F(CarryingOut, LeavesAloneWhatWasReplacedOrReachedThroughALink)
{
    const CleanPlan shown = plan({ "pip_cache", "app_caches" });
    ASSERT_EQ(shown.items.size(), 2);
    // The "Other" folder is replaced by a new one of the same name, and a link is swapped in for
    // Library/Caches on the way to pip.
    // The new folder is made before the old one goes, so that it cannot be given the old one's inode.
    c.home.file("Library/Caches/Other.new/new", QByteArray(10, 'n'));
    ASSERT_TRUE(QDir(c.home.path("Library/Caches/Other")).removeRecursively());
    ASSERT_TRUE(QFile::rename(c.home.path("Library/Caches/Other.new"), c.home.path("Library/Caches/Other")));
    ASSERT_TRUE(QFile::rename(c.home.path("Library/Caches"), c.home.path("Library/Caches.real")));
    // The link leads to the very same folder, so a lookup by path would find pip unchanged. Only
    // opening each step without following links notices the swap.
    c.home.symlink("Library/Caches", c.home.path("Library/Caches.real"));
    ASSERT_TRUE(c.home.ok());
    const QStringList before = c.tree();
    const CleanReceipt receipt = carryOut(shown);
    ASSERT_EQ(receipt.outcomes.size(), 2);
    // Other was replaced as well, but both items get the sentence about the way there: the path is
    // checked before the item's identity.
    for (const auto &outcome : receipt.outcomes)
        EXPECT_EQ(described(outcome.result),
                  "alone A folder on the way to it is missing or has become a link.");
    EXPECT_EQ(c.tree(), before);
    EXPECT_EQ(receipt.freedBytes, 0);

    // Put the real folder back: the replaced "Other" is still refused as another item.
    ASSERT_TRUE(QFile::remove(c.home.path("Library/Caches")));
    ASSERT_TRUE(QFile::rename(c.home.path("Library/Caches.real"), c.home.path("Library/Caches")));
    *c.clock = c.clock->addSecs(1);
    // The same plan is accepted a second time, so a failed attempt does not use it up. With the
    // way clear again, the check of the item's identity is reached.
    const CleanReceipt again = carryOut(shown);
    EXPECT_EQ(described(again.outcomes[1].result),
              "alone It is not the item that was scanned: something replaced it.");
    EXPECT_TRUE(QFile::exists(c.home.path("Library/Caches/Other/new")));
}

TEST_F(CarryingOut, StopsAtAnotherDiskInsideAFolder)
{
    // Creates the folder that the tmpfs goes on top of, since a mount needs an existing one.
    c.home.file("Library/Caches/pip/mounted/keep", 0);
    ASSERT_TRUE(c.home.ok());
    const Mount mount(c.home.path("Library/Caches/pip/mounted"));
    if (!mount.ok())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    QFile inside(c.home.path("Library/Caches/pip/mounted/on-tmpfs"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write(QByteArray(9000, 't'));
    inside.close();
    // Admitted after mounting, so the deletion itself has to find the other disk while walking
    // down into pip.
    const auto item = admitted(c, "pip_cache", { "Library", "Caches", "pip" });
    ASSERT_TRUE(item);
    const QStringList before = c.tree();
    const auto result = c.cleaner().deleteForGood(*item, c.home.path("Library/Caches/pip"), 80'000);
    EXPECT_EQ(described(result), "partly Another disk is attached inside it; that was left alone.");
    ASSERT_TRUE(std::holds_alternative<CleanReceipt::PartlyRemoved>(result));
    // The http folder's 70,000 bytes are gone, so what is left must be less than the 80,000 passed
    // in.
    EXPECT_LT(std::get<CleanReceipt::PartlyRemoved>(result).leftBytes, 80'000);
    // Only http disappears. The mount point stays with its contents, and pip stays because it is
    // not empty.
    EXPECT_EQ(c.tree(), CleaningHome::without(before, { "Library/Caches/pip/http" }));
}

TEST_F(CarryingOut, KeepsALockedFileAndSaysSo)
{
    const QByteArray locked = c.home.path("Library/Caches/pip/http/a").toUtf8();
    const int fd = ::open(locked.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // An immutable file cannot be unlinked even by root. Setting the flag takes a special
    // privilege and a file system that supports it, hence the skip below.
    int flags = FS_IMMUTABLE_FL;
    const bool set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (!set) {
        ::close(fd);
        GTEST_SKIP() << "this file system or user cannot lock a file";
    }
    // Lifts the lock however the test ends, including an early return from an ASSERT; otherwise
    // the file could not be deleted when the home is cleared away.
    const auto unlock = qScopeGuard([fd] {
        int none = 0;
        ::ioctl(fd, FS_IOC_SETFLAGS, &none);
        ::close(fd);
    });
    const QStringList before = c.tree();
    const auto folder = admitted(c, "pip_cache", { "Library", "Caches", "pip" });
    ASSERT_TRUE(folder);
    EXPECT_EQ(described(c.cleaner().deleteForGood(*folder, c.home.path("Library/Caches/pip"), 70'000)),
              "partly Part of it is locked or belongs to someone else, and was left in place.");
    // The unlocked neighbour in the same folder still goes: one file that cannot be deleted does
    // not end the walk.
    EXPECT_EQ(c.tree(), CleaningHome::without(before, { "Library/Caches/pip/http/b" }));
}

TEST_F(CarryingOut, KeepsWhatAnOrdinaryUserCannotDelete)
{
    // Mode 0500 takes away the right to write in the folder, so its owner cannot unlink the file
    // inside. Root is not bound by mode bits, which is why the deletion below runs as an ordinary
    // user.
    c.home.file("Library/Caches/pip/sealed/inner", QByteArray(4000, 's'))
        .mode("Library/Caches/pip/sealed", 0500);
    c.home.shareWithUnprivilegedUser();
    ASSERT_TRUE(c.home.ok()) << c.home.errorText().toStdString();
    const QStringList before = c.tree();
    const auto run = HomeBuilder::runUnprivileged([&] {
        // Admitted inside the callback, so that the folders are also opened with that user's
        // rights. The result travels back as text and is checked outside.
        const auto item = admitted(c, "pip_cache", { "Library", "Caches", "pip" });
        if (!item)
            return QByteArray("not admitted");
        return described(c.cleaner().deleteForGood(*item, c.home.path("Library/Caches/pip"), 80'000))
            .toUtf8();
    });
    ASSERT_TRUE(run.succeeded()) << run.error.toStdString();
    EXPECT_EQ(run.output, "partly Part of it is locked or belongs to someone else, and was left in place.");
    EXPECT_EQ(c.tree(), CleaningHome::without(before, { "Library/Caches/pip/http" }));
}

TEST_F(CarryingOut, SetsItemsAsideInSlotsOfThePlanFolder)
{
    const CleanPlan shown = planItems({ "Downloads/Tool.dmg", "Downloads/Other.dmg" });
    ASSERT_EQ(shown.items.size(), 2);
    const QStringList before = c.tree();
    const CleanReceipt receipt = carryOut(shown);
    ASSERT_EQ(receipt.outcomes.size(), 2);
    // Each plan has its own folder, named by its id in capitals without braces.
    const QString planFolder = c.storage() + "/" + shown.id.toString(QUuid::WithoutBraces).toUpper();
    QStringList slotNames;
    QStringList added;
    for (int i = 0; i < 2; ++i) {
        const auto &outcome = receipt.outcomes[i];
        ASSERT_TRUE(std::holds_alternative<CleanReceipt::Held>(outcome.result))
            << described(outcome.result).toStdString();
        const QString at = std::get<CleanReceipt::Held>(outcome.result).at;
        // The slot is the first path step below the plan's folder. Beneath it the item keeps its
        // full path from the home, as in <plan>/<slot>/Downloads/Tool.dmg, so equal names from
        // different folders cannot collide.
        const QString slot = at.mid(planFolder.size() + 1).section('/', 0, 0);
        EXPECT_EQ(at, planFolder + "/" + slot + "/" + outcome.item.parts.join('/'));
        EXPECT_EQ(slot.size(), 8);
        slotNames << slot;
        // Undo steps run parallel to the outcomes, each leading from the held place back to the
        // original path.
        EXPECT_EQ(receipt.undo[i], orvane::UndoStep(orvane::undo::Restore { at, outcome.item.path }));
        // Moving within one disk gives no space back, so the bytes count as held and not as freed.
        EXPECT_EQ(outcome.freedBytes, 0);
        const QString relative = at.mid(c.home.root().size() + 1);
        // The listing names folders with a closing slash and files with their size. Path steps 0
        // to 4 reach the slot and 0 to 5 the Downloads folder in it, so each item adds three
        // lines.
        added << relative.section('/', 0, 4) + "/" << relative.section('/', 0, 5) + "/"
              << relative + " " + QString::number(QFileInfo(at).size());
    }
    EXPECT_NE(slotNames[0], slotNames[1]);
    EXPECT_EQ(receipt.heldBytes, receipt.outcomes[0].measuredBytes + receipt.outcomes[1].measuredBytes);
    EXPECT_EQ(receipt.heldCount(), 2);
    QStringList expected = CleaningHome::without(before, { "Downloads/Tool.dmg", "Downloads/Other.dmg" });
    expected << ".orvane-quon/Holding/Storage/" << planFolder.mid(c.home.root().size() + 1) + "/" << added;
    // The added lines were appended at the end, but the tree comes back sorted.
    expected.sort();
    EXPECT_EQ(c.tree(), expected);

    // The holding folder's reading finds both, with the places they came from.
    const auto held = HoldingShelf::heldItems(c.holding(), c.home.root(), RuleTable::builtIn());
    ASSERT_EQ(held.size(), 2);
    EXPECT_EQ(held[0].original, c.home.path("Downloads/Tool.dmg"));
    EXPECT_EQ(held[1].original, c.home.path("Downloads/Other.dmg"));
    EXPECT_EQ(held[0].category, "old_installers");
}

// The holding folder, or the support folder above it, is not the one the plan was made for by the time
// it is carried out: the item stays where it is, with the sentence that says so, and nothing is made or
// moved in the folder elsewhere that a link leads to.
TEST_F(CarryingOut, SetsAsideOnlyIntoTheHoldingFolderThePlanWasMadeFor)
{
    // A second home with a holding folder of its own, so that the links below lead to something
    // usable and following them would succeed.
    HomeBuilder elsewhere;
    elsewhere.folder(".orvane-quon/Holding");
    ASSERT_TRUE(elsewhere.ok());
    const QString support = c.home.path(".orvane-quon");
    // Renaming keeps the folder's identity, so the original can be put back for the next case.
    const auto aside = [](const QString &path) { return QFile::rename(path, path + ".aside"); };
    struct Case {
        const char *name;
        std::function<bool()> change;
    };
    const QList<Case> cases {
        { "the holding folder gone", [&] { return aside(c.holding()); } },
        // The new folder is made before the old one goes, so that it cannot be given the old one's inode.
        { "the holding folder made again",
          [&] {
              return QDir().mkdir(c.holding() + ".new") && aside(c.holding())
                  && QFile::rename(c.holding() + ".new", c.holding());
          } },
        { "the holding folder a link elsewhere",
          [&] {
              return aside(c.holding()) && QFile::link(elsewhere.path(".orvane-quon/Holding"), c.holding());
          } },
        { "its support folder a link elsewhere",
          [&] { return aside(support) && QFile::link(elsewhere.path(".orvane-quon"), support); } },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        // Planned anew for each case while the right holding folder is in place, and only then is
        // the folder changed.
        const CleanPlan shown = planItems({ "Downloads/Tool.dmg" });
        ASSERT_EQ(shown.items.size(), 1);
        ASSERT_TRUE(each.change());
        const QStringList before = c.tree();
        const CleanReceipt receipt = carryOut(shown);
        ASSERT_EQ(receipt.outcomes.size(), 1);
        EXPECT_EQ(described(receipt.outcomes[0].result),
                  "alone The holding folder could not be opened, so it was left where it is.");
        EXPECT_EQ(c.tree(), before);
        // The unchanged tree covers this home; this covers the folder the links lead to, where
        // nothing may have been created either.
        EXPECT_EQ(
            QDir(elsewhere.path(".orvane-quon/Holding")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
        // The home as it was for the next: its own support and holding folders back in their places.
        for (const QString &path : { c.holding(), support }) {
            if (QFileInfo::exists(path + ".aside")) {
                // A link is unlinked first, so the recursive removal only ever meets a real folder
                // and cannot empty the one elsewhere. When the path is simply gone,
                // removeRecursively still reports success.
                ASSERT_TRUE(QFile::remove(path) || QDir(path).removeRecursively());
                ASSERT_TRUE(QFile::rename(path + ".aside", path));
            }
        }
    }
}

TEST_F(CarryingOut, NeverSetsAsideOntoAnotherDisk)
{
    const CleanPlan shown = planItems({ "Downloads/Tool.dmg" });
    ASSERT_EQ(shown.items.size(), 1);
    // Mounted over the holding folder after planning, so the plan was valid when it was made.
    const Mount mount(c.holding());
    if (!mount.ok())
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QStringList before = c.tree();
    const auto refused = c.cleaner().carryOut(shown);
    // Here the whole plan is refused, with no receipt and no outcomes, because a rename cannot
    // cross from one disk to another.
    ASSERT_FALSE(refused.hasValue());
    EXPECT_EQ(refused.error(),
              (CleanRefusal { CleanRefusal::Kind::holdingUnusable,
                              "The holding folder is on another disk, so items cannot be set "
                              "aside there. Nothing was touched." }));
    const auto replanned = c.cleaner().planItems({ shown.items.first().id }, report, c.scope());
    ASSERT_FALSE(replanned.hasValue());
    EXPECT_EQ(replanned.error().message,
              "The holding folder is on another disk, so items cannot be set aside "
              "there. Nothing was planned.");
    // Reached after the check (a disk mounted in between), the move itself refuses and leaves no slot.
    const auto item = admitted(c, "old_installers", { "Downloads", "Tool.dmg" });
    ASSERT_TRUE(item);
    // Called directly to pass by the check on the plan. The move has to notice the other disk
    // itself, and then only this item is left alone.
    EXPECT_EQ(described(c.cleaner().setAside(*item, { "Downloads", "Tool.dmg" }, shown)),
              "alone The holding folder is on another disk, so it was left where it is.");
    // Hidden entries are listed too, so a leftover plan folder or slot under any name would show.
    EXPECT_EQ(QDir(c.storage()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());
    QStringList expected = before;
    // The Storage folder is the only trace the attempt may leave; the installer is still in
    // Downloads.
    expected << ".orvane-quon/Holding/Storage/";
    expected.sort();
    EXPECT_EQ(c.tree(), expected);
}

} // namespace
