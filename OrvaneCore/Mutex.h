// The one lock shared across modules: a value that can only be reached while its lock is held.
#pragma once

#include <mutex>
#include <type_traits>
#include <utility>

namespace orvane {

// Guards one value. The only way in is withLock(), whose body gets the value by reference;
// the lock is released when the body returns or throws, and the body's result is handed back.
// The lock is not re-entrant: a body must be short, must not wait for other work, and must never
// take the same Mutex again.
template <typename T> class Mutex {
public:
    explicit Mutex(T value = T {})
        : m_value(std::move(value))
    {
    }
    Mutex(const Mutex &) = delete;
    Mutex &operator=(const Mutex &) = delete;

    template <typename Body> decltype(auto) withLock(Body &&body)
    {
        const std::lock_guard guard(m_lock);
        return std::forward<Body>(body)(m_value);
    }

    template <typename Body> decltype(auto) withLock(Body &&body) const
    {
        const std::lock_guard guard(m_lock);
        return std::forward<Body>(body)(m_value);
    }

private:
    mutable std::mutex m_lock;
    T m_value;
};

} // namespace orvane
