#include "OrvaneCore/Mutex.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using orvane::Mutex;

TEST(Mutex, SerialisesChangesFromManyThreads)
{
    Mutex<long> counter(0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                counter.withLock([](long &value) { ++value; });
        });
    for (auto &thread : threads)
        thread.join();
    EXPECT_EQ(counter.withLock([](long &value) { return value; }), 80000);
}

TEST(Mutex, FailingBodyReleasesTheLockAndKeepsItsChanges)
{
    Mutex<int> guarded(1);
    EXPECT_THROW(guarded.withLock([](int &value) {
        value = 2;
        throw std::runtime_error("body failed");
    }),
                 std::runtime_error);
    // The lock is free again at once, and the value is as the body left it.
    EXPECT_EQ(guarded.withLock([](int &value) { return value; }), 2);
}
