// Runs a piece of blocking work (a catalog reading, a folder listing, a duplicate search) on a worker
// thread of the given quality and lets the awaiting coroutine resume with its result. Cancelling the
// awaiting task neither stops the work nor shortens the wait.
#pragma once

#include <QCoroTask>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <utility>

namespace orvane::library {

enum class Quality { userInitiated, utility };

QThreadPool &workPool(Quality quality);

// The work's future, to be awaited. Not a coroutine itself: g++ 12 destroys a lambda handed by value to
// a coroutine twice, so the work is given to the pool before anything is awaited.
template <typename Work> auto offload(Quality quality, Work work) -> QFuture<decltype(work())>
{
    return QtConcurrent::run(&workPool(quality), std::move(work));
}

} // namespace orvane::library
