/*
 * Drives a RunModel with a scripted engine and a clock moved by hand, so events fold when a test
 * lets them. A test asks, keeps the returned run id, sends numbered events for it, lets the
 * waiting tasks settle and moves the clock past the batch window before it reads the model.
 * Flushing, stopping and a run's end fold earlier than that, and several tests depend on the
 * difference. The last test puts a replay of recorded runs in the engine's place. The model also
 * writes its working state to a shared activity object that does not belong to any one test.
 */
#include "OrvaneMachineUI/Runs/RunModel.h"

#include "OrvaneDesign/Chrome/Chrome.h"
#include "OrvaneQuonLive/Replay/ReplayEngine.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneMachineUI/RunTestEngine.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::machineui;
using namespace orvane::live;
using namespace std::chrono_literals;

namespace {

using RunModelEngine = test::RunTestEngine;

// The empty fourth argument is the set of restorable change ids. A receipt made here can therefore
// be put back only when undoable is true.
Receipt runModelReceipt(Outcome outcome, QList<Change> changes = {}, bool undoable = false,
                        std::optional<TurnContext> context = std::nullopt)
{
    return test::runTestReceipt(outcome, std::move(changes), undoable, {}, std::move(context));
}

// The number goes into both the change and its path, so 1 and 2 give two distinct changes,
// /home/ada/file1 and /home/ada/file2.
Change runModelChange(int n)
{
    return test::runTestChange(n, Change::Kind::trashed, QStringLiteral("/home/ada/file%1").arg(n));
}

// A read error is reported here and then turned into an empty list, because gtest's ASSERT macros
// cannot be used in a function that returns a value. Callers must check the size before they take
// the first run.
QList<RecordedRun> runModelRecorded(const char *name)
{
    const auto runs = readRecordedRunFile(QStringLiteral(ORVANE_RUN_FIXTURES "/") + QString::fromUtf8(name));
    EXPECT_TRUE(runs) << name << ": " << qPrintable(runs ? QString() : runs.error());
    return runs.valueOr(QList<RecordedRun>());
}

// Lets the tasks that the test's model and clock ended finish, once they are gone.
class RunModelTest : public ::testing::Test {
protected:
    void TearDown() override { test::runTestSettle(); }
};

} // namespace

