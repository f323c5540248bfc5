// Runs a tool's blocking file-system work on a worker thread of the global pool and lets the calling
// coroutine wait for it, so that no listing, walk or read runs on the caller's thread.
#pragma once

#include <QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <utility>

namespace orvane {

// Callers make the task first and await it in a statement of its own, so that no temporary of the
// awaiting expression has to live across the suspension.
template <typename Work> auto performBlocking(Work work) -> QCoro::Task<decltype(work())>
{
    QFuture<decltype(work())> future = QtConcurrent::run(QThreadPool::globalInstance(), std::move(work));
    co_return co_await future;
}

} // namespace orvane
