// The Health page's balancing over the agent's run model: the request sent, busy while working but not
// while a question waits, the run that ended well, which run the reply shows in which phase, and the
// balancing score the reply's run reports.
#include "OrvaneMachineUI/Health/BalanceRun.h"

#include "OrvaneMachineUI/Health/HealthPage.h"
#include "tests/OrvaneMachineUI/ReplayedRuns.h"
#include "tests/OrvaneMachineUI/RunTestRecords.h"
#include "tests/Support/QtPrinting.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::machineui;

namespace {

// The balancing over a run model that plays recordings, waiting at questions.
struct BalanceRunPlayed : test::ReplayedRuns {
    // The true passed on is what makes the recordings stop at a question until the test answers
    // it.
    explicit BalanceRunPlayed(const QStringList &names)
        : ReplayedRuns(names, true)
    {
        // The base is built by now, so the model exists when the balance takes its address.
        balance.setModel(&model);
    }

    // Declared in the derived struct, so it is destroyed before the model it points to.
    BalanceRun balance;
};

} // namespace

TEST(BalanceRunTest, AsksOnceAndReportsTheScoreOfARunThatEndedWell)
{
    BalanceRunPlayed played({ QStringLiteral("balance.jsonl") });
    // The spy is attached before the first ask, so it counts each success from the start.
    QSignalSpy succeeded(&played.balance, &BalanceRun::succeeded);
    EXPECT_FALSE(played.balance.busy());
    EXPECT_FALSE(played.balance.hasReply());
    EXPECT_EQ(played.balance.replyPhase(), QString());

    played.balance.ask();
    EXPECT_TRUE(played.balance.isWorking());
    EXPECT_TRUE(played.balance.busy());
    // ask() alone leaves the run working. fold() plays the recording into the model, and after it
    // the run has ended and its score can be read.
    played.fold();
    // Comparing the whole list also proves that one ask sends one request.
    EXPECT_EQ(played.engine.calls().requests, QStringList { HealthBalance::request });
    EXPECT_FALSE(played.balance.isWorking());
    EXPECT_EQ(succeeded.size(), 1);
    ASSERT_TRUE(played.balance.hasReply());
    EXPECT_EQ(played.balance.replyPhase(), QStringLiteral("result"));
    EXPECT_EQ(played.balance.replyRunID(), played.model.thread().last().toString(QUuid::WithoutBraces));
    EXPECT_EQ(played.balance.balancedAfter(), 81);
}

TEST(BalanceRunTest, AWaitingQuestionIsNotBusyAndARunThatFailedIsNoSuccess)
{
    // The recordings are used in this order: the first ask meets a question, the second ends in
    // failure.
    BalanceRunPlayed played({ QStringLiteral("removal.jsonl"), QStringLiteral("failed.jsonl") });
    QSignalSpy succeeded(&played.balance, &BalanceRun::succeeded);
    played.balance.ask();
    played.fold();
    ASSERT_TRUE(played.balance.isWorking());
    EXPECT_FALSE(played.balance.busy()) << "waiting for the answer";
    ASSERT_TRUE(played.balance.hasReply());
    EXPECT_EQ(played.balance.replyPhase(), QStringLiteral("asking"));

    // The answer has to name the question by its request id, which is read from the run that is
    // still waiting at the end of the thread.
    const RunState *waiting = played.model.run(played.model.thread().last());
    played.model.answer(waiting->waitingQuestion()->request.id, true);
    played.fold();
    EXPECT_EQ(succeeded.size(), 1);
    played.balance.ask();
    played.fold();
    EXPECT_EQ(played.model.thread().size(), 1) << "a new conversation once the last run ended";
    EXPECT_EQ(succeeded.size(), 1) << "the failed run is no success";
    // The reply is now the failed run, so no score is left from before.
    EXPECT_EQ(played.balance.balancedAfter(), std::nullopt);
}

TEST(BalanceRunTest, WhichRunsShowAReplyAndWhichEndedWell)
{
    // Each call gives a new run with its own id and neither question nor receipt, the state in
    // which nothing is shown yet.
    const auto run = [] {
        return RunState(QUuid::createUuid(), QStringLiteral("balance the load on my computer"),
                        QDateTime(QDate(2026, 3, 4), QTime(9, 0), Qt::UTC));
    };
    const auto ended = [&](Outcome outcome) {
        RunState state = run();
        state.receipt = test::runTestReceipt(outcome);
        return state;
    };
    RunState asked = run();
    // A default question is enough, since having one is what counts here, not its content.
    asked.questions.append(RunState::Question {});
    RunState stopped = run();
    stopped.endedWithoutReceipt = true;
    const struct {
        const char *name;
        RunState run;
        bool shows;
        bool well;
    } rows[] = {
        { "just started", run(), false, false },
        { "asked", asked, true, false },
        { "stopped without receipt", stopped, true, false },
        { "answered", ended(Outcome::answered), true, true },
        { "completed", ended(Outcome::completed), true, true },
        { "partial", ended(Outcome::partial), true, true },
        { "declined", ended(Outcome::declined), true, false },
        { "unable", ended(Outcome::unable), true, false },
        { "failed", ended(Outcome::failed), true, false },
        { "cancelled", ended(Outcome::cancelled), true, false },
        { "asked back", ended(Outcome::asked), true, false },
    };
    for (const auto &row : rows) {
        EXPECT_EQ(BalanceRun::replyShows(row.run), row.shows) << row.name;
        EXPECT_EQ(BalanceRun::endedWell(row.run), row.well) << row.name;
    }
}
