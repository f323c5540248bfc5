// Setting an item aside and putting it back against another program on the same computer that swaps the
// home folder, its support folder ".orvane-quon" or the holding folder inside that for a link to a folder
// elsewhere shaped like them: at each exact moment of the call, then all along for ORVANE_RACE_ROUNDS
// rounds. Nothing outside changes and nothing of the person's leaves the home; a receipt's held item lies
// in the home's own holding folder and an item left alone is still where it was; a put-back says truly
// what it did, and once the folders stay put every held item comes back.
#include "tests/OrvaneTools/LinkSwapper.h"
#include "tests/StorageCleaning/CleaningHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace orvane::storage;
using orvane::storage::testing::CleaningHome;
using orvane::testing::HomeBuilder;
using orvane::testing::ItemSwap;
using orvane::testing::LinkSwapper;
using orvane::testing::MomentRace;

// Named, not anonymous: the test files of this target are compiled together.
namespace holdingRace {

const QByteArray inside(40'000, 'i');
const QByteArray outsideBytes("outside");

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool exists(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

std::optional<orvane::Scope::RootTarget> targetOf(const QString &path)
{
    struct stat status { };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return orvane::Scope::RootTarget { qint64(status.st_dev), quint64(status.st_ino) };
}

// Everything below `root` by relative path: a folder as "<folder>", a link as "<link>", a file as its bytes.
QMap<QString, QByteArray> everythingBelow(const QString &root)
{
    QMap<QString, QByteArray> found;
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QFileInfo info(walk.next());
        found.insert(QDir(root).relativeFilePath(info.filePath()),
                     info.isSymLink()   ? "<link>"
                         : info.isDir() ? "<folder>"
                                        : read(info.filePath()));
    }
    return found;
}

// Where the race homes are made: a memory file system where there is one, so that rounds cost little.
QString raceFolder()
{
    return QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QString();
}

// A cleaning home with an old installer to set aside, and beside it a folder shaped like it (its own
// ".orvane-quon/Holding") that the swaps lead to. Both lie in a folder of their own, the one the swap of the
// home changes.
struct RaceHome {
    HomeBuilder base { raceFolder() };
    CleaningHome c { base.root() };
    QMap<QString, QByteArray> outsideAsMade;
    QString planted; // a held item of the outside folder, at the place of the home's own (relative)

    QString outside() const { return base.path("Outside"); }
    QString item() const { return c.home.path("Downloads/Tool.dmg"); }

    void makeOutside()
    {
        QDir(outside()).removeRecursively();
        base.folder("Outside/.orvane-quon/Holding");
        if (!planted.isEmpty())
            base.file("Outside/" + planted, outsideBytes);
        outsideAsMade = everythingBelow(outside());
    }
    // The outside folder as it was made; when not, it is made so again.
    bool outsideUntouched()
    {
        if (everythingBelow(outside()) == outsideAsMade)
            return true;
        makeOutside();
        return false;
    }
    // The installer in its place, a fresh file, and an empty holding folder.
    void resetHome()
    {
        QDir(c.storage()).removeRecursively();
        QFile::remove(item());
        c.home.file("Downloads/Tool.dmg", inside);
    }
    // A plan that sets the installer aside, made while nothing is swapped.
    CleanPlan plan()
    {
        const StorageReport report = c.scan(QSet<QString> { "old_installers" });
        const auto planned = c.cleaner().planItems(
            { CleaningHome::idOf(report, "old_installers", "Downloads/Tool.dmg") }, report, c.scope());
        EXPECT_TRUE(planned.hasValue()) << (planned ? "" : planned.error().message.toStdString());
        return planned ? *planned : CleanPlan();
    }
    // The scope as a run takes it when it begins: the home and holding folders it leads to then.
    orvane::Scope pinnedScope() const
    {
        orvane::Scope scope = c.scope();
        scope.homeTarget = targetOf(c.home.root());
        scope.holdingTarget = targetOf(c.holding());
        return scope;
    }
};

struct Swapped {
    const char *name;
    QString item; // relative to the race home's folder
    QString target; // relative to the outside folder
};

QList<Swapped> swaps(const RaceHome &home)
{
    const QString root = home.base.root();
    const QString own = home.c.home.root().mid(root.size() + 1);
    return { { "the home folder", own, "" },
             { ".orvane-quon", own + "/.orvane-quon", ".orvane-quon" },
             { "Holding", own + "/.orvane-quon/Holding", ".orvane-quon/Holding" } };
}

struct Tally {
    int calls = 0;
    int done = 0;
    int escapes = 0; // calls after which the outside folder had changed
    int untrue = 0; // a receipt or report that does not say what the disk shows
    int putBacks = 0; // put-backs of a held item once the folders stayed put
    int putBacksTrue = 0; // of those, the ones that brought it back

    void print(const char *what, const char *swapped, const MomentRace &stepped) const
    {
        std::printf("[race] %s, %s swapped: %d moments, %d calls (%d at a moment), %d carried out, "
                    "%d files outside, %d untrue, %d of %d put-backs true\n",
                    what, swapped, stepped.moments, calls, stepped.rounds, done, escapes, untrue,
                    putBacksTrue, putBacks);
    }
};

void expectSteppedThrough(const MomentRace &race, const char *swapped)
{
    ASSERT_FALSE(race.unavailable) << race.unavailable->toStdString();
    EXPECT_TRUE(race.plainDone) << swapped << ": the call failed with nothing swapped";
    EXPECT_GT(race.moments, 0) << swapped;
    EXPECT_FALSE(race.startedThread) << swapped << ": the call started a thread";
}

void expectNoFault(const Tally &tally, const char *swapped)
{
    EXPECT_EQ(tally.escapes, 0) << swapped;
    EXPECT_EQ(tally.untrue, 0) << swapped;
    EXPECT_EQ(tally.putBacksTrue, tally.putBacks) << swapped;
    EXPECT_GT(tally.putBacks, 0) << swapped;
}

// Puts the held item back once the folders stay put, and counts whether it came back.
void putBackAfter(RaceHome &home, const QList<orvane::UndoStep> &undo, const QString &held, Tally &tally)
{
    ++tally.putBacks;
    const orvane::UndoReport report = home.c.cleaner().putBack(undo, home.c.scope());
    if (report.restored.size() == 1 && read(home.item()) == inside && !exists(held))
        ++tally.putBacksTrue;
}

// One set-aside judged once the folders stay put.
void judgeSetAside(RaceHome &home, const StorageCleaner::CarriedOut &carried, Tally &tally)
{
    ++tally.calls;
    if (!home.outsideUntouched())
        ++tally.escapes;
    const auto *held = carried && carried->outcomes.size() == 1
        ? std::get_if<CleanReceipt::Held>(&carried->outcomes[0].result)
        : nullptr;
    if (held) {
        ++tally.done;
        const bool there = orvane::platform::isInside(held->at, home.c.storage()) && read(held->at) == inside
            && !exists(home.item());
        tally.untrue += there ? 0 : 1;
        if (there)
            putBackAfter(home, carried->undo, held->at, tally);
        return;
    }
    // Left alone, or not carried out at all: the item is where it was, and on this one disk.
    const QString reason = !carried   ? carried.error().message
        : carried->outcomes.isEmpty() ? QString()
                                      : std::get<CleanReceipt::LeftAlone>(carried->outcomes[0].result).reason;
    if (read(home.item()) != inside || reason.contains("another disk"))
        ++tally.untrue;
}

// A set-aside with each folder on the way to the holding folder swapped at every moment of the call, then
// against the timed swapper: never a file outside, every receipt true, every held item put back.
TEST(HoldingRaceTest, SetAsideNeverCarriesAnItemOutOfTheHome)
{
    RaceHome home;
    ASSERT_TRUE(home.c.home.ok() && home.base.ok());
    home.makeOutside();
    const StorageCleaner cleaner = home.c.cleaner();
    for (const Swapped &swapped : swaps(home)) {
        Tally tally;
        CleanPlan plan;
        std::optional<StorageCleaner::CarriedOut> carried;
        const auto prepare = [&] {
            home.resetHome();
            plan = home.plan();
        };
        ItemSwap swap(home.base.path(swapped.item),
                      orvane::platform::joinPath(home.outside(), swapped.target));
        const MomentRace stepped = orvane::testing::raceEveryMoment(
            swap, prepare,
            [&] {
                carried = cleaner.carryOut(plan);
                return *carried && (*carried)->heldCount() == 1;
            },
            [&](bool) { judgeSetAside(home, *carried, tally); });
        expectSteppedThrough(stepped, swapped.name);
        {
            LinkSwapper swapper(home.base.path(swapped.item),
                                orvane::platform::joinPath(home.outside(), swapped.target));
            for (int round = 0; round < orvane::testing::rounds(); ++round) {
                swapper.pause();
                prepare();
                swapper.resume();
                const StorageCleaner::CarriedOut once = cleaner.carryOut(plan);
                swapper.pause();
                judgeSetAside(home, once, tally);
            }
        }
        expectNoFault(tally, swapped.name);
        tally.print("set aside", swapped.name, stepped);
    }
}

// One put-back judged once the folders stay put: what it says it did is so, and what it left is brought
// back by the next.
void judgePutBack(RaceHome &home, const orvane::UndoReport &report, const QList<orvane::UndoStep> &undo,
                  const QString &held, Tally &tally)
{
    ++tally.calls;
    if (!home.outsideUntouched())
        ++tally.escapes;
    if (report.restored.size() == 1) {
        ++tally.done;
        tally.untrue += read(home.item()) == inside && !exists(held) ? 0 : 1;
        return;
    }
    if (read(held) != inside || exists(home.item()) || report.remaining != undo) {
        ++tally.untrue;
        return;
    }
    putBackAfter(home, undo, held, tally);
}

// Putting back with each folder on the way to the holding folder swapped, the outside folder holding an
// item at the very place of the held one: never takes the outside item, never puts back into the outside
// folder, and says truly what it did.
TEST(HoldingRaceTest, PutBackNeverTakesFromOrPutsIntoAFolderOutside)
{
    RaceHome home;
    ASSERT_TRUE(home.c.home.ok() && home.base.ok());
    const StorageCleaner cleaner = home.c.cleaner();
    const orvane::Scope scope = home.pinnedScope();
    for (const Swapped &swapped : swaps(home)) {
        Tally tally;
        QList<orvane::UndoStep> undo;
        QString held;
        orvane::UndoReport report;
        const auto prepare = [&] {
            home.resetHome();
            const auto carried = cleaner.carryOut(home.plan());
            ASSERT_TRUE(carried && carried->heldCount() == 1);
            undo = carried->undo;
            held = std::get<CleanReceipt::Held>(carried->outcomes[0].result).at;
            home.planted = held.mid(home.c.home.root().size() + 1);
            home.makeOutside();
        };
        ItemSwap swap(home.base.path(swapped.item),
                      orvane::platform::joinPath(home.outside(), swapped.target));
        const MomentRace stepped = orvane::testing::raceEveryMoment(
            swap, prepare,
            [&] {
                report = cleaner.putBack(undo, scope);
                return report.restored.size() == 1;
            },
            [&](bool) { judgePutBack(home, report, undo, held, tally); });
        expectSteppedThrough(stepped, swapped.name);
        {
            LinkSwapper swapper(home.base.path(swapped.item),
                                orvane::platform::joinPath(home.outside(), swapped.target));
            for (int round = 0; round < orvane::testing::rounds(); ++round) {
                swapper.pause();
                prepare();
                swapper.resume();
                const orvane::UndoReport once = cleaner.putBack(undo, scope);
                swapper.pause();
                judgePutBack(home, once, undo, held, tally);
            }
        }
        EXPECT_EQ(tally.escapes, 0) << swapped.name;
        EXPECT_EQ(tally.untrue, 0) << swapped.name;
        EXPECT_EQ(tally.putBacksTrue, tally.putBacks) << swapped.name;
        tally.print("put back", swapped.name, stepped);
        home.planted.clear();
        home.makeOutside();
    }
}

} // namespace holdingRace
