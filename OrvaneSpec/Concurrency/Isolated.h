// An actor's mutable state, reachable only from jobs on the actor's own executor.
#pragma once

#include "OrvaneSpec/Concurrency/SerialExecutor.h"

#include <utility>

namespace orvane {

// Holds the state and the executor together, so that the order of destruction is right by
// construction: the executor goes first (running what is queued while the state still exists), then
// the state. The only way to the state is a job, as the only way into a Mutex is withLock().
//
//     class HomeTrash {
//     public:
//         QCoro::Task<TrashReceipt> moveToTrash(QStringList paths)
//         {
//             return m_state.run([paths](State &state) { return state.move(paths); });
//         }
//     private:
//         struct State { ... };
//         Isolated<State> m_state; // declared last, so it is destroyed first
//     };
//
// Declare it after every other member that its jobs read (jobs may read the actor's immutable
// settings), so that it is destroyed before them. A job returns values, never references into the state.
template <typename State> class Isolated {
public:
    template <typename... Args>
    explicit Isolated(Args &&...args)
        : m_state(std::forward<Args>(args)...)
    {
    }

    Isolated(const Isolated &) = delete;
    Isolated &operator=(const Isolated &) = delete;

    // QCoro::Task<int> counting = isolated.run([](State &state) { return state.count; });
    // const int count = co_await counting;
    // Inside a coroutine the job is made in a statement of its own: GCC 12 destroys the captures of a
    // lambda made inside an awaited expression twice.
    template <typename F> auto run(F work)
    {
        return m_executor.run([this, work = std::move(work)]() mutable { return work(m_state); });
    }

    // As SerialExecutor::run(CancellationFlag, F): skipped when cancelled before it starts; the
    // awaiter gets nothing once the flag is cancelled.
    template <typename F> auto run(CancellationFlag cancel, F work)
    {
        return m_executor.run(std::move(cancel),
                              [this, work = std::move(work)]() mutable { return work(m_state); });
    }

    // Queues a job nobody awaits. It must not throw: an exception there ends the application.
    template <typename F> void post(F work)
    {
        m_executor.post([this, work = std::move(work)]() mutable { work(m_state); });
    }

    bool isCurrent() const { return m_executor.isCurrent(); }

private:
    State m_state;
    SerialExecutor m_executor; // after m_state: destroyed first
};

} // namespace orvane
