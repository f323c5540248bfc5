/*
 * Folds hand-written engine events into a RunState, with no engine, model or clock, and checks
 * what the state then says about the run. Events enter through apply, and the helpers number them
 * from 0; a number not above the last one is ignored, so events added after a folded list must
 * carry on from it, though gaps are allowed. Answers, stopping and the results of a put back are
 * mostly set by direct calls between events. The last test builds finished runs in the same way
 * and asks RemovalUndo which title, if any, it gives them.
 */
#include "OrvaneMachineUI/Runs/RunState.h"

#include "OrvaneMachineUI/Runs/RemovalUndo.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::machineui;
using namespace orvane::engineEvent;

namespace {

// States and events share this id unless a test passes another, because an event of a different
// run is ignored.
const QUuid runStateRun = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000a1}"));

// The time follows from the number: event 9 happens nine seconds after the start of the fresh
// state. A test can therefore get the time of any event by making another one with the same
// number.
EngineEvent runStateEvent(int seq, EngineEvent::Kind kind, QUuid run = runStateRun)
{
    return EngineEvent { run, seq, QDateTime::fromSecsSinceEpoch(1700000000 + seq, Qt::UTC), Lane::binder,
                         std::move(kind) };
}

RunState runStateFresh()
{
    return RunState(runStateRun, QStringLiteral("tidy my desktop"),
                    QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
}

// Folds the kinds in order, numbered from 0.
RunState runStateFolded(const QList<EngineEvent::Kind> &kinds)
{
    // After n kinds the last number is n - 1, so the next event a test applies needs at least n to
    // count. Five kinds use 0 to 4, and the next one is 5.
    RunState state = runStateFresh();
    int seq = 0;
    for (const EngineEvent::Kind &kind : kinds)
        state.apply(runStateEvent(seq++, kind));
    return state;
}

// The tier is read unless given, which matters where a planned write hides results. The domain is
// always "files", so a step that did not come from a plan can be told by its empty domain.
PlanStep runStatePlanned(int index, const char *tool, RiskTier tier = RiskTier::read)
{
    return PlanStep { index, QString::fromLatin1(tool), QStringLiteral("files"),
                      QStringLiteral("Step ") + QString::number(index), tier };
}

// The number is padded to eleven digits behind the b, so 1 ends in b00000000001. The same number
// gives the same id each time, and a test can build the id again instead of keeping the request.
ApprovalRequest runStateAsk(int n, std::optional<int> step = std::nullopt)
{
    ApprovalRequest ask;
    ask.id
        = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-b%1}").arg(n, 11, 10, QLatin1Char('0')));
    ask.title = QStringLiteral("May I?");
    ask.step = step;
    return ask;
}

// Writes the steps as "1:done 2:skipped", so that one comparison checks their order, their numbers
// and their states together.
QString runStateStates(const RunState &state)
{
    QStringList states;
    for (const RunState::Step &step : state.steps)
        states.append(QString::number(step.index) + u':' + toString(step.state));
    return states.join(u' ');
}

} // namespace

TEST(RunState, AFreshStateHasNothingYet)
{
    const RunState state = runStateFresh();
    EXPECT_EQ(state.phase, Phase::intake);
    // Starting at -1 lets event 0 count as new.
    EXPECT_EQ(state.lastSeq, -1);
    EXPECT_TRUE(state.undo.is<RunState::UndoState::NotAsked>());
    EXPECT_FALSE(state.hasEnded());
    EXPECT_EQ(state.moment(), RunState::Moment::understanding);
    // The orb is still idle although the moment is already understanding; the two are not the same
    // reading of the state.
    EXPECT_EQ(state.orbActivity(), design::OrbActivity::idle);
}

