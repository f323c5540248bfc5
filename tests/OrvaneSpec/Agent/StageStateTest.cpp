/*
 * Feeds hand-made engine events through a small driver and checks the stage state they add up to.
 * The driver numbers and dates the events, hands over a tool-to-dock table with them, and looks
 * figures up by lane. State builds up from event to event, so an expectation depends on the whole
 * sequence before it, until a new RunStarted clears the figures and pulses. The tests cover the
 * end of a run, model call counting and speed, dock pulses, and phases with approvals.
 */
#include "OrvaneSpec/Agent/StageState.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace orvane;

namespace {

using Agent = StageState::Agent;

struct StageRun {
    QUuid id = QUuid::createUuid();
    int seq = 0;
    QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    StageState state;
    // The last entry maps to a word that is not a dock, so a tool can be listed here and still
    // need the fallback; unknown_tool, used below, is not listed at all.
    QHash<QString, QString> docks { { "move_files", "files" },
                                    { "open_app", "apps" },
                                    { "odd_tool", "garden" } };

    void operator()(Lane lane, EngineEvent::Kind kind)
    {
        // Braced initialisers are evaluated left to right, so seq++ has taken effect by the time
        // addSecs reads seq: the first event has sequence 0 and lies 1 second after the base time.
        state.apply(EngineEvent { id, seq++, at.addSecs(seq), lane, std::move(kind) }, docks);
    }
    Agent::State agent(Lane lane) const
    {
        for (const Agent &a : state.agents)
            if (a.lane == lane)
                return a.state;
        // This marks the test as failed without stopping it, so the value returned next is only a
        // filler, even for a caller that expects failed.
        ADD_FAILURE() << "no figure for " << qPrintable(toString(lane));
        return Agent::State::failed;
    }
};

EngineEvent::Kind stageFinished(Outcome outcome)
{
    Receipt receipt;
    receipt.outcome = outcome;
    return engineEvent::RunFinished { receipt };
}

EngineEvent::Kind stageStep(int index, const char *tool)
{
    return engineEvent::StepStarted { index, QString::fromUtf8(tool), "", RiskTier::read };
}

} // namespace

TEST(StageState, RunFinishedSettlesTheFigures)
{
    // Of these outcomes only failed turns the open figures into failed ones; unable settles them
    // as done, just as completed does.
    for (const Outcome outcome : { Outcome::failed, Outcome::completed, Outcome::unable }) {
        StageRun run;
        run(Lane::intake, engineEvent::RunStarted { "tidy" });
        run(Lane::gate, engineEvent::ApprovalRequested {});
        run(Lane::planner, engineEvent::PhaseEntered { Phase::plan }); // intake done, gate still waiting
        // This call is left open on purpose: the end of the run must bring the count from 1 back
        // to 0 without a ModelCallFinished.
        run(Lane::planner, engineEvent::ModelCallStarted { "plan", 10 });
        EXPECT_EQ(run.agent(Lane::intake), Agent::State::done);
        EXPECT_EQ(run.agent(Lane::gate), Agent::State::waiting);
        // The pending approval outranks the planner's running model call in the overall activity.
        EXPECT_EQ(run.state.activity, StageState::Activity::waiting);
        run(Lane::composer, stageFinished(outcome));
        const bool failed = outcome == Outcome::failed;
        EXPECT_EQ(run.agent(Lane::gate), failed ? Agent::State::failed : Agent::State::done);
        EXPECT_EQ(run.agent(Lane::planner), failed ? Agent::State::failed : Agent::State::done);
        EXPECT_EQ(run.agent(Lane::intake), Agent::State::done);
        EXPECT_EQ(run.state.activity, failed ? StageState::Activity::failed : StageState::Activity::done);
        EXPECT_EQ(run.state.modelCallsInFlight, 0);
    }
}

TEST(StageState, ModelCallsAndSpeed)
{
    StageRun run;
    run(Lane::intake, engineEvent::RunStarted { "x" });
    // 100 tokens in 1000 ms give 100 per second. No start came before this finish, so the count
    // has to stay at 0 and not drop to -1.
    run(Lane::router, engineEvent::ModelCallFinished { "route", 100, 1000 });
    EXPECT_EQ(run.state.modelCallsInFlight, 0);
    EXPECT_EQ(run.state.tokensPerSecond, 100);
    run(Lane::router, engineEvent::ModelCallStarted { "route", 5 });
    run(Lane::router, engineEvent::ModelCallStarted { "route", 5 });
    run(Lane::router, engineEvent::ModelCallFinished { "route", 7, 0 });
    EXPECT_EQ(run.state.tokensPerSecond, 100); // kept when the call took no time
    EXPECT_EQ(run.state.modelCallsInFlight, 1);
    run(Lane::router, engineEvent::ModelCallFinished { "route", 200, 4000 });
    EXPECT_EQ(run.state.tokensPerSecond, 50);
    EXPECT_EQ(run.state.modelCallsInFlight, 0);
}

