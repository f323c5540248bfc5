/*
 * Plays recorded runs through ReplayEngine and checks the events, the stage picture they add up to
 * and the engine's log of calls. Fixtures are read into RecordedRun values, each start takes the
 * next one, and the events drained from the run's stream are applied in order to a StageState.
 * putBack answers from the recording with the given id, started or not. The RunRecorder tests
 * write events to a file and read them back with the reader the fixtures use. A ManualClock
 * replaces real time, so paced play moves on only when a test advances it.
 */
#include "OrvaneQuonLive/Replay/ReplayEngine.h"

#include "OrvaneSpec/Agent/RunOrigin.h"
#include "OrvaneSpec/Agent/StageState.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <iostream>

using namespace orvane;
using namespace orvane::live;

namespace {

QString replayFixture(const char *name)
{
    // ORVANE_RUN_FIXTURES must expand to a string literal, because it is joined with the slash at
    // compile time.
    return QStringLiteral(ORVANE_RUN_FIXTURES "/") + QString::fromUtf8(name);
}

QList<RecordedRun> replayRuns(const char *name)
{
    const auto runs = readRecordedRunFile(replayFixture(name));
    // EXPECT lets the test go on after a failed read, and the caller then gets an empty list.
    // Tests that need a certain number of runs therefore check the size or emptiness themselves.
    EXPECT_TRUE(runs) << qPrintable(runs ? QString() : runs.error());
    return runs.valueOr(QList<RecordedRun>());
}

// Waits for one event after another until the stream gives nullopt, so it returns only once the
// run has ended. A run that is held at a question, or that sleeps on a clock nobody advances, must
// not be passed here.
QList<EngineEvent> replayDrain(orvane::Run &run)
{
    QList<EngineEvent> events;
    while (const std::optional<EngineEvent> event = QCoro::waitFor(run.events.next()))
        events.append(*event);
    return events;
}

// The picture in one line: activity, figures, pulses, speed and calls.
QString stagePicture(const StageState &state)
{
    QStringList agents;
    for (const StageState::Agent &agent : state.agents)
        agents.append(toString(agent.lane) + u':' + toString(agent.state));
    QStringList pulses;
    for (const StageState::Pulse &pulse : state.pulses)
        pulses.append(toString(pulse.dock) + (pulse.leavesDevice ? QStringLiteral("+out") : QString()));
    return toString(state.activity) + QStringLiteral(" [") + agents.join(u' ') + QStringLiteral("] pulses [")
        + pulses.join(u' ') + QStringLiteral("] ") + QString::number(state.tokensPerSecond)
        + QStringLiteral(" tok/s, ") + QString::number(state.modelCallsInFlight) + QStringLiteral(" calls");
}

// Goes into each apply call to tell which dock a tool belongs to. The same dock names show up as
// pulses in the expected picture, such as "files files web+out".
const QHash<QString, QString> replayDocks { { "make_folder", "files" },
                                            { "move_files", "files" },
                                            { "look_up", "web" } };

// Starts from a fresh state and folds the events in the given order, so equal event lists must
// give equal states. With print set, the picture is shown after each event, which helps to find
// the event where it first goes wrong.
StageState replayIntoStage(const QList<EngineEvent> &events, bool print)
{
    StageState state;
    for (const EngineEvent &event : events) {
        state.apply(event, replayDocks);
        if (print)
            std::cout << event.seq << ' ' << std::visit([](const auto &k) { return k.caseName; }, event.kind)
                      << ": " << qPrintable(stagePicture(state)) << '\n';
    }
    return state;
}

} // namespace

TEST(ReplayEngine, PlaysARecordedRunIntoTheStage)
{
    // The engine sleeps on this very clock, so the clock is declared first and outlives it.
    ManualClock clock;
    ReplayEngine engine(replayRuns("completed.jsonl"), {}, clock);
    // Taken before the start but read only after the run is drained. It must still hand out the
    // first event, so values have to be kept until they are read.
    EveryValueStream<EngineEvent> all = engine.events();
    orvane::Run run = engine.start("anything", std::nullopt);
    // The run carries the request from the recording, while the call log further down keeps the
    // words given to start.
    EXPECT_EQ(run.request, "put my invoices in one folder and tell me the euro rate");
    const QList<EngineEvent> events = replayDrain(run);
    ASSERT_EQ(events.size(), 29);
    // Sequence numbers begin at 0 and have no gaps, so the 29 events are numbered 0 to 28.
    for (qsizetype i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i].seq, i);
    EXPECT_EQ(QCoro::waitFor(all.next()), events.first());

    // Setting the environment variable only prints the pictures; the check is the same either way.
    const StageState picture
        = replayIntoStage(events, qEnvironmentVariableIsSet("ORVANE_PRINT_STAGE_PICTURES"));
    EXPECT_EQ(stagePicture(picture),
              "done [intake:done discovery:done planner:done gate:done binder:done "
              "verifier:done composer:done] pulses [files files web+out] 0 tok/s, 0 calls");
    EXPECT_EQ(engine.calls().requests, QStringList { "anything" });

    // A second start finds no recorded run left.
    orvane::Run none = engine.startAlone("more");
    // Even with nothing left to play, the run is a complete short one: two events, the last of
    // them RunFinished. A caller that waits for the end is never left hanging.
    const QList<EngineEvent> ended = replayDrain(none);
    ASSERT_EQ(ended.size(), 2);
    EXPECT_EQ(std::get<engineEvent::RunFinished>(ended[1].kind).receipt.answer,
              ReplayEngine::nothingLeftAnswer());
}