TEST(RunState, EachKindFoldsIntoItsField)
{
    LedgerEntry entry;
    entry.id = QUuid::createUuid();
    entry.host = QStringLiteral("example.org");
    const QList<Chip> chips { Chip { QStringLiteral("Looking for"), QStringLiteral("invoices") } };
    // Each kind is folded alone into a fresh state, and holds looks at the field it should reach.
    // The predicates are std::function because some of them capture the chips or the ledger entry,
    // which a plain function pointer could not do.
    const struct {
        const char *name;
        EngineEvent::Kind kind;
        std::function<bool(const RunState &)> holds;
    } rows[] = {
        { "runStarted", RunStarted { QStringLiteral("x") },
          [](const RunState &s) { return s.phase == Phase::intake; } },
        { "phaseEntered", PhaseEntered { Phase::verify },
          [](const RunState &s) { return s.phase == Phase::verify; } },
        { "decided", Decided { DecisionRecord { QStringLiteral("intent"), QStringLiteral("chat") } },
          [](const RunState &s) { return s.decisions.size() == 1 && s.decisions[0].answer == u"chat"; } },
        { "understood", Understood { chips }, [&](const RunState &s) { return s.chips == chips; } },
        { "discovered", Discovered { 4, { QStringLiteral("a") } },
          [](const RunState &s) { return s.discovery && s.discovery->count == 4; } },
        { "modelCallStarted", ModelCallStarted { QStringLiteral("plan"), 10 },
          [](const RunState &s) { return s.modelCalls == 1; } },
        { "planProposed", PlanProposed { QStringLiteral("Do it."), { runStatePlanned(0, "find_files") } },
          [](const RunState &s) {
              return s.approach == u"Do it." && s.steps.size() == 1 && s.steps[0].state == StepState::pending;
          } },
        { "doorRefused", DoorRefused { QStringLiteral("rule"), QStringLiteral("No.") },
          [](const RunState &s) {
              return s.refusals == QList { RunState::Refusal { "rule", "No." } };
          } },
        { "repairApplied", RepairApplied { QStringLiteral("Fixed a path") },
          [](const RunState &s) { return s.repairs == QStringList { "Fixed a path" }; } },
        { "verified", Verified { QStringLiteral("Is there"), false },
          [](const RunState &s) {
              return s.checks == QList { RunState::Check { "Is there", false } };
          } },
        { "egress", Egress { entry }, [&](const RunState &s) { return s.egress == QList { entry }; } },
        { "answerDelta", AnswerDelta { QStringLiteral("Hi") },
          [](const RunState &s) { return s.answer == u"Hi"; } },
        { "richResult", ResultCard { 2, RichResult::files({}) },
          [](const RunState &s) { return s.shown.size() == 1 && s.shown[0].step == 2; } },
        { "runFinished", RunFinished { test::runTestReceipt(Outcome::answered) },
          [](const RunState &s) { return s.receipt && s.phase == Phase::done && s.finishedAt; } },
        { "undone", Undone { { test::runTestChange(1, Change::Kind::moved, "/a") } },
          [](const RunState &s) { return s.undo.is<RunState::UndoState::Restored>(); } },
    };
    for (const auto &row : rows) {
        RunState state = runStateFresh();
        state.apply(runStateEvent(0, row.kind));
        EXPECT_TRUE(row.holds(state)) << row.name;
        // The number must move for every kind. For runStarted, whose phase is the same as in a
        // fresh state, this is what shows that the event was taken.
        EXPECT_EQ(state.lastSeq, 0) << row.name;
    }

    // A finished model call changes nothing but the sequence number and the stage.
    RunState before = runStateFolded({ ModelCallStarted { QStringLiteral("plan"), 10 } });
    RunState after = before;
    after.apply(runStateEvent(1, ModelCallFinished { QStringLiteral("plan"), 10, 200 }));
    EXPECT_EQ(after.lastSeq, 1);
    // The two fields that may differ are set back by hand, so the comparison of whole states
    // proves that nothing else changed.
    after.lastSeq = before.lastSeq;
    after.stage = before.stage;
    EXPECT_EQ(after, before);
}

TEST(RunState, SequenceNumbersDecideWhatIsNew)
{
    RunState state = runStateFresh();
    state.apply(runStateEvent(0, AnswerDelta { QStringLiteral("a") }));
    const StageState stage = state.stage;
    // The phase would become act if this were folded, so the unchanged phase and stage show that
    // the whole event was dropped.
    state.apply(runStateEvent(0, PhaseEntered { Phase::act })); // the same number again: ignored, stage too
    EXPECT_EQ(state.phase, Phase::intake);
    EXPECT_EQ(state.stage, stage);
    // Jumping from 0 to 3 is allowed. Once 3 is folded, number 2 is late and is dropped for good,
    // and number 4 is dropped because it belongs to another run, so the answer is "ab" and the
    // last number stays 3.
    state.apply(runStateEvent(3, AnswerDelta { QStringLiteral("b") }));
    state.apply(runStateEvent(2, AnswerDelta { QStringLiteral("late") }));
    state.apply(runStateEvent(4, AnswerDelta { QStringLiteral("other") }, QUuid::createUuid()));
    EXPECT_EQ(state.answer, "ab");
    EXPECT_EQ(state.lastSeq, 3);
}