TEST(StageState, PulsesAndDocks)
{
    StageRun run;
    run(Lane::intake, engineEvent::RunStarted { "x" });
    // There is no pulse yet for this egress to mark, and it must not create one.
    run(Lane::binder, engineEvent::Egress {});
    EXPECT_TRUE(run.state.pulses.isEmpty());
    run(Lane::binder, stageStep(0, "move_files"));
    run(Lane::binder, stageStep(1, "unknown_tool"));
    run(Lane::binder, stageStep(2, "odd_tool"));
    run(Lane::binder, engineEvent::Egress {});
    ASSERT_EQ(run.state.pulses.size(), 3);
    EXPECT_EQ(run.state.pulses[0].dock, StageState::Dock::files);
    EXPECT_EQ(run.state.pulses[1].dock, StageState::Dock::system);
    EXPECT_EQ(run.state.pulses[2].dock, StageState::Dock::system);
    EXPECT_FALSE(run.state.pulses[1].leavesDevice);
    EXPECT_TRUE(run.state.pulses[2].leavesDevice);
    // The id ends in the step index and the event's sequence: RunStarted took 0 and Egress 1, so
    // step 0 arrived with 2.
    EXPECT_EQ(run.state.pulses[0].id, run.id.toString(QUuid::WithoutBraces).toUpper() + "-0-2");

    // 22 more steps on top of the 3 above make 25, one more than the 24 that are kept.
    for (int i = 3; i < 25; ++i)
        run(Lane::binder, stageStep(i, "open_app"));
    ASSERT_EQ(run.state.pulses.size(), 24);
    EXPECT_EQ(run.state.pulses.first().dock, StageState::Dock::system); // the first pulse was dropped
    EXPECT_EQ(run.state.pulses.last().dock, StageState::Dock::apps);

    run(Lane::intake, engineEvent::RunStarted { "again" });
    EXPECT_TRUE(run.state.pulses.isEmpty());
    EXPECT_EQ(run.state.agents.size(), 1);
}

TEST(StageState, PhasesApprovalsAndFigures)
{
    StageRun run;
    EXPECT_EQ(run.state, StageState {});
    // A refusal puts up a figure even though no run has started.
    run(Lane::door, engineEvent::DoorRefused { "rule", "detail" });
    ASSERT_EQ(run.state.agents.size(), 1);
    EXPECT_EQ(run.state.agents[0].stage, StageState::Stage::act);
    EXPECT_EQ(run.state.agents[0].state, Agent::State::failed);

    run(Lane::intake, engineEvent::RunStarted { "x" });
    run(Lane::gate, engineEvent::ApprovalRequested {});
    // Entering the gate phase must not end the wait; the approval's answer does that below.
    run(Lane::gate, engineEvent::PhaseEntered { Phase::gate });
    EXPECT_EQ(run.state.activity, StageState::Activity::waiting);
    run(Lane::gate, engineEvent::ApprovalResolved { {}, true });
    EXPECT_EQ(run.state.activity, StageState::Activity::acting);
    EXPECT_EQ(run.agent(Lane::gate), Agent::State::done);
    run(Lane::verifier, engineEvent::PhaseEntered { Phase::verify });
    EXPECT_EQ(run.state.activity, StageState::Activity::thinking);
    run(Lane::gate, engineEvent::ApprovalResolved { {}, false });
    EXPECT_EQ(run.agent(Lane::gate), Agent::State::failed);
    run(Lane::binder, engineEvent::StepFinished { 0, false, "", {}, 3 });
    EXPECT_EQ(run.agent(Lane::binder), Agent::State::failed);
    run(Lane::composer, engineEvent::AnswerDelta { "Hi" });
    EXPECT_EQ(run.agent(Lane::composer), Agent::State::working);
    EXPECT_EQ(run.state.agents.last().stage, StageState::Stage::verify);

    EXPECT_EQ(StageState::stage(3), StageState::Stage::verify);
    EXPECT_FALSE(StageState::stage(4));
    EXPECT_LT(StageState::Stage::understand, StageState::Stage::plan);
    EXPECT_FALSE(fromString<StageState::Dock>(u"garden"));
}