TEST_F(RunModelTest, AskRefusesInOrderAndStartsRuns)
{
    ManualClock clock;
    RunModelEngine engine;
    RunModel model(engine, clock);
    EXPECT_EQ(model.ask(QStringLiteral(" \n \t")), std::nullopt);
    // Holding refuses good words even while nothing runs. It is lifted again below so that the
    // next ask can succeed.
    model.setHeld(true);
    EXPECT_EQ(model.ask(QStringLiteral("hello")), std::nullopt);
    model.setHeld(false);
    // Both refusals happen inside the model: the engine was never called, and neither the working
    // state nor the activity moved.
    EXPECT_TRUE(engine.started.isEmpty());
    EXPECT_FALSE(model.isWorking());
    EXPECT_EQ(model.activity(), design::OrbActivity::idle);

    // The spaces and the line break around the words are there to be trimmed: the engine must
    // receive just "tidy up".
    const std::optional<QUuid> first
        = model.ask(QStringLiteral("  tidy up \n"), {}, std::nullopt, true, QStringLiteral("Home"));
    ASSERT_TRUE(first);
    EXPECT_EQ(engine.started.last().request, "tidy up");
    EXPECT_EQ(engine.started.last().context, std::nullopt);
    // The engine was given "tidy up" but the model shows the prefixed text, so what it shows comes
    // from the run that the engine handed back, not from the caller's words.
    EXPECT_EQ(model.current()->request, "as taken: tidy up");
    EXPECT_EQ(model.current()->page, "Home");
    EXPECT_TRUE(model.isWorking());
    EXPECT_TRUE(design::OrvaneActivity::shared().isWorking());
    EXPECT_EQ(model.ask(QStringLiteral("more")), std::nullopt); // still working

    // The receipt arrived but is not folded yet: still refused.
    TurnContext context;
    context.request = QStringLiteral("tidy up");
    context.followUp = FollowUp {};
    engine.send(*first, 0,
                engineEvent::RunFinished { runModelReceipt(Outcome::completed, {}, false, context) });
    test::runTestSettle();
    EXPECT_EQ(model.ask(QStringLiteral("more")), std::nullopt);
    // The settle above let the intake take the event and begin its wait. Advancing wakes that
    // wait, and the settle after it lets the woken task do the folding, so both steps are needed.
    clock.advance(RunModel::batchWindow);
    test::runTestSettle();
    EXPECT_FALSE(model.isWorking());
    EXPECT_FALSE(design::OrvaneActivity::shared().isWorking());
    EXPECT_EQ(model.followUpContext(), context);

    // A follow-up carries the receipt's context; with duplicates or an attached text it carries none.
    const std::optional<QUuid> second = model.ask(QStringLiteral("and the rest"), {}, std::nullopt, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(engine.started.last().context, context);
    // The thread lists the oldest run first, while runs() further down has the newest first.
    EXPECT_EQ(model.thread(), (QList<QUuid> { *first, *second }));
    engine.send(*second, 0,
                engineEvent::RunFinished { runModelReceipt(Outcome::completed, {}, false, context) });
    test::runTestFold(clock);
    // The second receipt carried a context too, so the empty context checked next is due to the
    // duplicates and not to the lack of one.
    ASSERT_TRUE(model.ask(QStringLiteral("dupes"), { DuplicateGroup { QStringLiteral("f"), 1, {} } }));
    EXPECT_EQ(engine.started.last().context, std::nullopt);
    EXPECT_EQ(model.current()->duplicates.size(), 1);
    // An end is acted on after a settle alone, with the clock left where it is; it does not wait
    // for the batch window.
    engine.end(*model.currentID());
    test::runTestSettle();
    EXPECT_TRUE(model.current()->endedWithoutReceipt);
    EXPECT_EQ(model.followUpContext(), std::nullopt); // the last run ended without a receipt
    ASSERT_TRUE(
        model.ask(QStringLiteral("with text"), {}, AttachedText { QStringLiteral("quoted"), std::nullopt }));
    EXPECT_EQ(engine.started.last().attached->text, "quoted");
    EXPECT_EQ(engine.started.last().context, std::nullopt);
    // The four runs are the first, its follow-up, the one with duplicates and the one with an
    // attached text. The refused asks left none behind.
    EXPECT_EQ(model.count(), 4);
    EXPECT_EQ(model.runs().first().id, *model.currentID());

    // Files without words ask nothing.
    engine.end(*model.currentID());
    test::runTestSettle();
    EXPECT_EQ(model.askWithFiles(QStringLiteral("  "), { QUrl::fromLocalFile(QStringLiteral("/tmp/a")) }),
              std::nullopt);
}

TEST_F(RunModelTest, FollowingStoppingAnsweringAndConversations)
{
    ManualClock clock;
    RunModelEngine engine;
    RunModel model(engine, clock);
    orvane::Run routine = engine.make(QStringLiteral("daily tidy"), std::nullopt, std::nullopt);
    // The id is copied before the run is moved into the model, because routine must not be read
    // after that.
    const QUuid routineID = routine.id;
    model.followRoutineRun(std::move(routine), QStringLiteral("Tidy"));
    EXPECT_EQ(model.current()->routine, "Tidy");
    EXPECT_TRUE(model.isWorking());
    // A run already held is not adopted twice.
    orvane::Run again = engine.make(QStringLiteral("x"), std::nullopt, std::nullopt);
    // Giving the second run the first one's id is what makes it a run already held, although its
    // request and the way it arrives differ.
    again.id = routineID;
    model.followShortcutRun(std::move(again), QStringLiteral("Shortcut"));
    EXPECT_EQ(model.count(), 1);

    // newConversation refuses while the run works.
    model.newConversation();
    EXPECT_EQ(model.thread(), QList<QUuid> { routineID });

    // Answering: only a waiting question, and only once.
    ApprovalRequest ask;
    ask.id = QUuid::createUuid();
    engine.send(routineID, 0, engineEvent::ApprovalRequested { ask });
    test::runTestFold(clock);
    EXPECT_TRUE(model.isAsking());
    EXPECT_EQ(model.activity(), design::OrbActivity::waiting);
    // No question has this id, so the engine must hear nothing and the real question stays open.
    model.answer(QUuid::createUuid(), true);
    EXPECT_TRUE(engine.answers.isEmpty());
    // The two answers follow each other with no settle between them. The first already takes the
    // question out of waiting, so the second finds nothing to answer and the engine gets only the
    // no.
    model.answer(ask.id, false);
    model.answer(ask.id, true);
    test::runTestSettle();
    EXPECT_EQ(engine.answers, (QList<std::pair<QUuid, bool>> { { ask.id, false } }));
    // The engine has not sent ApprovalResolved. The model's own record of the answer is enough to
    // end the asking.
    EXPECT_FALSE(model.isAsking());

    model.stop();
    test::runTestSettle();
    EXPECT_TRUE(model.current()->isStopping);
    EXPECT_EQ(engine.stops, QList<QUuid> { routineID });
    // This is settled but the clock is not advanced, so the receipt still waits in the batch when
    // stop is called again.
    engine.send(routineID, 1, engineEvent::RunFinished { runModelReceipt(Outcome::cancelled) });
    test::runTestSettle();
    model.stop(); // flushes first, finds the run ended, asks nothing more
    EXPECT_EQ(engine.stops.size(), 1);
    EXPECT_FALSE(model.current()->isStopping);

    // A new conversation keeps the runs; revealing brings one back at its place by age.
    const std::optional<QUuid> later = model.ask(QStringLiteral("later"));
    ASSERT_TRUE(later);
    engine.send(*later, 0, engineEvent::RunFinished { runModelReceipt(Outcome::answered) });
    test::runTestFold(clock);
    model.newConversation();
    EXPECT_TRUE(model.thread().isEmpty());
    EXPECT_EQ(model.currentID(), std::nullopt);
    EXPECT_EQ(model.count(), 2);
    model.reveal(routineID);
    EXPECT_EQ(model.thread(), QList<QUuid> { routineID });
    EXPECT_EQ(model.revealed(), (RunModel::Reveal { routineID, 1 }));
    // Revealing puts a run back into the thread but does not make it the current one.
    EXPECT_EQ(model.currentID(), std::nullopt);
    const std::optional<QUuid> newest = model.ask(QStringLiteral("newest"));
    // The thread holds the routine and the newest run at this point. The revealed run was asked
    // between them, so it goes in the middle instead of at the end.
    model.reveal(*later);
    EXPECT_EQ(model.thread(), (QList<QUuid> { routineID, *later, *newest }));
    EXPECT_EQ(model.currentID(), newest);
    // The run is already in the thread, yet the serial still rises, so a repeated reveal can be
    // noticed: 1 for the routine, 2 and 3 for this run. An unknown id leaves it at 3.
    model.reveal(*later);
    EXPECT_EQ(model.revealed()->serial, 3);
    model.reveal(QUuid::createUuid());
    EXPECT_EQ(model.revealed()->serial, 3);
    EXPECT_EQ(model.threadRuns().size(), 3);

    // Files for the request field.
    QSignalSpy attached(&model, &RunModel::attachRequestsChanged);
    model.attach({});
    EXPECT_EQ(attached.count(), 0);
    // One call raises both counters, for the files and for the focus. The files then wait until
    // they are taken, and taking them empties the list.
    model.attach({ QUrl::fromLocalFile(QStringLiteral("/tmp/x")) });
    EXPECT_EQ(model.attachRequests(), 1);
    EXPECT_EQ(model.askFocusRequests(), 1);
    EXPECT_EQ(model.takeWaitingAttachments().size(), 1);
    EXPECT_TRUE(model.takeWaitingAttachments().isEmpty());
}

TEST_F(RunModelTest, RecomputeTellsOnlyRealChanges)
{
    ManualClock clock;
    RunModelEngine engine;
    RunModel model(engine, clock);
    const std::optional<QUuid> id = model.ask(QStringLiteral("x"));
    // The spies are made after the ask, so the changes it caused are not counted and the sum below
    // starts from zero.
    QSignalSpy working(&model, &RunModel::isWorkingChanged);
    QSignalSpy asking(&model, &RunModel::isAskingChanged);
    QSignalSpy count(&model, &RunModel::countChanged);
    QSignalSpy activity(&model, &RunModel::activityChanged);
    QSignalSpy shared(&design::OrvaneActivity::shared(), &design::OrvaneActivity::isWorkingChanged);
    model.recompute();
    EXPECT_EQ(working.count() + asking.count() + count.count() + activity.count() + shared.count(), 0);
    // Switches the shared activity off behind the model's back. The next recompute must write it
    // again even though the model's own value is unchanged, and must do so without a signal of its
    // own.
    design::OrvaneActivity::shared().setWorking(false);
    model.recompute();
    EXPECT_TRUE(design::OrvaneActivity::shared().isWorking());
    EXPECT_EQ(working.count(), 0);
    // Ends the run so that this test does not leave the shared activity working.
    engine.end(*id);
    test::runTestSettle();
}

TEST_F(RunModelTest, IntakeBatchesOnTheClock)
{
    ManualClock clock;
    RunModelEngine engine;
    RunModel model(engine, clock);
    QList<int> told;
    // Keeps the number of every event told, in order, so an event delivered on two streams shows
    // up twice here.
    model.onEvent = [&](const EngineEvent &event) { told.append(event.seq); };
    const QUuid id = *model.ask(QStringLiteral("x"));
    test::runTestSettle();

    engine.send(id, 0, engineEvent::AnswerDelta { QStringLiteral("a") });
    test::runTestSettle();
    // The window runs from the first event and the second does not restart it. With "a" at 0 ms
    // and "b" at 5 ms, nothing is folded at 15 ms and both are at 16 ms.
    clock.advance(5ms);
    engine.send(id, 1, engineEvent::AnswerDelta { QStringLiteral("b") });
    test::runTestSettle();
    clock.advance(10ms);
    test::runTestSettle();
    EXPECT_EQ(model.current()->answer, ""); // 15 ms after the first: not yet
    clock.advance(1ms);
    test::runTestSettle();
    EXPECT_EQ(model.current()->answer, "ab");
    // Each event came on both streams: folded once, told twice.
    EXPECT_EQ(told, (QList<int> { 0, 0, 1, 1 }));

    // A flush in the middle of a wait folds at once; the cancelled wait finds nothing more to fold.
    told.clear();
    // The two flags choose the streams. With one of them off the event arrives once, so told holds
    // a single 2 where the events above appeared in pairs.
    engine.send(id, 2, engineEvent::AnswerDelta { QStringLiteral("c") }, false, true);
    test::runTestSettle();
    // One sleeper proves that the intake is in the middle of its wait, which is the case that
    // flush has to cut short.
    EXPECT_EQ(clock.sleeperCount(), 1);
    model.flush();
    test::runTestSettle();
    EXPECT_EQ(model.current()->answer, "abc");
    EXPECT_EQ(told, QList<int> { 2 });
    // After a flush the next event starts a wait of its own: a settle alone leaves the answer at
    // "abc".
    engine.send(id, 3, engineEvent::AnswerDelta { QStringLiteral("d") }, false, true);
    test::runTestSettle();
    EXPECT_EQ(model.current()->answer, "abc");
    test::runTestFold(clock);
    EXPECT_EQ(told, (QList<int> { 2, 3 }));
    EXPECT_EQ(model.current()->answer, "abcd");

    // An unknown run's event is told but folded nowhere.
    const QList<RunState> before = model.runs();
    told.clear();
    // The engine makes this run but the model never asked for it or followed it, so its id is
    // unknown there.
    const QUuid stranger = engine.make(QStringLiteral("other"), std::nullopt, std::nullopt).id;
    engine.send(stranger, 0, engineEvent::AnswerDelta { QStringLiteral("z") }, false, true);
    test::runTestFold(clock);
    EXPECT_EQ(told, QList<int> { 0 });
    EXPECT_EQ(model.runs(), before);

    // The run's end right after its receipt keeps the receipt.
    engine.send(id, 4, engineEvent::RunFinished { runModelReceipt(Outcome::answered) });
    // The end arrives while the receipt still waits in the batch. The waiting events must be
    // folded before the run is marked as ended, or it would count as ended without a receipt.
    engine.end(id);
    test::runTestSettle();
    EXPECT_TRUE(model.current()->receipt);
    EXPECT_FALSE(model.current()->endedWithoutReceipt);
    EXPECT_FALSE(model.isWorking());
}

TEST_F(RunModelTest, PicturesArePreloadedBeforeAResultCard)
{
    ManualClock clock;
    RunModelEngine engine;
    RunModel model(engine, clock);
    QList<QString> order;
    std::optional<QCoro::Task<bool>> never;
    // Sleeps 100 ms on the test's clock in place of a slow picture. Until that time has passed the
    // card may be neither told nor folded.
    model.setPicturePreloader([&](const RichResult &result) -> QCoro::Task<> {
        order.append(QStringLiteral("preload ") + result.kindName());
        co_await clock.sleep(100ms);
        order.append(QStringLiteral("preloaded"));
    });
    model.onEvent = [&](const EngineEvent &event) { order.append(QStringLiteral("told %1").arg(event.seq)); };
    const QUuid id = *model.ask(QStringLiteral("x"));
    engine.send(id, 0, engineEvent::ResultCard { 1, RichResult::files({}) }, true, false);
    // This takes the intake past the batch window and into the preloader, where it now sleeps; the
    // order list shows that the preload has begun and nothing more.
    test::runTestFold(clock);
    EXPECT_EQ(order, QStringList { "preload files" });
    EXPECT_TRUE(model.current()->shown.isEmpty());
    clock.advance(100ms);
    test::runTestFold(clock);
    EXPECT_EQ(order, (QStringList { "preload files", "preloaded", "told 0" }));
    EXPECT_EQ(model.current()->shown.size(), 1);
    engine.end(id);
    test::runTestSettle();
}

TEST_F(RunModelTest, PuttingBack)
{
    const Change a = runModelChange(1);
    const Change b = runModelChange(2);
    ManualClock clock;
    RunModelEngine engine;
    RunModel model(engine, clock);
    QList<QList<Change>> putBack;
    QList<QList<Change>> filesBack;
    // The two callbacks differ on an empty success: onPutBack is then called with an empty list,
    // while onFilesBack is not called at all.
    model.onPutBack = [&](QUuid, const QList<Change> &changes) { putBack.append(changes); };
    model.onFilesBack = [&](const QList<Change> &changes) { filesBack.append(changes); };

    const QUuid open = *model.ask(QStringLiteral("x"));
    // This run has no receipt yet, and the next attempt has one that allows no putting back. Both
    // are turned away before the engine is called.
    QCoro::waitFor(model.putBack(open)); // no receipt
    engine.send(open, 0, engineEvent::RunFinished { runModelReceipt(Outcome::completed, { a, b }) });
    test::runTestFold(clock);
    QCoro::waitFor(model.putBack(open)); // neither undoable nor restorable
    EXPECT_TRUE(engine.putBacks.isEmpty());
    engine.end(open);
    test::runTestSettle();

    const QUuid id = *model.ask(QStringLiteral("y"));
    engine.send(id, 0, engineEvent::RunFinished { runModelReceipt(Outcome::completed, { a, b }, true) });
    engine.end(id);
    test::runTestSettle();

    // Sets the engine's answer to the next put back: a was restored, b was not, and the sentence
    // says why.
    engine.nextPutBack
        = unexpected(UndoError { UndoError::Reason::incomplete, { a }, { QStringLiteral("b is gone.") } });
    QCoro::waitFor(model.putBack(id));
    EXPECT_TRUE(model.run(id)->undo.is<RunState::UndoState::PartlyRestored>());
    EXPECT_EQ(putBack, QList<QList<Change>> { { a } });
    EXPECT_EQ(filesBack, QList<QList<Change>> { { a } });

    // A retry that fails keeps what was restored, and tells nobody.
    engine.nextPutBack = unexpected(UndoError { UndoError::Reason::noRecord, {}, {} });
    QCoro::waitFor(model.putBack(id));
    const auto *part = std::get_if<RunState::UndoState::PartlyRestored>(&model.run(id)->undo.value);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->changes, QList<Change> { a });
    // The sentence is that of the newest failure, while the list of restored changes still comes
    // from the attempt before.
    EXPECT_EQ(part->sentence, UndoError { UndoError::Reason::noRecord }.errorDescription());
    EXPECT_EQ(putBack.size(), 1);

    // The retry returns only b. The state joins it to the a restored earlier, giving { a, b }, but
    // onFilesBack hears just the newly restored b.
    engine.nextPutBack = QList<Change> { b };
    QCoro::waitFor(model.putBack(id));
    EXPECT_EQ(model.run(id)->undo.value,
              RunState::UndoState::Value(RunState::UndoState::Restored { { a, b } }));
    EXPECT_EQ(filesBack.last(), QList<Change> { b });
    // Fully restored: refused.
    QCoro::waitFor(model.putBack(id));
    // The engine was called for the partial result, the failed retry and the successful one. The
    // fourth request stopped in the model.
    EXPECT_EQ(engine.putBacks.size(), 3);

    // An empty success: nothing to put back; told with the empty list, no files back.
    const QUuid empty = *model.ask(QStringLiteral("z"));
    engine.send(empty, 0, engineEvent::RunFinished { runModelReceipt(Outcome::completed, { a }, true) });
    engine.end(empty);
    test::runTestSettle();
    engine.nextPutBack = QList<Change>();
    const qsizetype files = filesBack.size();
    QCoro::waitFor(model.putBack(empty));
    EXPECT_TRUE(model.run(empty)->undo.is<RunState::UndoState::NothingToPutBack>());
    EXPECT_EQ(putBack.last(), QList<Change>());
    EXPECT_EQ(filesBack.size(), files);
}