// Merging walks the old and the new plan from the start and keeps a step while it is done or
// skipped and its tool is the same. The first step that does not qualify ends the prefix, and from
// there on the steps are taken fresh from the new plan, even those that had finished.
TEST(RunState, RevisedPlansKeepOnlyAFinishedPrefixOfTheSameTools)
{
    const QList<PlanStep> plan { runStatePlanned(1, "find_files"), runStatePlanned(2, "move_files"),
                                 runStatePlanned(3, "make_folder") };
    // Step 1 running, step 2 done: step 1 is fresh, and so everything after it.
    RunState state = runStateFolded(
        { PlanProposed { QString(), plan },
          StepStarted { 2, QStringLiteral("move_files"), QStringLiteral("s"), RiskTier::read },
          StepFinished { 2, true, QStringLiteral("d"), {}, 5 },
          StepStarted { 1, QStringLiteral("find_files"), QStringLiteral("s"), RiskTier::read } });
    state.apply(runStateEvent(4, PlanRevised { plan, QStringLiteral("again") }));
    EXPECT_EQ(runStateStates(state), "1:pending 2:pending 3:pending");
    // The reason given with a revised plan is kept apart from the steps, in a list of its own.
    EXPECT_EQ(state.revisions, QStringList { "again" });

    // Steps 1 and 2 finished, step 3's tool changed.
    RunState kept = runStateFolded(
        { PlanProposed { QString(), plan },
          StepStarted { 1, QStringLiteral("find_files"), QStringLiteral("Finding"), RiskTier::read },
          StepFinished { 1, true, QStringLiteral("d1"), {}, 5 },
          StepSkipped { 2, QStringLiteral("Not needed") },
          StepStarted { 3, QStringLiteral("make_folder"), QStringLiteral("s"), RiskTier::read } });
    // The revised plan differs from the old one in the tool of step 3 and in an added step 4.
    // Steps 1 and 2 stay as they ended, and step 3 goes back from running to pending with its new
    // tool.
    QList<PlanStep> revised = plan;
    revised[2].tool = QStringLiteral("copy_files");
    revised.append(runStatePlanned(4, "read_file"));
    // A copy is taken because apply replaces the steps, and the kept ones are compared with how
    // they were before.
    const QList<RunState::Step> old = kept.steps;
    kept.apply(runStateEvent(5, PlanRevised { revised, QStringLiteral("another tool") }));
    EXPECT_EQ(runStateStates(kept), "1:done 2:skipped 3:pending 4:pending");
    EXPECT_EQ(kept.steps[0], old[0]);
    // The summary came with StepStarted and is not part of a plan, so finding it here shows that
    // the old step was kept and not rebuilt.
    EXPECT_EQ(kept.steps[0].summary, "Finding");
    EXPECT_EQ(kept.steps[2].tool, "copy_files");
    // An empty new plan keeps nothing, not even the finished steps.
    EXPECT_TRUE(RunState::mergePlan(old, {}).isEmpty());
}

TEST(RunState, StepsStartProgressAndFinish)
{
    RunState state = runStateFolded(
        { PlanProposed { QString(),
                         { runStatePlanned(1, "a"), runStatePlanned(2, "b"), runStatePlanned(3, "c") } },
          StepStarted { 5, QStringLiteral("late_tool"), QStringLiteral("Late work"), RiskTier::outward },
          StepStarted { 4, QStringLiteral("d"), QStringLiteral("Fourth"), RiskTier::read } });
    // Starting a step that no plan named creates it at its place by index. Step 5 arrived first
    // and step 4 after it, yet the list reads 1, 2, 3, 4, 5.
    ASSERT_EQ(state.steps.size(), 5);
    EXPECT_EQ(state.steps[3].index, 4);
    const RunState::Step &late = state.steps[4];
    EXPECT_EQ(late.index, 5);
    // The event names no domain, so the created step has none. Its sentence is the summary of the
    // event, and its tier is the event's too.
    EXPECT_EQ(late.domain, "");
    EXPECT_EQ(late.sentence, "Late work");
    EXPECT_EQ(late.state, StepState::running);
    EXPECT_EQ(late.tier, RiskTier::outward);

    // Progress says 3 of 5 in both cases. Success lifts the done count to the total, 5, while
    // failure leaves it at the 3 that were reached.
    const struct {
        bool ok;
        StepState state;
        int done;
    } endings[] = { { true, StepState::done, 5 }, { false, StepState::failed, 3 } };
    for (const auto &ending : endings) {
        // Each ending works on its own copy, so the second does not start from what the first one
        // left.
        RunState step = state;
        step.apply(runStateEvent(10, StepProgress { 1, 3, 5 }));
        EXPECT_EQ(step.steps[0].state, StepState::pending); // progress leaves the state alone
        // The step was never started, only reported on. Finishing it takes it straight from
        // pending to its end state.
        step.apply(runStateEvent(11, StepFinished { 1, ending.ok, QStringLiteral("digest"), {}, 40 }));
        EXPECT_EQ(step.steps[0].state, ending.state);
        EXPECT_EQ(step.steps[0].done, ending.done);
        EXPECT_EQ(step.steps[0].milliseconds, 40);
        // Starting it again clears what the last run of it left.
        step.apply(runStateEvent(
            12, StepStarted { 1, QStringLiteral("a"), QStringLiteral("Again"), RiskTier::read }));
        EXPECT_EQ(step.steps[0].state, StepState::running);
        EXPECT_FALSE(step.steps[0].done || step.steps[0].total || step.steps[0].digest
                     || step.steps[0].milliseconds);
    }
    // Events about steps that do not exist change nothing else.
    RunState unknown = state;
    // Only StepStarted creates an unknown step. Finishing, skipping or progress for step 9 finds
    // nothing to change, although the events themselves are in order.
    unknown.apply(runStateEvent(10, StepFinished { 9, true, QStringLiteral("x"), {}, 1 }));
    unknown.apply(runStateEvent(11, StepSkipped { 9, QStringLiteral("x") }));
    unknown.apply(runStateEvent(12, StepProgress { 9, 1, 2 }));
    EXPECT_EQ(unknown.steps, state.steps);
}

