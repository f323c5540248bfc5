#include "OrvaneSpec/Concurrency/UnlessCancelled.h"

#include <QCoreApplication>

#include <coroutine>
#include <gtest/gtest.h>
#include <thread>

namespace orvane {
namespace {

// Finishes on whichever thread calls finish(), as work handed to another thread does: the coroutine
// that awaits it runs on there, and hands its result back to the awaiter's thread by posting.
struct FinishedElsewhere {
    std::coroutine_handle<> waiter;

    // What is awaited; the coroutine may copy it, so it reaches back to the work it stands for.
    struct Awaiter {
        FinishedElsewhere *work;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { work->waiter = handle; }
        int await_resume() const noexcept { return 42; }
    };

    void finish() const { waiter.resume(); }
};

QCoro::Task<int> answerOf(FinishedElsewhere &work)
{
    co_return co_await FinishedElsewhere::Awaiter { &work };
}

struct Owner {
    CancellationFlag alive;
    int applied = 0;
    ~Owner() { alive.cancel(); }
};

QCoro::Task<> apply(Owner *owner, FinishedElsewhere &work, bool &dropped)
{
    const auto answer = co_await unlessCancelled(owner->alive, answerOf(work));
    if (!answer) {
        dropped = true;
        co_return; // the owner is gone: touch nothing of it
    }
    owner->applied = *answer;
}

TEST(UnlessCancelled, AnAnswerThatArrivedBeforeItsOwnerWentIsDroppedWhenTheOwnerIsGoneByTheResumption)
{
    FinishedElsewhere work;
    bool dropped = false;
    auto *owner = new Owner;
    auto applying = apply(owner, work, dropped);

    // The answer is delivered on another thread, and its resumption waits in this thread's mailbox...
    std::thread([&work] { work.finish(); }).join();
    // ...while the owner goes before this thread gets to it.
    delete owner;
    QCoro::waitFor(applying);

    // Handing the answer over would have written into the freed owner (AddressSanitizer reports it too).
    EXPECT_TRUE(dropped);
}

TEST(UnlessCancelled, AnAnswerWhoseOwnerStaysIsHandedOver)
{
    FinishedElsewhere work;
    bool dropped = false;
    Owner owner;
    auto applying = apply(&owner, work, dropped);

    std::thread([&work] { work.finish(); }).join();
    QCoro::waitFor(applying);

    EXPECT_FALSE(dropped);
    EXPECT_EQ(owner.applied, 42);
}

} // namespace
} // namespace orvane
