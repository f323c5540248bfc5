// The executor an actor owns: its jobs run one at a time, in the order they were submitted, off the
// caller's thread.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Concurrency/Handoff.h"

#include <qcoro/qcorotask.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace orvane {

namespace detail {

// A job of any callable type, movable so that it can capture move-only values.
class Job {
public:
    template <typename F>
    explicit Job(F work)
        : m_work(std::make_unique<Work<F>>(std::move(work)))
    {
    }

    void operator()() { (*m_work)(); }

private:
    struct Base {
        virtual ~Base() = default;
        virtual void operator()() = 0;
    };

    template <typename F> struct Work final : Base {
        explicit Work(F f)
            : work(std::move(f))
        {
        }
        void operator()() override { work(); }
        F work;
    };

    std::unique_ptr<Base> m_work;
};

template <typename T> struct IsTask : std::false_type {
};

template <typename T> struct IsTask<QCoro::Task<T>> : std::true_type {
};

} // namespace detail

// Jobs run on a pool of worker threads shared by all executors, one job of an executor at a time, so
// an executor costs no thread while it is idle. A job is a plain function that runs to its end; it must
// not wait for its own executor. Whoever awaits a job resumes on its own thread (through that thread's
// event loop) with the job's result, or with the exception the job threw.
//
// Destroying the executor stops nothing: it lets the running job finish and runs every queued job, in
// order, before it returns, blocking the destroying thread meanwhile. So a job never runs after its
// executor is gone, and no awaiter is left hanging; awaiters get their results afterwards. An actor
// declares its executor after every member that jobs touch (see Isolated), so that the executor goes first.
class SerialExecutor {
public:
    SerialExecutor();
    ~SerialExecutor();
    SerialExecutor(const SerialExecutor &) = delete;
    SerialExecutor &operator=(const SerialExecutor &) = delete;

    // executor.run([] { return 42; }) runs after every job submitted before it; a coroutine makes the
    // task in a statement of its own and then awaits it (see Isolated::run).
    template <typename F> auto run(F work) -> QCoro::Task<std::invoke_result_t<F &>>;

    // As run(), tied to `cancel`: a job whose flag is cancelled before it starts does not run, and
    // cancelling resumes the awaiter at once with nothing (false for a job without a result); a result
    // that comes later is dropped.
    template <typename F>
    auto run(CancellationFlag cancel, F work) -> QCoro::Task<Cancellable<std::invoke_result_t<F &>>>;

    // Queues a job nobody awaits. It must not throw: an exception there ends the application.
    template <typename F> void post(F work) { enqueue(detail::Job(std::move(work))); }

    // True when called from one of this executor's jobs: for asserting that actor state is touched
    // only there.
    bool isCurrent() const;

    // Waits, at most `limit`, until no executor runs or holds a job: for the application's end, so that
    // no job is still running while the program's statics are destroyed. False when the time ran out.
    static bool waitUntilAllIdle(std::chrono::milliseconds limit);

private:
    struct Shared;

    void enqueue(detail::Job job);

    std::shared_ptr<Shared> m_shared;
};

template <typename F> auto SerialExecutor::run(F work) -> QCoro::Task<std::invoke_result_t<F &>>
{
    using Result = std::invoke_result_t<F &>;
    static_assert(!detail::IsTask<Result>::value,
                  "a job runs to its end: it is a plain function, not a coroutine");
    using Value = detail::ValueOrMonostate<Result>;

    auto handoff = std::make_shared<detail::Handoff<Value>>();
    enqueue(detail::Job([handoff, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                handoff->deliver(Value {});
            } else {
                handoff->deliver(work());
            }
        } catch (...) {
            handoff->fail(std::current_exception());
        }
    }));
    // Nothing below touches the executor, so it may be gone by the time the result arrives.
    if constexpr (std::is_void_v<Result>) {
        co_await handoff->wait();
    } else {
        co_return co_await handoff->wait();
    }
}

template <typename F>
auto SerialExecutor::run(CancellationFlag cancel, F work)
    -> QCoro::Task<Cancellable<std::invoke_result_t<F &>>>
{
    using Result = std::invoke_result_t<F &>;
    static_assert(!detail::IsTask<Result>::value,
                  "a job runs to its end: it is a plain function, not a coroutine");
    using Value = Cancellable<Result>;

    auto handoff = std::make_shared<detail::Handoff<Value>>();
    enqueue(detail::Job([handoff, cancel, work = std::move(work)]() mutable {
        if (cancel.isCancelled() || handoff->isSettled()) {
            return;
        }
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                handoff->deliver(true);
            } else {
                handoff->deliver(Value { work() });
            }
        } catch (...) {
            handoff->fail(std::current_exception());
        }
    }));
    const CancellationCallback onCancel = cancel.onCancel([handoff] { handoff->deliver(Value {}); });
    co_return co_await handoff->wait();
}

} // namespace orvane