// Covers a question from asking to settling. Without a step of its own it is tied to the first
// pending step, a local answer counts as sending until the engine resolves it, and only the
// resolving marks the step as approved or skipped.
TEST(RunState, QuestionsFindTheirStepAndSettle)
{
    const QList<PlanStep> plan { runStatePlanned(1, "a"), runStatePlanned(2, "b"), runStatePlanned(3, "c") };
    RunState state
        = runStateFolded({ PlanProposed { QString(), plan },
                           StepStarted { 1, QStringLiteral("a"), QStringLiteral("s"), RiskTier::read },
                           StepFinished { 1, true, QString(), {}, 1 },
                           StepStarted { 2, QStringLiteral("b"), QStringLiteral("s"), RiskTier::read },
                           ApprovalRequested { runStateAsk(1) } });
    ASSERT_EQ(state.questions.size(), 1);
    // Step 1 is done and step 2 is running, so the question lands on step 3 rather than on the
    // step at work.
    EXPECT_EQ(state.questions[0].stepIndex, 3); // the first pending step
    EXPECT_EQ(state.moment(), RunState::Moment::asking);
    EXPECT_EQ(state.orbActivity(), design::OrbActivity::waiting);

    RunState denied = state;
    // The engine's no does not only settle the question: the step it was tied to is skipped, with
    // a reason that can be shown.
    denied.apply(runStateEvent(5, ApprovalResolved { runStateAsk(1).id, false }));
    EXPECT_TRUE(std::holds_alternative<RunState::Question::Denied>(denied.questions[0].answer));
    EXPECT_EQ(denied.steps[2].state, StepState::skipped);
    EXPECT_EQ(denied.steps[2].skipReason, "You said no");

    RunState granted = state;
    // The answer is only noted as being sent. That already takes the question out of waiting, but
    // the step is not approved until the event below confirms it.
    granted.recordAnswer(runStateAsk(1).id, true);
    EXPECT_EQ(granted.questions[0].answer, RunState::Question::Answer(RunState::Question::Sending { true }));
    EXPECT_EQ(granted.waitingQuestion(), nullptr);
    granted.recordAnswer(runStateAsk(1).id, false); // no longer waiting: stays as sent
    EXPECT_EQ(granted.questions[0].said(), true);
    granted.apply(runStateEvent(5, ApprovalResolved { runStateAsk(1).id, true }));
    EXPECT_TRUE(granted.steps[2].wasApproved);

    // A question naming its step keeps it; one resolved for an unknown id changes nothing.
    RunState named = state;
    named.apply(runStateEvent(5, ApprovalRequested { runStateAsk(2, 1) }));
    // Step 1 is already done, and the question still stays with it, since the search for a pending
    // step is only for questions that name none.
    EXPECT_EQ(named.questions[1].stepIndex, 1);
    // Both questions are waiting now, and the newer one is returned.
    EXPECT_EQ(named.waitingQuestion()->request.id, runStateAsk(2).id);
    const QList<RunState::Question> questions = named.questions;
    named.apply(runStateEvent(6, ApprovalResolved { QUuid::createUuid(), true }));
    EXPECT_EQ(named.questions, questions);
}

TEST(RunState, EgressKeepsTheFirstEntryOfEachId)
{
    LedgerEntry pending;
    pending.id = QUuid::createUuid();
    pending.host = QStringLiteral("pending.example");
    // The copy keeps the id and changes only the host, so the host tells which of the two entries
    // was kept.
    LedgerEntry result = pending;
    result.host = QStringLiteral("result.example");
    LedgerEntry other;
    other.id = QUuid::createUuid();
    const RunState state = runStateFolded({ Egress { pending }, Egress { result }, Egress { other } });
    ASSERT_EQ(state.egress.size(), 2);
    EXPECT_EQ(state.egress[0].host, "pending.example");
    // Three events came in but two of them shared an id, so the count is 2.
    EXPECT_EQ(state.egressCount(), 2);
}

