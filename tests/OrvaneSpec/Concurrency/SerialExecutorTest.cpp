/*
 * Checks an executor that runs jobs one at a time on a thread other than the main one, and the
 * actor wrapper that guards state with it. Jobs are posted without a result or run with an
 * awaitable one, and awaiters resume on the main thread through its event loop. Latches and
 * semaphores hold jobs at known points so that cancellation, destruction and time limits can be
 * tested without relying on timing. An empty job at the end of a queue often serves as a marker
 * that the earlier ones are finished.
 */
#include "OrvaneSpec/Concurrency/SerialExecutor.h"

#include "OrvaneSpec/Concurrency/Isolated.h"
#include "OrvaneSpec/Concurrency/UnlessCancelled.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <semaphore>
#include <stdexcept>
#include <thread>
#include <vector>

namespace orvane {
namespace {

QThread *mainThread()
{
    return QCoreApplication::instance()->thread();
}

// Counts jobs inside the executor at once; more than one means two jobs overlapped.
struct OverlapProbe {
    std::atomic<int> inside { 0 };
    std::atomic<int> most { 0 };
    std::atomic<bool> ranOnMainThread { false };

    // Raises the highest count seen without a lock. If a second job enters while one is inside,
    // now is 2 and most is 1, so 2 is stored; when another thread changes most first, the failed
    // exchange reloads seen and the loop decides again.
    void enter()
    {
        const int now = ++inside;
        int seen = most.load();
        while (now > seen && !most.compare_exchange_weak(seen, now)) { }
        if (QThread::currentThread() == mainThread()) {
            ranOnMainThread = true;
        }
        std::this_thread::yield(); // widen the window in which an overlap would show
    }

