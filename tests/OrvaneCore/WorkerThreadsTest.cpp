#include "OrvaneCore/WorkerThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

using orvane::runOnThreads;
using orvane::WorkerThreads;

namespace {

// A flag threads wait on until they are stopped: the state a walk's workers wait for more work in.
struct StopSignal {
    std::mutex lock;
    std::condition_variable changed;
    bool stopped = false;

    void stop()
    {
        {
            const std::lock_guard guard(lock);
            stopped = true;
        }
        changed.notify_all();
    }
    void waitUntilStopped()
    {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return stopped; });
    }
};

} // namespace

TEST(WorkerThreads, RunsEveryIndexOnceTheFirstOnTheCallingThread)
{
    for (const std::size_t threads : { 0u, 1u, 2u, 7u }) {
        SCOPED_TRACE(threads);
        std::mutex lock;
        std::map<std::size_t, int> runs;
        std::map<std::size_t, std::thread::id> ranOn;
        runOnThreads(threads, [&](std::size_t index) {
            const std::lock_guard guard(lock);
            ++runs[index];
            ranOn[index] = std::this_thread::get_id();
        });
        // Every index has returned, once each, by the time the call returns.
        const std::size_t expected = std::max<std::size_t>(threads, 1);
        ASSERT_EQ(runs.size(), expected);
        for (const auto &[index, count] : runs)
            EXPECT_EQ(count, 1) << index;
        EXPECT_EQ(ranOn.at(0), std::this_thread::get_id());
        std::set<std::thread::id> distinct;
        for (const auto &[index, id] : ranOn)
            distinct.insert(id);
        EXPECT_EQ(distinct.size(), expected);
    }
}

TEST(WorkerThreads, JoinWaitsForThreadsStartedWhileItWaits)
{
    // Each thread starts the next one before it ends, as a scan's measurers start more when a walk
    // hands over folders.
    WorkerThreads workers;
    std::atomic<int> ran { 0 };
    std::function<void(int)> chain = [&](int left) {
        if (left > 1)
            workers.start([&chain, left] { chain(left - 1); });
        ran.fetch_add(1);
    };
    workers.start([&] { chain(6); });
    workers.join();
    EXPECT_EQ(ran.load(), 6);
    EXPECT_EQ(workers.started(), 6u);
}

TEST(WorkerThreads, AThreadsExceptionStopsTheOthersAndComesOutOfJoin)
{
    StopSignal signal;
    WorkerThreads workers([&] { signal.stop(); });
    std::atomic<int> waitersDone { 0 };
    for (int t = 0; t < 3; ++t)
        workers.start([&] {
            signal.waitUntilStopped(); // would wait for ever for the thread that failed
            waitersDone.fetch_add(1);
        });
    workers.start([] { throw std::runtime_error("folder gone"); });
    try {
        workers.join();
        ADD_FAILURE() << "join() kept the thread's exception to itself";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "folder gone");
    }
    EXPECT_EQ(waitersDone.load(), 3);
    // Handed on once: a second join has nothing left to throw.
    EXPECT_NO_THROW(workers.join());
}

TEST(WorkerThreads, ACallerLeavingByAnExceptionStopsAndJoinsItsThreads)
{
    StopSignal signal;
    std::atomic<int> waitersDone { 0 };
    try {
        WorkerThreads workers([&] { signal.stop(); });
        for (int t = 0; t < 2; ++t)
            workers.start([&] {
                signal.waitUntilStopped();
                waitersDone.fetch_add(1);
            });
        throw std::logic_error("caller failed");
    } catch (const std::logic_error &) {
    }
    // Both had ended before the caller's state went.
    EXPECT_EQ(waitersDone.load(), 2);
}

TEST(WorkerThreads, TheCallingThreadsExceptionComesOutAfterTheOthersReturned)
{
    StopSignal signal;
    std::atomic<int> othersDone { 0 };
    EXPECT_THROW(runOnThreads(
                     4,
                     [&](std::size_t index) {
                         if (index == 0)
                             throw std::runtime_error("first part failed");
                         signal.waitUntilStopped();
                         othersDone.fetch_add(1);
                     },
                     [&] { signal.stop(); }),
                 std::runtime_error);
    EXPECT_EQ(othersDone.load(), 3);
}