// A receipt settles whatever is still open. A running step becomes done or failed depending on the
// outcome, a step that never started becomes skipped, and open questions are withdrawn.
TEST(RunState, FinishingSettlesStepsAndQuestionsByOutcome)
{
    const QList<PlanStep> plan { runStatePlanned(1, "a"), runStatePlanned(2, "b") };
    const RunState running = runStateFolded(
        { PlanProposed { QString(), plan },
          StepStarted { 1, QStringLiteral("a"), QStringLiteral("s"), RiskTier::read },
          ApprovalRequested { runStateAsk(1, 2) }, ApprovalRequested { runStateAsk(2, 2) } });
    // Only answered and completed turn a running step into a done one. The other six outcomes,
    // partial among them, make it failed.
    const struct {
        Outcome outcome;
        StepState runningBecomes;
    } rows[] = {
        { Outcome::answered, StepState::done },    { Outcome::completed, StepState::done },
        { Outcome::partial, StepState::failed },   { Outcome::declined, StepState::failed },
        { Outcome::unable, StepState::failed },    { Outcome::failed, StepState::failed },
        { Outcome::cancelled, StepState::failed }, { Outcome::asked, StepState::failed },
    };
    for (const auto &row : rows) {
        RunState state = running;
        // One question is now being sent and the other still waits, so the loop below shows that
        // both kinds of open question are withdrawn.
        state.recordAnswer(runStateAsk(2).id, true);
        state.markStopping();
        EXPECT_TRUE(state.isStopping);
        // The folded list used 0 to 3, so the receipt takes 4.
        state.apply(runStateEvent(4, RunFinished { test::runTestReceipt(row.outcome) }));
        EXPECT_EQ(runStateStates(state), QStringLiteral("1:%1 2:skipped").arg(toString(row.runningBecomes)))
            << qPrintable(toString(row.outcome));
        for (const RunState::Question &q : state.questions)
            EXPECT_TRUE(std::holds_alternative<RunState::Question::Withdrawn>(q.answer))
                << qPrintable(toString(row.outcome));
        EXPECT_FALSE(state.isStopping);
        EXPECT_EQ(state.moment(), RunState::Moment::finished);
        // A run that has ended cannot be marked as stopping again, so a late stop leaves no trace.
        state.markStopping();
        EXPECT_FALSE(state.isStopping);
    }

    // A second receipt replaces the first and its time.
    RunState twice = running;
    twice.apply(runStateEvent(4, RunFinished { test::runTestReceipt(Outcome::completed) }));
    twice.apply(runStateEvent(9, RunFinished { test::runTestReceipt(Outcome::failed) }));
    EXPECT_EQ(twice.receipt->outcome, Outcome::failed);
    // The empty answer event serves only to get the time that belongs to number 9; it is not
    // folded.
    EXPECT_EQ(twice.finishedAt, runStateEvent(9, AnswerDelta {}).at);

    // Ending without a receipt fails what ran; after a receipt it does nothing.
    RunState cut = running;
    // The steps settle as they do for a failed outcome: step 1 was running and fails, step 2 never
    // started and is skipped.
    cut.endWithoutReceipt();
    EXPECT_TRUE(cut.endedWithoutReceipt);
    EXPECT_EQ(runStateStates(cut), "1:failed 2:skipped");
    EXPECT_EQ(cut.orbActivity(), design::OrbActivity::failed);
    // This state already has a receipt, so the call must leave it as it is.
    twice.endWithoutReceipt();
    EXPECT_FALSE(twice.endedWithoutReceipt);
}

TEST(RunState, MomentAndOrbActivity)
{
    const QList<PlanStep> plan { runStatePlanned(1, "a") };
    // The rows show what goes before what: finished wins over an open question, and the question
    // wins over the phase. A started step is enough for working, even when no act phase was
    // entered.
    const struct {
        const char *name;
        QList<EngineEvent::Kind> kinds;
        RunState::Moment moment;
    } rows[] = {
        { "nothing yet", {}, RunState::Moment::understanding },
        { "planned", { PlanProposed { QString(), plan } }, RunState::Moment::planning },
        { "acting on a plan",
          { PlanProposed { QString(), plan }, PhaseEntered { Phase::act } },
          RunState::Moment::working },
        { "a step started",
          { PlanProposed { QString(), plan },
            StepStarted { 1, QStringLiteral("a"), QString(), RiskTier::read } },
          RunState::Moment::working },
        { "composing",
          { PlanProposed { QString(), plan }, PhaseEntered { Phase::compose } },
          RunState::Moment::answering },
        { "asking while composing",
          { PhaseEntered { Phase::compose }, ApprovalRequested { runStateAsk(1) } },
          RunState::Moment::asking },
        { "finished with a question left",
          { ApprovalRequested { runStateAsk(1) }, RunFinished { test::runTestReceipt(Outcome::asked) } },
          RunState::Moment::finished },
    };
    for (const auto &row : rows)
        EXPECT_EQ(runStateFolded(row.kinds).moment(), row.moment) << row.name;

    // A receipt with a question that was never settled: the stage's activity, not waiting.
    RunState unsettled = runStateFolded(
        { ApprovalRequested { runStateAsk(1) }, RunFinished { test::runTestReceipt(Outcome::completed) } });
    // Folding the receipt withdrew the question, so it is set back to waiting by hand to get a
    // finished run with an open question.
    unsettled.questions[0].answer = RunState::Question::Waiting {};
    EXPECT_EQ(unsettled.moment(), RunState::Moment::finished);
    EXPECT_EQ(unsettled.orbActivity(), design::OrbActivity::done);
}

