/*
 * Checks that copies of a cancellation flag act as one, that callbacks follow the lifetime of
 * their registration, and that cancelling works across threads.
 */
#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace orvane {
namespace {

TEST(CancellationFlag, CopiesShareOneFlagWhoseCallbacksRunOnceWhileRegistered)
{
    CancellationFlag owner;
    const CancellationFlag task = owner;
    int kept = 0;
    int withdrawn = 0;
    // The returned registration has to be held: the callback stays registered only as long as this
    // object lives, as the inner scope below shows with one that is gone before the cancel.
    const CancellationCallback keptRegistration = task.onCancel([&kept] { ++kept; });
    {
        const CancellationCallback gone = task.onCancel([&withdrawn] { ++withdrawn; });
    }

    EXPECT_FALSE(task.isCancelled());
    EXPECT_TRUE(owner.cancel());
    EXPECT_FALSE(owner.cancel()) << "only the first cancel does it";
    EXPECT_TRUE(task.isCancelled());
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(withdrawn, 0);

    int late = 0;
    const CancellationCallback lateRegistration = task.onCancel([&late] { ++late; });
    EXPECT_EQ(late, 1) << "a callback registered after the cancel runs at once";
}

TEST(CancellationFlag, ACancelOnAnotherThreadIsSeenAndCallsBackThere)
{
    CancellationFlag flag;
    std::atomic<std::thread::id> calledOn {};
    const CancellationCallback registration
        = flag.onCancel([&calledOn] { calledOn = std::this_thread::get_id(); });
    std::thread canceller([flag] { flag.cancel(); });
    // The id must be read before join, because a joined std::thread reports the id of no thread.
    const std::thread::id cancellerId = canceller.get_id();
    canceller.join();
    EXPECT_TRUE(flag.isCancelled());
    EXPECT_EQ(calledOn.load(), cancellerId);
}

TEST(CancellationFlag, NeverCannotBeCancelled)
{
    // Cancelling this flag reports false and changes nothing, so the callback is never reached.
    const CancellationFlag flag = CancellationFlag::never();
    bool called = false;
    const CancellationCallback registration = flag.onCancel([&called] { called = true; });
    EXPECT_FALSE(flag.cancel());
    EXPECT_FALSE(flag.isCancelled());
    EXPECT_FALSE(called);
}

} // namespace
} // namespace orvane
