/*
 * Checks a race between an operation and a time limit, run on a clock that the test moves by hand.
 * Each test starts the operation through WithinTime, advances the clock with settle, and then
 * looks at the answer, at the sleepers left on the clock and at the shared Progress. Neither side
 * of the race is cancelled when the other wins.
 */
#include "OrvaneSpec/Library/WithinTime.h"

#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

using namespace std::chrono_literals;

struct Progress {
    bool finished = false;
};

// An operation that takes `duration` on the clock, then gives `value` and notes that it finished.
auto slowOperation(ManualClock &clock, std::chrono::milliseconds duration, std::optional<int> value,
                   std::shared_ptr<Progress> progress)
{
    // The coroutine reads its captures from the closure, so the closure must live until the body
    // ends, and the clock, held by reference, must outlive both.
    return [&clock, duration, value, progress]() -> QCoro::Task<std::optional<int>> {
        co_await clock.sleep(duration);
        progress->finished = true;
        co_return std::as_const(value);
    };
}

// Lets every sleeper that is due wake and finish.
void settle(ManualClock &clock, std::chrono::milliseconds step)
{
    // The clock must move first: the events handled afterwards are those its wake-ups may have
    // posted.
    clock.advance(step);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace

TEST(WithinTime, GivesTheAnswerThatComesBeforeTheLimit)
{
    ManualClock clock;
    auto progress = std::make_shared<Progress>();
    auto answer = WithinTime::answer<int>(100ms, slowOperation(clock, 10ms, 7, progress), clock);
    settle(clock, 10ms);
    EXPECT_EQ(QCoro::waitFor(answer), 7);
    EXPECT_EQ(clock.sleeperCount(), 1) << "the timer sleeps on after an early answer";
    settle(clock, 90ms);
    EXPECT_EQ(clock.sleeperCount(), 0);
}

TEST(WithinTime, GivesNothingAtTheLimitAndDropsTheLateAnswer)
{
    ManualClock clock;
    auto progress = std::make_shared<Progress>();
    {
        auto answer = WithinTime::answer<int>(100ms, slowOperation(clock, 500ms, 7, progress), clock);
        settle(clock, 99ms);
        EXPECT_FALSE(answer.isReady());
        settle(clock, 1ms);
        EXPECT_EQ(QCoro::waitFor(answer), std::nullopt);
    } // the caller is gone; the operation is not cancelled
    // The clock stands at 100 ms and the operation needs 500.
    EXPECT_FALSE(progress->finished);
    settle(clock, 400ms);
    EXPECT_TRUE(progress->finished) << "the slow side ran to its end on what it owns";
    // Only the test's own pointer is left, so the finished operation has released its captures.
    EXPECT_EQ(progress.use_count(), 1) << "and let go of it";
}

TEST(WithinTime, NothingGivenEarlyIsNothingAtOnce)
{
    ManualClock clock;
    auto progress = std::make_shared<Progress>();
    auto answer = WithinTime::answer<int>(1h, slowOperation(clock, 0ms, std::nullopt, progress), clock);
    EXPECT_TRUE(answer.isReady()) << "no need to wait for the limit";
    EXPECT_EQ(QCoro::waitFor(answer), std::nullopt);
    // Lets the limit's timer run out while the clock still exists.
    settle(clock, 1h);
}

} // namespace orvane
