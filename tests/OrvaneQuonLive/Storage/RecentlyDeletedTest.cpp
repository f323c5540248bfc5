/*
 * Checks which folders RecentlyDeleted counts as held slots, what it removes and when a slot
 * expires, against a folder tree on disk. The fixture builds true slots beside near misses and
 * keeps hand-set birth times in a table that reader() hands to the code under test, so that ages
 * don't rest on file system times. The tests act through such a reader, then look at the disk for
 * what went and what must stay.
 */
#include "OrvaneQuonLive/Storage/RecentlyDeleted.h"

#include "tests/Support/HomeBuilder.h"

#include <QFileInfo>
#include <QHash>
#include <QThread>

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <sys/resource.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::HomeBuilder;

namespace {

// The four names are all UUIDs, in upper case, digits alone and lower case. linked has such a name
// too but is a symbolic link in Holding, so its name alone can't rule it out.
const QString groupA = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
const QString groupB = QStringLiteral("11111111-2222-3333-4444-555555555555");
const QString groupD = QStringLiteral("aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee");
const QString linked = QStringLiteral("99999999-8888-7777-6666-555555555555");

QDateTime day(int month, int dayOfMonth)
{
    return QDateTime(QDate(2026, month, dayOfMonth), QTime(12, 0), Qt::UTC);
}

class RecentlyDeletedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Four folders are slots: report, movie, undated and old. The rest are near misses:
        // loose.txt is a file, Storage and notes hold folders at the right depth under names that
        // are not plan folders, and linked reaches a folder through a link.
        machine.file("Holding/" + groupA + "/report/report.pdf", QByteArray(8192, 'r'))
            .file("Holding/" + groupA + "/loose.txt", QByteArray("not a slot"))
            .file("Holding/undone/movie/movie.mov", 1'048'576) // sparse: a length, hardly any blocks
            .folder("Holding/" + groupB + "/undated")
            .folder("Holding/" + groupD + "/old")
            .file("Holding/Storage/cache/data.bin", QByteArray(100, 's'))
            .folder("Holding/notes/kept")
            .file("Elsewhere/" + linked + "/precious/keep.txt", QByteArray("keep"))
            .symlink("Holding/" + linked, machine.path("Elsewhere/" + linked))
            .file("Elsewhere/precious.txt", QByteArray("precious"))
            .symlink("Holding/" + groupA + "/report/link", machine.path("Elsewhere"));
        ASSERT_TRUE(machine.ok()) << machine.errorText().toStdString();
        // The undated slot has no entry, so its lookup gives nothing. The plan folders have dates
        // of their own, which disagree with the order of their slots; the check of groups() rests
        // on that.
        births = {
            { path(groupA + "/report"), day(3, 1) },
            { path("undone/movie"), day(1, 10) },
            { path(groupD + "/old"), day(2, 5) },
            { path(groupA), day(1, 1) },
            { path(groupD), day(2, 1) },
        };
    }

    QString path(const QString &relative) const { return machine.path("Holding/" + relative); }

    RecentlyDeleted reader() const
    {
        const QHash<QString, QDateTime> known = births;
        return RecentlyDeleted(machine.path("Holding"),
                               [known](const QString &item) -> std::optional<QDateTime> {
                                   if (known.contains(item))
                                       return known.value(item);
                                   return std::nullopt;
                               });
    }

    QStringList slotPaths() const
    {
        QStringList paths;
        for (const RecentlyDeleted::Slot &slot : reader().heldSlots())
            paths.append(slot.path);
        paths.sort();
        return paths;
    }

    HomeBuilder machine;
    QHash<QString, QDateTime> births;
};

TEST_F(RecentlyDeletedTest, ListsOnlyTheSlotsOfItsOwnPlanFolders)
{
    QStringList expected { path(groupA + "/report"), path(groupB + "/undated"), path(groupD + "/old"),
                           path("undone/movie") };
    expected.sort();
    EXPECT_EQ(slotPaths(), expected);

    const RecentlyDeletedInfo info = reader().info();
    EXPECT_EQ(info.items, 4);
    // The movie's date, although groupA itself is dated 1 January: plan folders don't count
    // towards the oldest item.
    EXPECT_EQ(info.oldest, day(1, 10));
    EXPECT_EQ(info.keptDays, 30);
    EXPECT_GE(RecentlyDeleted::bytesOnDisk(path(groupA + "/report")), quint64(8192));
    EXPECT_LT(RecentlyDeleted::bytesOnDisk(path("undone/movie")), quint64(1'048'576));
    quint64 sum = 0;
    for (const RecentlyDeleted::Slot &slot : reader().heldSlots())
        sum += slot.bytes;
    EXPECT_EQ(info.bytes, sum);

    // Newest plan folder first by the folder's own date, with the undated one last: groupD (1
    // February) comes before groupA (1 January), while the slots inside, 5 February and 1 March,
    // would give the reverse.
    EXPECT_EQ(
        reader().groups(),
        (QList<QUuid> { QUuid::fromString(groupD), QUuid::fromString(groupA), QUuid::fromString(groupB) }));
    EXPECT_EQ(RecentlyDeleted(machine.path("Missing")).info(),
              (RecentlyDeletedInfo { 0, 0, std::nullopt, 30 }));
}