    void leave() { --inside; }
};

// Source 0 to 3 is a producer thread and 4 is the main thread; the sequence counts up separately
// within a source.
struct Entry {
    int source;
    int sequence;
};

// Returns the thread on which the coroutine continued after the job, and reports through the
// reference whether the right result came back.
QCoro::Task<QThread *> threadResumedOn(QCoro::Task<int> job, int expected, bool &resultRight)
{
    const int result = co_await job;
    resultRight = result == expected;
    co_return QThread::currentThread();
}

TEST(SerialExecutor, RunsJobsOneAtATimeInSubmissionOrderOffTheMainThread)
{
    constexpr int producers = 4;
    constexpr int perProducer = 250;
    constexpr int fromMain = 100;
    constexpr int mainSource = producers;

    SerialExecutor executor;
    OverlapProbe probe;
    std::vector<Entry> order; // written by jobs only: the executor is its only guard

    // Builds a job for one source and number. The threads use this factory by reference, so they
    // are joined before it goes out of scope.
    auto job = [&probe, &order](int source, int sequence) {
        return [&probe, &order, source, sequence] {
            probe.enter();
            order.push_back(Entry { source, sequence });
            probe.leave();
            return sequence;
        };
    };

    std::vector<std::thread> threads;
    for (int source = 0; source < producers; ++source) {
        // The source is captured by value because the loop variable changes while the threads run.
        threads.emplace_back([&executor, &job, source] {
            for (int sequence = 0; sequence < perProducer; ++sequence) {
                executor.post(job(source, sequence));
            }
        });
    }
    std::vector<QCoro::Task<QThread *>> awaiters;
    // The awaiters hold references to single elements, so the storage must not move; a
    // vector<bool> could not give plain bool references at all.
    std::array<bool, fromMain> resultsRight {};
    for (int sequence = 0; sequence < fromMain; ++sequence) {
        awaiters.push_back(threadResumedOn(executor.run(job(mainSource, sequence)), sequence,
                                           resultsRight[std::size_t(sequence)]));
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    for (auto &awaiter : awaiters) {
        EXPECT_EQ(QCoro::waitFor(awaiter), mainThread()) << "the awaiter resumes on its own thread";
    }
    // Queued after every post above, so once it has run, all have.
    QCoro::waitFor(executor.run([] {}));

    EXPECT_EQ(probe.most.load(), 1) << "two jobs overlapped";
    EXPECT_FALSE(probe.ranOnMainThread.load());
    // 4 × 250 posted jobs and 100 awaited ones make 1100.
    ASSERT_EQ(order.size(), std::size_t(producers * perProducer + fromMain));
    std::vector<int> next(producers + 1, 0);
    for (const Entry &entry : order) {
        // Sources may interleave freely, so order is checked per source: next holds the number due
        // from it, and a lost, repeated or swapped job breaks the match.
        EXPECT_EQ(entry.sequence, next[entry.source]++) << "source " << entry.source << " out of order";
    }
    EXPECT_EQ(std::count(resultsRight.begin(), resultsRight.end(), true), fromMain);
}

// QCoro::waitFor cannot carry an exception out, so the awaiting coroutine catches it.
QCoro::Task<bool> failsWithRuntimeError(QCoro::Task<int> job)
{
    try {
        co_await job;
    } catch (const std::runtime_error &) {
        co_return true;
    }
    // Reached when the job returned normally, which the caller counts as a failure.
    co_return false;
}

TEST(SerialExecutor, AThrowingJobFailsItsAwaiterAndTheExecutorGoesOn)
{
    SerialExecutor executor;
    auto failing
        = failsWithRuntimeError(executor.run([]() -> int { throw std::runtime_error("disk gone"); }));
    // Queued behind the throwing job, so its result shows that the exception did not stop the
    // queue.
    auto after = executor.run([] { return 2; });
    EXPECT_TRUE(QCoro::waitFor(failing));
    EXPECT_EQ(QCoro::waitFor(after), 2);
}

// An actor whose state its jobs touch. Under AddressSanitizer a job that ran after the actor was
// destroyed would be reported as a use after free.
struct Counter {
    int count = 0;
};

TEST(SerialExecutor, DestroyingTheActorRunsItsQueuedJobsFirstAndTheirAwaitersStillGetResults)
{
    constexpr int jobs = 200;
    auto actor = std::make_unique<Isolated<Counter>>();
    std::vector<int> log; // outlives the actor
    std::latch firstMayFinish(1);

    std::vector<QCoro::Task<int>> results;
    // Holds the executor at the first job, so the others can pile up behind it before the actor is
    // destroyed. A job logs the count before raising it: job i logs i and returns i + 1.
    results.push_back(actor->run([&firstMayFinish, &log](Counter &state) {
        firstMayFinish.wait();
        log.push_back(state.count);
        return ++state.count;
    }));
    for (int i = 1; i < jobs; ++i) {
        results.push_back(actor->run([&log](Counter &state) {
            log.push_back(state.count);
            return ++state.count;
        }));
    }
    // The release comes from another thread because reset blocks this one; counting down after the
    // reset would never be reached.
    std::thread releaser([&firstMayFinish] { firstMayFinish.count_down(); });
    actor.reset(); // blocks until every queued job has run
    releaser.join();

    ASSERT_EQ(log.size(), std::size_t(jobs)) << "the destructor returned before the queue was empty";
    for (int i = 0; i < jobs; ++i) {
        EXPECT_EQ(log[i], i);
        // The results are read after the actor is gone, so they must not depend on it.
        EXPECT_EQ(QCoro::waitFor(results[i]), i + 1);
    }
}

// A page model that awaits an actor and may be destroyed before the answer comes.
struct Model {
    CancellationFlag alive;
    int applied = 0;
    // Cancelling here resumes whoever awaits on behalf of this model, with an empty value, before
    // the memory is reused.
    ~Model() { alive.cancel(); }
};

// After the await, the model pointer may be dangling; only an engaged value proves the flag was
// not cancelled, so the value is checked before the model is touched. The dropped flag belongs to
// the test and stays valid.
QCoro::Task<> refresh(Model *model, Isolated<Counter> &actor, std::latch &answer, bool &dropped)
{
    QCoro::Task<int> counting = actor.run([&answer](Counter &state) {
        answer.wait();
        return ++state.count;
    });
    const auto value = co_await unlessCancelled(model->alive, std::move(counting));
    if (!value) {
        dropped = true;
        co_return; // the model is gone: touch nothing of it
    }
    model->applied = *value;
}

TEST(SerialExecutor, AnAwaiterDestroyedBeforeTheAnswerResumesAtOnceAndTheLateResultIsDropped)
{
    Isolated<Counter> actor;
    std::latch answer(1);
    bool dropped = false;

    auto *model = new Model;
    auto following = refresh(model, actor, answer, dropped);
    // The job is still held by the latch, so only the cancellation in the destructor can make the
    // awaiter ready.
    delete model;
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(following.isReady()) << "the awaiter waits for the job although its model is gone";

    answer.count_down();
    // The job does finish; its late answer must reach nobody (writing it into the deleted model would
    // also be reported by AddressSanitizer).
    EXPECT_EQ(QCoro::waitFor(actor.run([](Counter &state) { return state.count; })), 1);
    QCoro::waitFor(following);
    EXPECT_TRUE(dropped);
}

struct CancellationCase {
    const char *name;
    bool cancelBeforeStart;
    bool cancelWhileRunning;
    bool jobRuns;
    std::optional<int> result;

    // Lets GoogleTest print the case by name instead of dumping its bytes.
    friend void PrintTo(const CancellationCase &c, std::ostream *out) { *out << c.name; }
};

class SerialExecutorCancellation : public testing::TestWithParam<CancellationCase> { };

TEST_P(SerialExecutorCancellation, SkipsOrDropsAsTheFlagSays)
{
    const CancellationCase &c = GetParam();
    SerialExecutor executor;
    std::latch gate(1), started(1), finish(1);
    std::atomic<bool> ran { false };
    CancellationFlag flag;

    // Occupies the executor until the gate opens, so the job below is certainly still queued when
    // the flag is cancelled before the start.
    auto blocker = executor.run([&gate] { gate.wait(); });
    auto job = executor.run(flag, [&] {
        started.count_down();
        finish.wait();
        ran = true;
        return 7;
    });
    if (c.cancelBeforeStart) {
        flag.cancel();
    }
    gate.count_down();
    if (c.cancelWhileRunning) {
        // Ensures that the job is inside its body, past the point where it could be skipped. It
        // then stays parked on finish, so readiness can come only from the flag.
        started.wait();
        flag.cancel();
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(job.isReady()) << "the awaiter waits for the job although its flag is cancelled";
        finish.count_down();
        EXPECT_EQ(QCoro::waitFor(job), c.result);
    } else {
        // Opened before waiting, or a job that does run would block forever.
        finish.count_down();
        EXPECT_EQ(QCoro::waitFor(job), c.result);
    }
    QCoro::waitFor(blocker);
    // Once this empty job has run, the one before it has either finished or been skipped, so ran
    // is final. In the case cancelled while running it is true although the result is empty.
    QCoro::waitFor(executor.run([] {}));
    EXPECT_EQ(ran.load(), c.jobRuns);
}

INSTANTIATE_TEST_SUITE_P(Cases, SerialExecutorCancellation,
                         testing::Values(CancellationCase { "neverCancelled", false, false, true, 7 },
                                         CancellationCase {
                                             "cancelledBeforeItStarts", true, false, false, {} },
                                         CancellationCase { "cancelledWhileItRuns", false, true, true, {} }),
                         [](const auto &each) { return std::string(each.param.name); });

// The application's end waits for jobs still running on any executor, and gives up when told.
TEST(SerialExecutor, WaitingUntilAllIdleWaitsForARunningJobWithinItsLimit)
{
    std::binary_semaphore release(0);
    std::atomic<bool> finished = false;
    {
        auto executor = std::make_unique<SerialExecutor>();
        executor->post([&] {
            release.acquire();
            finished = true;
        });
        // The job is parked on the semaphore, so the 50 ms run out and the wait reports false;
        // after the release, 60 seconds is just an upper limit.
        EXPECT_FALSE(SerialExecutor::waitUntilAllIdle(std::chrono::milliseconds(50)));
        EXPECT_FALSE(finished);
        release.release();
        EXPECT_TRUE(SerialExecutor::waitUntilAllIdle(std::chrono::seconds(60)));
        EXPECT_TRUE(finished);
    }
}

} // namespace
} // namespace orvane
