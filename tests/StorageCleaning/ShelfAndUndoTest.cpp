/*
 * Checks the two ends of a cleaning: the shelf that keeps plans until they are taken, and the undo
 * that puts held files back. The shelf is filled, read and emptied through its coroutines, each
 * awaited in turn. The undo tests use real files in a holding folder, and a recorder receives the
 * steps that are not the storage's own. The order of steps matters throughout, because undo works
 * from the last to the first while its report keeps the order it was given.
 */
#include "StorageCleaning/PlanShelf.h"
#include "StorageCleaning/StorageUndo.h"
#include "tests/StorageCleaning/CleaningHome.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace orvane::storage;
using orvane::Change;
using orvane::UndoReport;
using orvane::UndoStep;
using orvane::storage::testing::CleaningHome;

namespace {

// The home serves only as a label here, so that a test can tell which plan it got back.
CleanPlan planNamed(const QString &home)
{
    CleanPlan plan;
    plan.id = QUuid::createUuid();
    plan.home = home;
    return plan;
}

TEST(PlanShelf, KeepsSixteenPlansAndGivesEachOutOnce)
{
    PlanShelf shelf;
    const QUuid run = QUuid::createUuid();
    // Seventeen distinct choices: the first kept is pushed out.
    for (int i = 0; i < 17; ++i)
        QCoro::waitFor(shelf.keep(planNamed(QString::number(i)), run, { QString::number(i) }));
    const auto keys = QCoro::waitFor(shelf.keys());
    // The 17 choices are "0" to "16". "0" is the oldest and has to go, which leaves "1" in first
    // place.
    ASSERT_EQ(keys.size(), PlanShelf::capacity);
    EXPECT_EQ(keys.first(), PlanShelf::key(run, { "1" }));
    EXPECT_EQ(QCoro::waitFor(shelf.take(run, { "0" })), std::nullopt);

    // Keeping the same choice again replaces the plan but keeps the key's first place.
    QCoro::waitFor(shelf.keep(planNamed("again"), run, { "1" }));
    EXPECT_EQ(QCoro::waitFor(shelf.keys()).first(), PlanShelf::key(run, { "1" }));
    EXPECT_EQ(QCoro::waitFor(shelf.take(run, { "1" }))->home, "again");

    // The choice is sorted, the run must match, and a plan is taken once.
    QCoro::waitFor(shelf.keep(planNamed("ab"), run, { "b", "a" }));
    // A request with the wrong run finds nothing and must not use the plan up either: it is still
    // there for the right run further down.
    EXPECT_EQ(QCoro::waitFor(shelf.take(QUuid::createUuid(), { "a", "b" })), std::nullopt);
    const auto before = QCoro::waitFor(shelf.keys());
    EXPECT_EQ(QCoro::waitFor(shelf.take(run, { "never" })), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(shelf.keys()), before);
    EXPECT_EQ(QCoro::waitFor(shelf.take(run, { "a", "b" }))->home, "ab");
    // The same choice in another order is the same key, so the plan taken just before is gone for
    // this request as well.
    EXPECT_EQ(QCoro::waitFor(shelf.take(run, { "b", "a" })), std::nullopt);
}

// Records each call and puts back nothing.
class RecordingUndo final : public orvane::UndoReplaying {
public:
    QCoro::Task<UndoReport> replay(QList<UndoStep> steps, orvane::Scope) override
    {
        calls << steps;
        UndoReport report;
        report.remaining = steps;
        // One message for each step, numbered by the call: the second call with a single step
        // gives "other 2" once. The numbers later show which call a message came from.
        for (qsizetype i = 0; i < steps.size(); ++i)
            report.failures << QStringLiteral("other %1").arg(calls.size());
        co_return report;
    }
    QList<QList<UndoStep>> calls;
};

class StorageUndoing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two held files in separate slots, and an empty Downloads folder for them to return to.
        c.home.file(".orvane-quon/Holding/Storage/P/S1/Downloads/A.dmg", QByteArray(10, 'a'))
            .file(".orvane-quon/Holding/Storage/P/S2/Downloads/B.dmg", QByteArray(10, 'b'))
            .folder("Downloads");
        ASSERT_TRUE(c.home.ok());
    }
    UndoStep restore(const char *name, const char *slot) const
    {
        return orvane::undo::Restore { c.storage() + "/P/" + slot + "/Downloads/" + name,
                                       c.home.path(QStringLiteral("Downloads/") + name) };
    }

    CleaningHome c;
    std::shared_ptr<RecordingUndo> others = std::make_shared<RecordingUndo>();
};