TEST(ReplayEngine, EveryFixturePlaysToTheSamePictureTwice)
{
    // Outcome and activity are separate: a refused routine ends as unable, yet its stage is done.
    // Of these fixtures only failed.jsonl leaves the stage failed.
    const struct {
        const char *file;
        Outcome outcome;
        StageState::Activity activity;
    } fixtures[] = {
        { "answered.jsonl", Outcome::answered, StageState::Activity::done },
        { "completed.jsonl", Outcome::completed, StageState::Activity::done },
        { "declined.jsonl", Outcome::declined, StageState::Activity::done },
        { "failed.jsonl", Outcome::failed, StageState::Activity::failed },
        { "refused-routine.jsonl", Outcome::unable, StageState::Activity::done },
        { "put-back-whole.jsonl", Outcome::completed, StageState::Activity::done },
        { "put-back-part.jsonl", Outcome::completed, StageState::Activity::done },
    };
    ManualClock clock;
    for (const auto &f : fixtures) {
        const QList<RecordedRun> runs = replayRuns(f.file);
        // Exactly one run per file is needed. With two, the doubled list below would give the
        // second start a different recording, and comparing the pictures would mean nothing.
        ASSERT_EQ(runs.size(), 1) << f.file;
        ReplayEngine engine(runs + runs, {}, clock);
        // Both runs are started before either is drained, so neither may take events from the
        // other.
        orvane::Run first = engine.startAlone("a");
        orvane::Run second = engine.startAlone("b");
        const QList<EngineEvent> events = replayDrain(first);
        ASSERT_FALSE(events.isEmpty()) << f.file;
        EXPECT_EQ(std::get<engineEvent::RunFinished>(events.last().kind).receipt.outcome, f.outcome)
            << f.file;
        const StageState picture = replayIntoStage(events, false);
        EXPECT_EQ(picture, replayIntoStage(replayDrain(second), false)) << f.file;
        EXPECT_EQ(picture.activity, f.activity) << f.file;
    }
}

TEST(ReplayEngine, RefusedRoutineFixtureIsWhatTheGuardedStartGives)
{
    ManualClock clock;
    // The engine has no recordings, so the refusal has to come from startFrom itself. The empty
    // request log shows that the engine was not asked to start anything.
    ReplayEngine engine({}, {}, clock);
    const RunOrigin routine { initiator::Routine { QUuid::createUuid(), "Desktop" }, Presence::here(), {} };
    orvane::Run refused = startFrom(engine, "tidy the desktop", routine);
    EXPECT_TRUE(engine.calls().requests.isEmpty());
    const QList<EngineEvent> made = replayDrain(refused);
    // value(0) gives an empty run when the fixture did not load, where an index would be invalid.
    // The size check below then ends the test.
    const QList<EngineEvent> recorded = replayRuns("refused-routine.jsonl").value(0).events;
    ASSERT_EQ(made.size(), recorded.size());
    // Kind and lane are compared, but not run id and time, which belong to one particular run.
    for (qsizetype i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].kind, recorded[i].kind);
        EXPECT_EQ(made[i].lane, recorded[i].lane);
    }
}

TEST(ReplayEngine, StoppingAfterAnEventLeavesTheRunWorking)
{
    ManualClock clock;
    // The options mean no gaps between events and a stop after sequence number 12. The run then
    // gives 13 events, 0 to 12, and no RunFinished, so the loop counts them instead of draining
    // the stream.
    ReplayEngine engine(replayRuns("completed.jsonl"), { false, 12 }, clock);
    orvane::Run run = engine.startAlone("x");
    QList<EngineEvent> events;
    for (int i = 0; i <= 12; ++i)
        events.append(*QCoro::waitFor(run.events.next()));
    EXPECT_EQ(events.last().seq, 12);
    EXPECT_EQ(replayIntoStage(events, false).activity, StageState::Activity::acting);

    // The random id matches no question of this run, but the answer is logged all the same.
    QCoro::waitFor(engine.answer(QUuid::createUuid(), true));
    QCoro::waitFor(engine.stop(run.id));
    EXPECT_EQ(engine.calls().answers.size(), 1);
    EXPECT_EQ(engine.calls().stops, QList<QUuid> { run.id });
}