TEST_F(RecentlyDeletedTest, RemovesOnlySlotsExactlyTwoLevelsBelowItsPlanFolders)
{
    // Paths that climb with "..", sit at the wrong depth, pass through a link, name a plain file
    // or have a parent that is no plan folder. The last has a UUID-named parent and the right
    // shape, but lies outside Holding.
    const QList<RecentlyDeleted::Slot> refused {
        { path(groupA + "/report/..") },
        { path(groupA + "/../..") },
        { path("..") + "/Elsewhere" },
        { path("Storage/cache") },
        { path("notes/kept") },
        { path(groupA + "/loose.txt") },
        { path(linked + "/precious") },
        { path(groupA + "/report/link") },
        { machine.path("Elsewhere/" + linked + "/precious") },
    };
    EXPECT_EQ(reader().remove(refused), 0);
    EXPECT_TRUE(QFileInfo::exists(path("Storage/cache/data.bin")));
    EXPECT_TRUE(QFileInfo::exists(machine.path("Elsewhere/" + linked + "/precious/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(path(groupA + "/report/report.pdf")));

    // The slot goes with everything in it; its link goes as a link, not what it leads to.
    EXPECT_EQ(reader().remove({ { path(groupA + "/report") }, { path(groupB + "/undated") } }), 2);
    EXPECT_FALSE(QFileInfo::exists(path(groupA + "/report")));
    EXPECT_TRUE(QFileInfo::exists(machine.path("Elsewhere/precious.txt")));
    EXPECT_TRUE(QFileInfo::exists(path(groupA))) << "a plan folder that still holds something stays";
    EXPECT_FALSE(QFileInfo::exists(path(groupB))) << "a plan folder goes with its last slot";
}

TEST_F(RecentlyDeletedTest, RemovesASlotNestedDeeperThanTheCallStackReaches)
{
    // Depth must cost no call stack: three thousand levels, removed on a thread with a small stack,
    // overflow a removal that calls itself once per level. Each level holds one folder open.
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // The soft limit can rise only as far as the hard one: with a hard limit of 1024 it stays
    // below 3100 and the test skips. 3100 leaves a hundred descriptors beside the 3000 levels.
    if (limit.rlim_cur < 4096) {
        limit.rlim_cur = std::min<rlim_t>(4096, limit.rlim_max);
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    }
    if (limit.rlim_cur < 3100)
        GTEST_SKIP() << "the open-file limit is below the depth this test needs";
    machine.folderChain("Holding/" + groupB + "/deep", 3000, "d", "leaf", QByteArray("x"));
    machine.symlink("Holding/" + groupB + "/deep/outside", machine.path("Elsewhere"));
    ASSERT_TRUE(machine.ok()) << machine.errorText().toStdString();

    // Starts at -1 so that a removal that never ran can't pass for one that removed nothing. The
    // worker writes it and the test reads it after wait() returns, so no lock is needed.
    qint64 removed = -1;
    const RecentlyDeleted held = reader();
    std::unique_ptr<QThread> thread(
        QThread::create([&] { removed = held.remove({ { path(groupB + "/deep") } }); }));
    // Has to be set before start() to take effect. 262'144 bytes over 3000 levels leave about 87
    // bytes a level, less than the frames of a recursive removal need.
    thread->setStackSize(256 * 1024);
    thread->start();
    ASSERT_TRUE(thread->wait(QDeadlineTimer(120'000)));
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(QFileInfo::exists(path(groupB + "/deep")));
    EXPECT_TRUE(QFileInfo::exists(machine.path("Elsewhere/precious.txt"))) << "a link goes as a link";
}

TEST_F(RecentlyDeletedTest, RemovesWhatWasKeptLongerThanThirtyDaysAndThenEverything)
{
    // 2026-03-03 12:00 less thirty days is 2026-02-01 12:00: the movie (10 January) and the old item
    // (5 February) are past it only once the date moves on; the undated slot never expires.
    EXPECT_EQ(reader().removeExpired(day(3, 3)), 1);
    EXPECT_FALSE(QFileInfo::exists(path("undone/movie")));
    EXPECT_TRUE(QFileInfo::exists(path(groupD + "/old")));
    // The report (1 March) and the old item (5 February) both lie before 1 December, the cutoff
    // for this date.
    EXPECT_EQ(reader().removeExpired(day(12, 31)), 2);
    EXPECT_EQ(slotPaths(), QStringList { path(groupB + "/undated") });
    EXPECT_EQ(reader().removeAll(), 1);
    EXPECT_TRUE(reader().heldSlots().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(path("Storage/cache/data.bin")));
}

} // namespace