// Follows one run through repeated put backs. While an attempt is under way another is refused;
// after a failed or partial one a retry is allowed, and what was restored earlier is carried
// through each later attempt.
TEST(RunState, PutBackStatesAndWhatWasRestored)
{
    const Change a = test::runTestChange(1, Change::Kind::moved, "/a");
    const Change b = test::runTestChange(2, Change::Kind::moved, "/b");
    RunState state
        = runStateFolded({ RunFinished { test::runTestReceipt(Outcome::completed, { a, b }, true) } });
    EXPECT_TRUE(state.canPutBack());

    state.beginPutBack();
    // An attempt is under way, so a second one may not begin.
    EXPECT_FALSE(state.canPutBack());
    // An incomplete result that restored nothing counts as failed, not as partly restored, and
    // leaves the way open for another try.
    state.putBackIncomplete({}, QStringLiteral("Nothing moved."));
    EXPECT_EQ(state.undo.value, RunState::UndoState::Value(RunState::UndoState::Failed { "Nothing moved." }));
    EXPECT_TRUE(state.canPutBack());

    state.beginPutBack();
    state.putBackIncomplete({ a }, QStringLiteral("b is gone"));
    EXPECT_EQ(state.undo.value,
              RunState::UndoState::Value(RunState::UndoState::PartlyRestored { { a }, "b is gone" }));
    // Beginning again sets the restored changes aside in putBackBefore. They are then still known
    // during the attempt and can be given back if it fails.
    state.beginPutBack();
    EXPECT_EQ(state.putBackBefore, QList { a });
    EXPECT_EQ(state.restoredSoFar(), QList { a });
    // The attempt itself restored nothing, but a was back before it. The state therefore returns
    // to partly restored with the new sentence instead of becoming failed.
    state.putBackFailed(QStringLiteral("Try later"));
    EXPECT_EQ(state.undo.value,
              RunState::UndoState::Value(RunState::UndoState::PartlyRestored { { a }, "Try later" }));
    state.beginPutBack();
    // The change a is in the list set aside and in this result as well, yet it appears once in {
    // a, b }.
    state.putBackSucceeded({ a, b });
    EXPECT_EQ(state.undo.value, RunState::UndoState::Value(RunState::UndoState::Restored { { a, b } }));
    EXPECT_FALSE(state.canPutBack());

    // The engine's account of what it put back, after its answer that some failed, keeps that said.
    RunState late
        = runStateFolded({ RunFinished { test::runTestReceipt(Outcome::completed, { a, b }, true) } });
    late.beginPutBack();
    late.putBackIncomplete({ a }, QStringLiteral("b is gone"));
    // On a state that was never put back this event alone gives restored. Here the partial answer
    // came first, so its sentence and its state remain.
    late.apply(runStateEvent(1, Undone { { a } }));
    EXPECT_EQ(late.undo.value,
              RunState::UndoState::Value(RunState::UndoState::PartlyRestored { { a }, "b is gone" }));
    late.putBackFailed(QStringLiteral("No record"));
    // After an earlier partial result, putBackFailed keeps the partly restored state. The plain
    // failed state is therefore set by hand, to check that the engine's account turns it into
    // partly restored with b and keeps the sentence.
    late.undo.value = RunState::UndoState::Failed { "No record" };
    late.apply(runStateEvent(2, Undone { { b } }));
    EXPECT_EQ(late.undo.value,
              RunState::UndoState::Value(RunState::UndoState::PartlyRestored { { b }, "No record" }));

    // The receipt is not undoable as a whole but lists a as restorable by its id. An empty success
    // is a final state: there was nothing to put back, and no further try is offered.
    RunState empty = runStateFolded(
        { RunFinished { test::runTestReceipt(Outcome::completed, { a }, false, { a.id }) } });
    empty.beginPutBack();
    empty.putBackSucceeded({});
    EXPECT_TRUE(empty.undo.is<RunState::UndoState::NothingToPutBack>());
    EXPECT_FALSE(empty.canPutBack());

    // This receipt is neither undoable nor does it list a restorable change, and the fresh state
    // below has no receipt at all. Both refuse.
    const RunState neither
        = runStateFolded({ RunFinished { test::runTestReceipt(Outcome::completed, { a }) } });
    EXPECT_FALSE(neither.canPutBack());
    EXPECT_FALSE(runStateFresh().canPutBack());
}

// A restored change has a different id from the one it puts back, so the two are matched by what
// they touch: the path, the place a file was restored from, or the item.
TEST(RunState, WhatCountsAsPutBack)
{
    // The path of a change is the place where the thing is afterwards. This file went from /old/a
    // to /new/a, and putting it back goes the other way.
    Change moved = test::runTestChange(1, Change::Kind::moved, "/new/a");
    moved.from = QStringLiteral("/old/a");
    Change app = test::runTestChange(2, Change::Kind::quit, "/apps/Notes.desktop");
    // The three parts joined by colons give the key apps:app:notes, which one of the restored
    // changes below has as its path.
    app.item = ItemReference { QStringLiteral("apps"), QStringLiteral("app"), QStringLiteral("notes") };
    const Change restoredSame = test::runTestChange(11, Change::Kind::moved, "/new/a");
    Change restoredFrom = test::runTestChange(12, Change::Kind::moved, "/old/a");
    restoredFrom.from = QStringLiteral("/new/a");
    const Change restoredKey = test::runTestChange(13, Change::Kind::launched, "apps:app:notes");
    Change restoredItem = test::runTestChange(14, Change::Kind::launched, "/elsewhere");
    restoredItem.item = app.item;
    // In the last row the restored path is an app's key. It equals neither /new/a nor anything
    // else of the moved file, so that change does not count as put back.
    const struct {
        const char *name;
        Change change;
        Change restored;
        bool putBack;
    } rows[] = {
        { "same path", moved, restoredSame, true },
        { "restored from the changed place", moved, restoredFrom, true },
        { "the item's key as path", app, restoredKey, true },
        { "the same item", app, restoredItem, true },
        { "another path", moved, restoredKey, false },
    };
    for (const auto &row : rows) {
        RunState state = runStateFolded(
            { RunFinished { test::runTestReceipt(Outcome::completed, { row.change }, true) } });
        // The receipt alone puts nothing back, so the answer is no until a restored change has
        // been recorded.
        EXPECT_FALSE(state.wasPutBack(row.change)) << row.name;
        state.putBackSucceeded({ row.restored });
        EXPECT_EQ(state.wasPutBack(row.change), row.putBack) << row.name;
    }
}

