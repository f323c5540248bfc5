/*
 * Drives sleeps on a hand-moved clock and on the system clock, checking when they end and with
 * what result. On the manual clock nothing wakes until advance reaches a deadline, and woken
 * coroutines resume through the event loop, so posted events are delivered before the tests look.
 * A sleep gives true when it ran its course and false when it was cut short.
 */
#include "OrvaneSpec/Concurrency/ManualClock.h"

#include <QCoreApplication>

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace orvane {
namespace {

using namespace std::chrono_literals;

// Notes the id on waking, so the list shows the order in which sleepers resumed. Clock and list
// are references and must outlive the task.
QCoro::Task<bool> sleepThenNote(Clock &clock, std::chrono::milliseconds duration, int id,
                                std::vector<int> &woke)
{
    const bool slept = co_await clock.sleep(duration);
    woke.push_back(id);
    co_return slept;
}

TEST(ManualClock, SleepsEndInDeadlineOrderOnlyWhenTheClockReachesThem)
{
    ManualClock clock;
    const Clock::MonotonicTime startMonotonic = clock.monotonicNow();
    const QDateTime startWall = clock.wallNow();
    std::vector<int> woke;
    std::vector<QCoro::Task<bool>> sleeps;
    sleeps.push_back(sleepThenNote(clock, 3s, 3, woke));
    sleeps.push_back(sleepThenNote(clock, 1s, 1, woke));
    sleeps.push_back(sleepThenNote(clock, 2s, 2, woke));
    sleeps.push_back(sleepThenNote(clock, 1s, 11, woke)); // same deadline: after the first
    EXPECT_EQ(clock.sleeperCount(), 4);

    // One millisecond short of the earliest deadline.
    clock.advance(999ms);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(woke.empty());

    clock.setWallTime(startWall.addYears(1)); // wall time does not wake sleeps
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(woke.empty());

    clock.advance(1ms);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(woke, (std::vector<int> { 1, 11 }));

    // One jump passes both the 2 s and the 3 s deadline, yet they must still wake in that order.
    clock.advance(5s);
    for (auto &sleep : sleeps) {
        EXPECT_TRUE(QCoro::waitFor(sleep));
    }
    EXPECT_EQ(woke, (std::vector<int> { 1, 11, 2, 3 }));
    EXPECT_EQ(clock.monotonicNow() - startMonotonic, 6s);
    // The 999 ms came before the wall time was set, so only 1 ms + 5000 ms count; the monotonic
    // time has all 6 s.
    EXPECT_EQ(clock.wallNow(), startWall.addYears(1).addMSecs(5001)) << "set, then moved by what came after";
    EXPECT_EQ(clock.wallNow().timeSpec(), Qt::UTC);
}

TEST(ManualClock, ASleepEndsEarlyWithFalseWhenCancelledOrWhenTheClockGoes)
{
    auto clock = std::make_unique<ManualClock>();
    CancellationFlag flag;
    auto cancelled = clock->sleep(1h, flag);
    auto orphaned = clock->sleep(1h);
    flag.cancel();
    EXPECT_FALSE(QCoro::waitFor(cancelled));
    // The cancelled sleep has left the clock; the orphaned one is still there until the clock is
    // destroyed.
    EXPECT_EQ(clock->sleeperCount(), 1);

    clock.reset();
    EXPECT_FALSE(QCoro::waitFor(orphaned));
}

TEST(SystemClock, ACancelledSleepEndsAtOnceAndAnEmptyOneDoesNotWait)
{
    Clock &clock = Clock::system();
    CancellationFlag flag;
    auto sleeping = clock.sleep(1h, flag);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(sleeping.isReady());
    flag.cancel();
    EXPECT_FALSE(QCoro::waitFor(sleeping));
    EXPECT_TRUE(QCoro::waitFor(clock.sleep(0ms)));
    EXPECT_EQ(clock.wallNow().timeSpec(), Qt::UTC);
}

} // namespace
} // namespace orvane