TEST_F(StorageUndoing, SplitsStepsIntoRunsAndHandsTheRestOn)
{
    auto scanner = c.scanner();
    ASSERT_TRUE(QCoro::waitFor(scanner->scan(c.home.root(), ScanDepth::rules)).hasValue());
    // There must be a kept report beforehand, or its absence at the end would not show that the
    // undo dropped it.
    ASSERT_TRUE(scanner->latest());
    const UndoStep file1 = orvane::undo::Remove { c.home.path("made-1") };
    const UndoStep file2 = orvane::undo::Remove { c.home.path("made-2") };
    // Also a Restore, but its source lies outside the storage part. The path and not the kind of
    // step decides who handles it.
    const UndoStep elsewhere
        = orvane::undo::Restore { c.holding() + "/undone/x", c.home.path("Downloads/x.dmg") };
    StorageUndo undo(c.cleaner(), scanner, others);

    const UndoReport report
        = QCoro::waitFor(undo.replay({ file1, restore("A.dmg", "S1"), elsewhere, file2 }, c.scope()));
    // Runs from the last to the first: the restore outside the storage part with file2, then A, then file1.
    ASSERT_EQ(others->calls.size(), 2);
    EXPECT_EQ(others->calls[0], (QList<UndoStep> { elsewhere, file2 }));
    EXPECT_EQ(others->calls[1], QList<UndoStep> { file1 });
    ASSERT_EQ(report.restored.size(), 1);
    EXPECT_EQ(report.restored.first().path, c.home.path("Downloads/A.dmg"));
    // The calls went from last to first, yet what remains is listed in the order given. The
    // failures match it: "other 2" belongs to file1, and the two "other 1" to elsewhere and file2.
    EXPECT_EQ(report.remaining, (QList<UndoStep> { file1, elsewhere, file2 }));
    EXPECT_EQ(report.failures, (QStringList { "other 2", "other 1", "other 1" }));
    EXPECT_EQ(scanner->changes(), 1);
    EXPECT_FALSE(scanner->latest());

    // Nothing of the storage put back: the scanner is not told.
    const UndoReport again = QCoro::waitFor(undo.replay({ restore("A.dmg", "S1") }, c.scope()));
    EXPECT_TRUE(again.restored.isEmpty());
    EXPECT_EQ(scanner->changes(), 1);
    EXPECT_TRUE(QCoro::waitFor(undo.replay({}, c.scope())) == UndoReport());
}

TEST_F(StorageUndoing, CancelledBeforeAStorageRunPutsNothingBack)
{
    const QStringList before = c.tree();
    const orvane::CancellationFlag cancel;
    cancel.cancel();
    // A null scanner is accepted here: nothing is put back, so there is no change to note.
    StorageUndo undo(c.cleaner(), nullptr, others, cancel);
    const UndoStep file = orvane::undo::Remove { c.home.path("made") };
    const QList<UndoStep> steps { restore("A.dmg", "S1"), restore("B.dmg", "S2"), file };
    const UndoReport report = QCoro::waitFor(undo.replay(steps, c.scope()));
    // Cancelling stops only the storage run. The other step is still handed on, and its answer is
    // reported next to the cancelled ones.
    EXPECT_EQ(others->calls, QList<QList<UndoStep>> { QList<UndoStep> { file } });
    EXPECT_TRUE(report.restored.isEmpty());
    EXPECT_EQ(report.remaining, steps);
    const QString cancelled = "Undo was canceled before it started. Nothing was put back.";
    // Each step of the cancelled run gets a message of its own, so failures and remaining steps
    // stay equal in number.
    EXPECT_EQ(report.failures, (QStringList { cancelled, cancelled, "other 1" }));
    EXPECT_EQ(c.tree(), before);
}

} // namespace