TEST(ReplayEngine, GapsFollowTheClock)
{
    // Stands outside the inner block so that its sleepers can still be counted after the engine
    // and its runs are gone.
    ManualClock clock;
    {
        ReplayEngine engine(replayRuns("refused-routine.jsonl") + replayRuns("answered.jsonl"), { true, {} },
                            clock);
        orvane::Run atOnce = engine.startAlone("x"); // no gap between its two events
        EXPECT_EQ(replayDrain(atOnce).size(), 2);

        orvane::Run paced = engine.startAlone("y");
        // The first event comes without any advance of the clock. The engine then sleeps before
        // the second, which shows as one sleeper.
        ASSERT_TRUE(QCoro::waitFor(paced.events.next()));
        EXPECT_EQ(clock.sleeperCount(), 1);
        // Probes the edge of a 250 ms gap: after 249 ms the sleeper is still there, and the 1 ms
        // that follows releases the second event.
        clock.advance(std::chrono::milliseconds(249));
        EXPECT_EQ(clock.sleeperCount(), 1);
        clock.advance(std::chrono::milliseconds(1));
        const std::optional<EngineEvent> second = QCoro::waitFor(paced.events.next());
        ASSERT_TRUE(second);
        EXPECT_EQ(second->seq, 1);
    }
    // The engine's end stops the run still playing; let its sleep wake and end.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST(ReplayEngine, PutBackWholeInPartAndWithoutRecord)
{
    ManualClock clock;
    const QList<RecordedRun> whole = replayRuns("put-back-whole.jsonl");
    const QList<RecordedRun> part = replayRuns("put-back-part.jsonl");
    ASSERT_FALSE(whole.isEmpty() || part.isEmpty());
    ReplayEngine engine(whole + part + replayRuns("answered.jsonl"), {}, clock);
    EveryValueStream<EngineEvent> all = engine.events();

    // No run was started here: putBack finds the recording by its id alone. The Undone event then
    // arrives on the engine's own stream, with the same changes as the returned list.
    const auto restored = QCoro::waitFor(engine.putBack(whole.first().id));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->size(), 4);
    const std::optional<EngineEvent> undone = QCoro::waitFor(all.next());
    ASSERT_TRUE(undone);
    EXPECT_EQ(std::get<engineEvent::Undone>(undone->kind).changes, *restored);
    // Recorded numbers start at 0, so the event count is the next free number. After events 0 to
    // 4, for example, the undo would be 5.
    EXPECT_EQ(undone->seq, whole.first().events.size());

    // A partial undo counts as a failure, not a success. The error carries the two items that were
    // restored, so the caller can still report them.
    const auto partly = QCoro::waitFor(engine.putBack(part.first().id));
    ASSERT_FALSE(partly);
    EXPECT_EQ(partly.error().reason, UndoError::Reason::incomplete);
    EXPECT_EQ(partly.error().restored.size(), 2);
    EXPECT_EQ(
        partly.error().errorDescription(),
        "Put back 2 items. 1 change could not be put back: Invoice March.pdf is no longer in Invoices, so it "
        "was not moved back.");

    const auto nothing = QCoro::waitFor(engine.putBack(QUuid::createUuid()));
    ASSERT_FALSE(nothing);
    EXPECT_EQ(nothing.error().reason, UndoError::Reason::noRecord);
    // Calls that failed or only partly worked are logged too, hence three.
    EXPECT_EQ(engine.calls().putBacks.size(), 3);
}

TEST(RunRecorder, WritesWhatIsReadBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RunRecorder recorder(folder.filePath("runs.jsonl"));
    const QList<RecordedRun> runs = replayRuns("put-back-part.jsonl");
    ASSERT_EQ(runs.size(), 1);
    for (const EngineEvent &event : runs.first().events)
        ASSERT_TRUE(recorder.append(event));
    // Takes the number after the last recorded event, the same place the engine gives an undo.
    const EngineEvent undone { runs.first().id, int(runs.first().events.size()),
                               QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC), Lane::binder,
                               runs.first().undone.first() };
    // The failure goes in as a separate argument because the event itself holds only the changes
    // that were put back.
    ASSERT_TRUE(recorder.append(undone, runs.first().putBackFailure));
    const auto back = readRecordedRunFile(recorder.path());
    ASSERT_TRUE(back);
    // The lines share one run id and so come back as a single run. The undo lands in undone and
    // not among the events, which is why the events still equal the original list.
    ASSERT_EQ(back->size(), 1);
    EXPECT_EQ(back->first().events, runs.first().events);
    EXPECT_EQ(back->first().undone, runs.first().undone);
    EXPECT_EQ(back->first().putBackFailure, runs.first().putBackFailure);

    EXPECT_FALSE(readRecordedRuns("{\"run\": 1}\n"));
    EXPECT_EQ(readRecordedRuns("\n{}\n").error().left(7), "Line 2:");
}