// The sentences of restored settings are given only when all the settings that a run changed are
// back. They follow the order of the run's changes, and one change of an unfitting kind is enough
// to give none.
TEST(RunState, RestoredSettings)
{
    // Each restored change has the same path as the setting it belongs to, which is how appearance
    // and volume are told apart.
    const Change dark = test::runTestChange(1, Change::Kind::setting, "system:setting:appearance", "Dark");
    const Change volume = test::runTestChange(2, Change::Kind::setting, "system:setting:volume", "30%");
    const Change light
        = test::runTestChange(11, Change::Kind::setting, "system:setting:appearance", "Light again");
    const Change loud = test::runTestChange(12, Change::Kind::setting, "system:setting:volume", "70% again");
    Change marker = test::runTestChange(3, Change::Kind::setting, "system:balance", "Lowered 2 tasks");
    const Change quit = test::runTestChange(4, Change::Kind::quit, "/apps/Mail.desktop", "Quit Mail");
    const Change markerBack
        = test::runTestChange(13, Change::Kind::setting, "system:balance", "Tasks are back");
    const Change renamed = test::runTestChange(5, Change::Kind::renamed, "/a", "Renamed");
    // In the first row volume comes back before appearance, but the result begins with "Light
    // again", since dark was changed first. In the balance row the app that was quit has not come
    // back, and the marker's sentence is still given.
    const struct {
        const char *name;
        QList<Change> changes;
        QList<Change> restored;
        std::optional<QStringList> settings;
    } rows[] = {
        { "both settings back",
          { dark, volume },
          { loud, light },
          QStringList { "Light again", "70% again" } },
        { "one of two back", { dark, volume }, { light }, std::nullopt },
        { "nothing back yet", { dark }, {}, std::nullopt },
        { "balance marker and quit apps",
          { marker, quit },
          { markerBack },
          QStringList { "Tasks are back" } },
        { "not only settings", { dark, renamed }, { light }, std::nullopt },
    };
    for (const auto &row : rows) {
        RunState state
            = runStateFolded({ RunFinished { test::runTestReceipt(Outcome::completed, row.changes, true) } });
        // The row with nothing restored skips this call, because a success with an empty list
        // would mean nothing to put back instead of not asked yet.
        if (!row.restored.isEmpty())
            state.putBackSucceeded(row.restored);
        EXPECT_EQ(state.restoredSettings(), row.settings) << row.name;
    }
    // Without a receipt the changes are the steps' own, in step order.
    const RunState steps
        = runStateFolded({ PlanProposed { QString(), { runStatePlanned(1, "a"), runStatePlanned(2, "b") } },
                           StepFinished { 2, true, QString(), { volume }, 1 },
                           StepFinished { 1, true, QString(), { dark }, 1 } });
    // Step 2 finished first and brought the volume change, but the list follows the step numbers,
    // so the change of step 1 comes first.
    EXPECT_EQ(steps.changes(), (QList { dark, volume }));
    // With a receipt that lists none, none, whatever the steps did.
    RunState receipt = steps;
    // The receipt takes over as the only source of changes as soon as it is there. An empty list
    // in it hides the changes that the steps still hold.
    receipt.apply(runStateEvent(9, RunFinished { test::runTestReceipt(Outcome::completed) }));
    EXPECT_TRUE(receipt.changes().isEmpty());
}

// The state keeps each step's latest card in shown, while shownResults decides which of them are
// displayed. A planned write or a question hides a list of files; a settings card is displayed
// even beside a write.
TEST(RunState, ShownResultsAndQuiet)
{
    const QList<PlanStep> readOnly { runStatePlanned(1, "find_files") };
    // The second step's tier is what makes this plan a writing one. Once that step is skipped no
    // write is left, and the files are displayed again.
    const QList<PlanStep> writes { runStatePlanned(1, "find_files"),
                                   runStatePlanned(2, "move_files", RiskTier::reversibleWrite) };
    const struct {
        const char *name;
        QList<EngineEvent::Kind> kinds;
        qsizetype shown;
    } rows[] = {
        { "only read", { PlanProposed { QString(), readOnly }, ResultCard { 1, RichResult::files({}) } }, 1 },
        { "a write planned",
          { PlanProposed { QString(), writes }, ResultCard { 1, RichResult::files({}) } },
          0 },
        { "the write skipped",
          { PlanProposed { QString(), writes }, StepSkipped { 2, QStringLiteral("no") },
            ResultCard { 1, RichResult::files({}) } },
          1 },
        { "a question asked",
          { PlanProposed { QString(), readOnly }, ApprovalRequested { runStateAsk(1) },
            ResultCard { 1, RichResult::files({}) } },
          0 },
        { "a settings card stays",
          { PlanProposed { QString(), writes }, ResultCard { 2, RichResult::settings({}) } },
          1 },
    };
    for (const auto &row : rows)
        EXPECT_EQ(runStateFolded(row.kinds).shownResults().size(), row.shown) << row.name;

    // A second card of a step replaces the first in place.
    const RunState replaced = runStateFolded({ ResultCard { 1, RichResult::files({}) },
                                               ResultCard { 2, RichResult::settings({}) },
                                               ResultCard { 1, RichResult::settings({}) } });
    // Three cards came for steps 1, 2 and 1, so two remain. The newer card of step 1 takes the
    // first place, where the older one stood, instead of going to the end.
    ASSERT_EQ(replaced.shown.size(), 2);
    EXPECT_TRUE(replaced.shown[0].result.settingsChanged());
    EXPECT_FALSE(replaced.isQuiet()); // neither a fact nor photos
}

