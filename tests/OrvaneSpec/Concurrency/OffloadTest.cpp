/*
 * Checks that work handed to quality-specific thread pools runs off the main thread and that its
 * result or exception comes back through a future or task. It also checks that a timed wait
 * reports whether such work is still running.
 */
#include "OrvaneSpec/Concurrency/Offload.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace orvane {
namespace {

struct Seen {
    bool offMainThread = false;
    bool onItsPool = false;
};

QCoro::Task<Seen> runOn(Quality quality)
{
    QFuture<Seen> work = offload(quality, [quality] {
        return Seen { QThread::currentThread() != QCoreApplication::instance()->thread(),
                      poolFor(quality).activeThreadCount() > 0 };
    });
    Seen seen = co_await work;
    co_return seen;
}

TEST(Offload, EachQualityRunsTheWorkOnAWorkerOfItsOwnPool)
{
    for (const Quality quality :
         { Quality::userInitiated, Quality::utility, Quality::background, Quality::programs }) {
        const Seen seen = QCoro::waitFor(runOn(quality));
        EXPECT_TRUE(seen.offMainThread) << int(quality);
        EXPECT_TRUE(seen.onItsPool) << int(quality);
    }
    EXPECT_NE(&poolFor(Quality::userInitiated), &poolFor(Quality::utility));
    EXPECT_NE(&poolFor(Quality::background), QThreadPool::globalInstance());
}

TEST(Offload, TheEndWaitsForWorkStillRunning)
{
    // Shared ownership keeps the flag alive for the worker even if the test's own scope ends
    // first.
    auto release = std::make_shared<std::atomic<bool>>(false);
    QFuture<void> work = offload(Quality::utility, [release] {
        while (!release->load())
            QThread::msleep(1);
    });
    EXPECT_FALSE(waitForOffloadedWork(std::chrono::milliseconds(20))) << "the work holds its worker";
    EXPECT_FALSE(work.isFinished());
    // Must come before the second wait, or the loop would hold its worker for the full 60 seconds.
    release->store(true);
    EXPECT_TRUE(waitForOffloadedWork(std::chrono::seconds(60)));
    EXPECT_TRUE(work.isFinished());
}

TEST(Offload, TakesMoveOnlyWorkAndHandsTheResultToATask)
{
    auto owned = std::make_unique<int>(41);
    // The captured unique_ptr makes this lambda impossible to copy, so offloading has to move it
    // all the way; 41 + 1 gives 42.
    QCoro::Task<int> task = offloadTask(Quality::utility, [owned = std::move(owned)] { return *owned + 1; });
    EXPECT_EQ(QCoro::waitFor(std::move(task)), 42);
}

TEST(Offload, AFailureOfTheWorkReachesTheFutureInsteadOfEndingTheProcess)
{
    QFuture<int> failed = offload(Quality::utility, []() -> int { throw std::runtime_error("no"); });
    // Waiting on the future rethrows what the work threw on its worker.
    EXPECT_THROW(failed.waitForFinished(), std::runtime_error);

    bool ran = false;
    QFuture<void> done = offload(Quality::utility, [&ran] { ran = true; });
    done.waitForFinished();
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace orvane