TEST_F(RunModelTest, RecordedRunsEndToEnd)
{
    using U = RunState::UndoState;
    // In a row, a step count of 0 means that the count is not checked, and a null afterPutBack
    // means that no put back is tried. The outcome is not compared where withoutReceipt is true.
    const struct {
        const char *file;
        Outcome outcome;
        bool withoutReceipt;
        qsizetype steps;
        std::function<bool(const U &)> afterPutBack;
    } rows[] = {
        { "files-found.jsonl", Outcome::answered, false, 1, nullptr },
        { "removal.jsonl", Outcome::completed, false, 2, [](const U &u) { return u.is<U::Restored>(); } },
        { "settings-put-back.jsonl", Outcome::completed, false, 2,
          [](const U &u) { return u.is<U::Restored>(); } },
        { "balance.jsonl", Outcome::completed, false, 2, nullptr },
        { "web-answer.jsonl", Outcome::answered, false, 2, nullptr },
        { "failed.jsonl", Outcome::failed, false, 0, nullptr },
        { "without-receipt.jsonl", Outcome::answered, true, 1, nullptr },
        { "put-back-part.jsonl", Outcome::completed, false, 3,
          [](const U &u) { return u.is<U::PartlyRestored>(); } },
        { "long-answer.jsonl", Outcome::answered, false, 0, nullptr },
    };
    for (const auto &row : rows) {
        ManualClock clock;
        const QList<RecordedRun> recorded = runModelRecorded(row.file);
        ASSERT_EQ(recorded.size(), 1) << row.file;
        ReplayEngine engine(recorded, { false, std::nullopt, true }, clock);
        RunModel model(engine, clock);
        const std::optional<QUuid> id = model.ask(QStringLiteral("anything"));
        ASSERT_TRUE(id) << row.file;
        // Each turn folds what the replay has sent and says yes to a waiting question. The limit
        // of 20 makes a run that does not end fail the checks below instead of looping for ever.
        for (int turn = 0; turn < 20 && model.isWorking(); ++turn) {
            test::runTestFold(clock);
            if (const RunState::Question *question = model.current()->waitingQuestion())
                model.answer(question->request.id, true);
        }
        const RunState &run = *model.run(*id);
        EXPECT_EQ(run.endedWithoutReceipt, row.withoutReceipt) << row.file;
        if (!row.withoutReceipt) {
            ASSERT_TRUE(run.receipt) << row.file;
            EXPECT_EQ(run.receipt->outcome, row.outcome) << row.file;
            // The last folded number equals the last recorded one, so the replay was folded
            // through to its end.
            EXPECT_EQ(run.lastSeq, recorded.first().events.last().seq) << row.file;
        }
        if (row.steps > 0) {
            EXPECT_EQ(run.steps.size(), row.steps) << row.file;
        }
        // With a receipt no step may still be running. Without one no step may count as done.
        for (const RunState::Step &step : run.steps)
            EXPECT_NE(step.state, row.withoutReceipt ? StepState::done : StepState::running) << row.file;
        if (row.afterPutBack) {
            QCoro::waitFor(model.putBack(*id));
            EXPECT_TRUE(row.afterPutBack(model.run(*id)->undo)) << row.file;
        }
    }
}