// When a later card changes an event that an earlier one shows, the earlier card takes over the
// newer mark, so that it does not go on showing a cancelled event as added. No card is removed or
// moved.
TEST(RunState, LaterAgendasMarkEarlierOnes)
{
    const QDateTime noon = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
    // Builds a card with one day and one event. The start is the same for all of them, so the
    // cards differ only in title and mark.
    const auto agenda = [&](std::optional<AgendaResult::Event::Mark> mark, const char *title) {
        AgendaResult::Event event;
        event.title = QString::fromLatin1(title);
        event.start = noon;
        event.mark = mark;
        AgendaResult made;
        made.days = { AgendaResult::Day { noon, { event }, {}, {} } };
        return RunState::Shown { 0, RichResult::agenda(made) };
    };
    const RunState::Shown first = agenda(AgendaResult::Event::Mark::added, "Lunch");
    const RunState::Shown cancels = agenda(AgendaResult::Event::Mark::cancelled, "Lunch");
    const RunState::Shown other = agenda(AgendaResult::Event::Mark::cancelled, "Dinner");
    // A card with no later one after it comes back unchanged.
    EXPECT_EQ(RunState::mergeAgendaCards({ first }), QList { first });
    // The first card says Lunch was added and the third says it was cancelled, so the first
    // becomes cancelled. Dinner in between has another title and leaves Lunch alone.
    const QList<RunState::Shown> merged = RunState::mergeAgendaCards({ first, other, cancels });
    ASSERT_EQ(merged.size(), 3);
    const auto markOf = [](const RunState::Shown &shown) {
        return shown.result.as<RichResult::Agenda>()->agenda.days[0].events[0].mark;
    };
    EXPECT_EQ(markOf(merged[0]), AgendaResult::Event::Mark::cancelled);
    EXPECT_EQ(merged[1], other); // the third cancels another event
    EXPECT_EQ(merged[2], cancels);
}

// A title is given only when the run has a receipt, all its changes are things moved to the trash
// under absolute paths, and a put back can still begin. Otherwise there is none.
TEST(RemovalUndo, NamesOnlyUndoableRemovals)
{
    const Change one = test::runTestChange(1, Change::Kind::trashed, "/home/ada/a.png");
    const Change two = test::runTestChange(2, Change::Kind::trashed, "/home/ada/b.png");
    const Change three = test::runTestChange(3, Change::Kind::trashed, "/home/ada/c.png");
    const Change relative = test::runTestChange(4, Change::Kind::trashed, "Desktop/c.png");
    const Change renamed = test::runTestChange(5, Change::Kind::renamed, "/home/ada/d.png");
    // Builds a run that ended with the given changes. Like the receipt helper, it allows a put
    // back either as a whole or for single ids.
    const auto finished = [](QList<Change> changes, bool undoable, QSet<QUuid> restorable = {}) {
        return runStateFolded(
            { RunFinished { test::runTestReceipt(Outcome::completed, changes, undoable, restorable) } });
    };
    // The next four runs stand at different points of a put back: under way, fully restored,
    // nothing to restore, and failed. Only the failed one can be tried again, so it is the only
    // one of them with a title.
    RunState working = finished({ one }, true);
    working.beginPutBack();
    RunState restored = finished({ one }, true);
    restored.putBackSucceeded({ one });
    RunState nothing = finished({ one }, true);
    nothing.putBackSucceeded({});
    RunState failed = finished({ one, two }, true);
    failed.putBackFailed(QStringLiteral("No."));
    // A single item is named without a number. With three items of which one is restorable, the
    // title still says 3, because it counts the changes of the receipt. One rename or one relative
    // path takes the title away.
    const struct {
        const char *name;
        RunState run;
        std::optional<QString> title;
    } rows[] = {
        { "one", finished({ one }, true), QStringLiteral("Move to Trash") },
        { "three, restorable only", finished({ one, two, three }, false, { one.id }),
          QStringLiteral("Move 3 Items to Trash") },
        { "after a failed put back", failed, QStringLiteral("Move 2 Items to Trash") },
        { "with a rename", finished({ one, renamed }, true), std::nullopt },
        { "relative path", finished({ relative }, true), std::nullopt },
        { "no receipt", runStateFresh(), std::nullopt },
        { "neither undoable nor restorable", finished({ one }, false), std::nullopt },
        { "being put back", working, std::nullopt },
        { "restored", restored, std::nullopt },
        { "nothing to put back", nothing, std::nullopt },
        { "no changes", finished({}, true), std::nullopt },
    };
    for (const auto &row : rows)
        EXPECT_EQ(RemovalUndo::actionName(row.run), row.title) << row.name;
}
