// Blocking work (a catalog reading, a folder listing, a storage scan, a run of a system program) moved
// off the caller's thread onto a worker of a named pool, so that the caller's coroutine waits for it
// without holding its thread. Cancelling the awaiting task neither stops the work nor shortens the wait.
// The pools and the wait for them at the process's end are `OrvaneCore/WorkerPools.h`'s.
#pragma once

#include "OrvaneCore/WorkerPools.h"

#include <QFuture>
#include <QPromise>
#include <QRunnable>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace orvane {

namespace detail {

template <typename Work, typename Result> class OffloadedWork final : public QRunnable {
public:
    OffloadedWork(Work work, QPromise<Result> promise)
        : m_work(std::move(work))
        , m_promise(std::move(promise))
    {
    }

    void run() override
    {
        try {
            if constexpr (std::is_void_v<Result>) {
                m_work();
            } else {
                m_promise.addResult(m_work());
            }
        } catch (...) {
            m_promise.setException(std::current_exception());
        }
        m_promise.finish();
    }

private:
    Work m_work;
    QPromise<Result> m_promise;
};

template <typename Result> QCoro::Task<Result> awaitFuture(QFuture<Result> future)
{
    co_return co_await future;
}

} // namespace detail

// The work's future, to be awaited. Not a coroutine itself: g++ 12 destroys a lambda handed by value to
// a coroutine twice, so the work is given to the pool before anything is awaited. Await the future from
// a named variable, in a statement of its own, for the same reason:
//
//     QFuture<Ranked> ranking = offload(Quality::userInitiated, [core] { return core->rank(); });
//     Ranked ranked = co_await ranking;
template <typename Work> auto offload(Quality quality, Work work) -> QFuture<std::invoke_result_t<Work &>>
{
    using Result = std::invoke_result_t<Work &>;
    QPromise<Result> promise;
    QFuture<Result> future = promise.future();
    promise.start();
    poolFor(quality).start(new detail::OffloadedWork<Work, Result>(std::move(work), std::move(promise)));
    return future;
}

// The same as a task, for a caller that hands the wait on (`return offloadTask(…);`) rather than
// awaiting it itself.
template <typename Work>
auto offloadTask(Quality quality, Work work) -> QCoro::Task<std::invoke_result_t<Work &>>
{
    QFuture<std::invoke_result_t<Work &>> future = offload(quality, std::move(work));
    return detail::awaitFuture(future);
}

} // namespace orvane
