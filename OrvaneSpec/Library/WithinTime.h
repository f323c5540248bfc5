// Runs an asynchronous operation against a time limit: its answer when it comes first, nothing when
// the limit passes first. Neither side is cancelled when the other wins: an operation that runs past
// the limit goes on and its answer is dropped, and the timer sleeps on after an early answer. Both
// run as tasks of their own that share ownership of the hand-off, so the slower one touches nothing
// the caller may have dropped; the operation itself is kept alive by its own task.
#pragma once

#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Handoff.h"

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace orvane {

struct WithinTime {
    WithinTime() = delete;

    // `operation` is called once, at once; it gives an optional value. `clock` must outlive the limit.
    template <typename T, typename Operation>
    static QCoro::Task<std::optional<T>> answer(std::chrono::milliseconds limit, Operation operation,
                                                Clock &clock = Clock::system())
    {
        // The first delivery wins under the hand-off's lock; a later one is dropped.
        auto handoff = std::make_shared<detail::Handoff<std::optional<T>>>();
        run<T>(std::move(operation), handoff);
        wait<T>(limit, clock, handoff);
        co_return co_await handoff->wait();
    }

private:
    // Each takes its arguments by value: the coroutine frame owns them until it ends.
    template <typename T, typename Operation>
    static QCoro::Task<> run(Operation operation, std::shared_ptr<detail::Handoff<std::optional<T>>> handoff)
    {
        try {
            std::optional<T> value = co_await operation();
            handoff->deliver(std::move(value));
        } catch (...) {
            handoff->fail(std::current_exception());
        }
    }

    template <typename T>
    static QCoro::Task<> wait(std::chrono::milliseconds limit, Clock &clock,
                              std::shared_ptr<detail::Handoff<std::optional<T>>> handoff)
    {
        co_await clock.sleep(limit); // a sleep that ends early also ends the wait
        handoff->deliver(std::nullopt);
    }
};

} // namespace orvane
