// A flag that a task and its owner share: the owner cancels, the task checks or is called back.
#pragma once

#include <functional>
#include <memory>
#include <stop_token>
#include <utility>

namespace orvane {

class CancellationCallback;

// Copies share one flag. Checking it is one atomic load, so any thread may poll it as often as it
// likes; cancelling is permanent and may happen from any thread.
class CancellationFlag {
public:
    // A flag of its own that is not cancelled yet.
    CancellationFlag() = default;

    // A flag nobody can cancel: the default for operations that take an optional flag.
    static CancellationFlag never() { return CancellationFlag(std::stop_source(std::nostopstate)); }

    bool isCancelled() const noexcept { return m_source.stop_requested(); }

    // Cancels the flag and runs its callbacks on this thread, each once. True when this call was the
    // one that cancelled it.
    bool cancel() const noexcept { return m_source.request_stop(); }

    // Calls `callback` when the flag is cancelled: at once on this thread when it already is, else on
    // the thread that cancels it. Keep the returned registration for as long as the callback may run;
    // destroying it withdraws the callback, waiting for it if it is running on another thread. The
    // callback must be short and must not throw; it usually hands work to another thread.
    [[nodiscard]] CancellationCallback onCancel(std::function<void()> callback) const;

    // For code that speaks std::stop_token (std::jthread, std::condition_variable_any).
    std::stop_token token() const noexcept { return m_source.get_token(); }

private:
    explicit CancellationFlag(std::stop_source source)
        : m_source(std::move(source))
    {
    }

    mutable std::stop_source m_source;
};

// The registration of one callback; withdraws it when destroyed.
class CancellationCallback {
public:
    CancellationCallback() = default;

private:
    friend class CancellationFlag;
    using Registration = std::stop_callback<std::function<void()>>;

    explicit CancellationCallback(std::unique_ptr<Registration> registration)
        : m_registration(std::move(registration))
    {
    }

    std::unique_ptr<Registration> m_registration;
};

inline CancellationCallback CancellationFlag::onCancel(std::function<void()> callback) const
{
    return CancellationCallback(
        std::make_unique<CancellationCallback::Registration>(m_source.get_token(), std::move(callback)));
}

} // namespace orvane