TEST(RunRecorder, KeepsResultCardsOfEveryKind)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RunRecorder recorder(folder.filePath("cards.jsonl"));
    SettingsChanged changed;
    // Fields left at nullopt check that an absent value comes back absent and not as zero or an
    // empty text.
    changed.rows
        = { { MacSetting::volume, QStringLiteral("30%"), QStringLiteral("70%"), 0.3, std::nullopt, 0.7 } };
    LoadBalanced balanced;
    balanced.moved
        = { { QStringLiteral("baloo_file"), 2, 22.5, std::nullopt, QStringLiteral("/usr/bin/baloo_file") } };
    balanced.putBack = true;
    const QUuid run = QUuid::createUuid();
    FilesFound found;
    found.files = { { QStringLiteral("/home/ada/Invoice.pdf"), 48000, std::nullopt, false } };
    StorageOverview overview;
    overview.scannedAt = QDateTime::fromSecsSinceEpoch(1'765'000'000, Qt::UTC);
    MacReading reading;
    reading.now.at = overview.scannedAt;
    RoutineSummary routine;
    routine.id = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}"));
    // Several cards carry an empty payload on purpose: a kind must survive writing and reading
    // even with nothing in it.
    const QList<RichResult> cards {
        RichResult::settings(changed), RichResult::balance(balanced), RichResult::files(found),
        RichResult::storage(overview), RichResult::mac(reading),      RichResult::places({}),
        RichResult::fact({}),          RichResult::weather({}),       RichResult::agenda({}),
        RichResult::routine(routine),  RichResult::mail({}),          RichResult::images({}),
        RichResult::photos({}),
    };
    QList<EngineEvent> events;
    // The size is read before the append takes effect. The first event thus gets sequence number 0
    // and card number 1, the second 1 and 2, each one second later than the one before.
    for (const RichResult &card : cards)
        events.append({ run, int(events.size()),
                        QDateTime::fromSecsSinceEpoch(1'765'000'000 + events.size(), Qt::UTC), Lane::binder,
                        engineEvent::ResultCard { int(events.size()) + 1, card } });
    for (const EngineEvent &event : events) {
        const auto appended = recorder.append(event);
        ASSERT_TRUE(appended) << qPrintable(std::get<engineEvent::ResultCard>(event.kind).card.kindName())
                              << ": " << qPrintable(appended ? QString() : appended.error());
    }
    const auto back = readRecordedRunFile(recorder.path());
    ASSERT_TRUE(back) << qPrintable(back ? QString() : back.error());
    ASSERT_EQ(back->first().events.size(), events.size());
    for (qsizetype i = 0; i < events.size(); ++i)
        EXPECT_EQ(back->first().events[i], events[i])
            << qPrintable(std::get<engineEvent::ResultCard>(events[i].kind).card.kindName());
}

TEST(ReplayEngine, HeldRunsWaitForTheAnswer)
{
    ManualClock clock;
    const QList<RecordedRun> runs = replayRuns("removal.jsonl");
    ASSERT_EQ(runs.size(), 1);
    // The third option holds the run at a question until that question is answered.
    ReplayEngine engine(runs, { false, std::nullopt, true }, clock);
    orvane::Run run = engine.start("x", std::nullopt);
    QList<EngineEvent> played;
    // isEmpty comes first because last() is invalid on an empty list. The loop ends with the
    // question itself; asking for one more event would wait for an answer that has not been given.
    while (played.isEmpty() || !std::holds_alternative<engineEvent::ApprovalRequested>(played.last().kind))
        played.append(*QCoro::waitFor(run.events.next()));
    const QUuid question = std::get<engineEvent::ApprovalRequested>(played.last().kind).request.id;
    QCoro::waitFor(engine.answer(QUuid::createUuid(), true)); // another question: nothing moves
    QCoro::waitFor(engine.answer(question, true));
    // The events before and after the hold must join into exactly the recording, with none lost or
    // repeated at the pause.
    played.append(replayDrain(run));
    EXPECT_EQ(played, runs.first().events);
}
