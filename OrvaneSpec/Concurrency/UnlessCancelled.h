// Awaiting any task in a way that a cancellation can cut short.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Concurrency/Handoff.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace orvane {

namespace detail {

template <typename T>
QCoro::Task<> forwardResult(QCoro::Task<T> task, std::shared_ptr<Handoff<Cancellable<T>>> handoff)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            handoff->deliver(true);
        } else {
            T value = co_await task;
            handoff->deliver(Cancellable<T>(std::move(value)));
        }
    } catch (...) {
        handoff->fail(std::current_exception());
    }
}

} // namespace detail

// The result of `task`, or nothing (false for a task without a result) when `cancel` is cancelled
// first. Cancelling resumes the awaiter at once, on its own thread; the task itself runs on to its end
// and its late result is dropped. This is how an object that may go away awaits an actor:
//
//     const auto receipt = co_await unlessCancelled(m_alive, m_trash->moveToTrash(paths));
//     if (!receipt) co_return; // m_alive was cancelled by the destructor: `this` is gone, touch nothing
//
// Copy the flag into the call (as above), so that the coroutine does not read it through `this`.
template <typename T>
QCoro::Task<Cancellable<T>> unlessCancelled(CancellationFlag cancel, QCoro::Task<T> task)
{
    auto handoff = std::make_shared<detail::Handoff<Cancellable<T>>>();
    // Runs on its own, holding the task, and ends with it.
    detail::forwardResult(std::move(task), handoff);
    const CancellationCallback onCancel = cancel.onCancel([handoff] { handoff->deliver(Cancellable<T> {}); });
    Cancellable<T> result = co_await handoff->wait();
    // A result that came first still resumes the awaiter later, through its thread's mailbox: an owner
    // gone in between has cancelled, and must not be handed it.
    if (cancel.isCancelled())
        co_return Cancellable<T> {};
    co_return result;
}

} // namespace orvane
