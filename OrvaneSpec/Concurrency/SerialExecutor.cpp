#include "OrvaneSpec/Concurrency/SerialExecutor.h"

#include "OrvaneCore/Mutex.h"

#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <limits>
#include <optional>
#include <semaphore>

namespace orvane {

struct SerialExecutor::Shared {
    struct Queue {
        std::deque<detail::Job> jobs;
        bool draining = false; // a worker owns the queue until it finds it empty
        bool stopping = false; // the executor is being destroyed and waits for the queue to empty
    };

    Mutex<Queue> queue;
    std::binary_semaphore drained { 0 };
};

namespace {

// The executor whose job runs on this thread, for isCurrent().
thread_local const void *t_currentExecutor = nullptr;

// A pool of its own, so that actors never wait behind bulk work on the global pool. An executor uses
// one thread only while it has work; idle threads expire.
QThreadPool &actorPool()
{
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(64);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

} // namespace

SerialExecutor::SerialExecutor()
    : m_shared(std::make_shared<Shared>())
{
}

SerialExecutor::~SerialExecutor()
{
    Q_ASSERT_X(!isCurrent(), "SerialExecutor", "an executor cannot be destroyed by one of its own jobs");
    const bool mustWait = m_shared->queue.withLock([](Shared::Queue &queue) {
        queue.stopping = true;
        return queue.draining;
    });
    if (mustWait) {
        m_shared->drained.acquire();
    }
}

bool SerialExecutor::isCurrent() const
{
    return t_currentExecutor == m_shared.get();
}

bool SerialExecutor::waitUntilAllIdle(std::chrono::milliseconds limit)
{
    return actorPool().waitForDone(int(std::min<qint64>(limit.count(), std::numeric_limits<int>::max())));
}

void SerialExecutor::enqueue(detail::Job job)
{
    const bool startWorker = m_shared->queue.withLock([&job](Shared::Queue &queue) {
        queue.jobs.push_back(std::move(job));
        return !std::exchange(queue.draining, true);
    });
    if (!startWorker) {
        return;
    }
    actorPool().start([shared = m_shared] {
        const void *const outer = std::exchange(t_currentExecutor, shared.get());
        for (;;) {
            // Declared inside the loop: a job and what it captured are destroyed before the queue is
            // seen empty, so nothing of a job outlives the executor's destructor.
            std::optional<detail::Job> next;
            bool stopping = false;
            shared->queue.withLock([&](Shared::Queue &queue) {
                if (queue.jobs.empty()) {
                    queue.draining = false;
                    stopping = queue.stopping;
                    return;
                }
                next.emplace(std::move(queue.jobs.front()));
                queue.jobs.pop_front();
            });
            if (!next) {
                t_currentExecutor = outer;
                if (stopping) {
                    shared->drained.release(); // the destructor may return at once: touch nothing after
                }
                return;
            }
            (*next)();
        }
    });
}

} // namespace orvane
