// The value a fake reader hands out, set by a test from any thread while the code under test reads it
// from another (an actor's worker). The fakes of the platform readers hold one each.
#pragma once

#include "OrvaneCore/Mutex.h"

#include <utility>

namespace orvane::platform {

template <typename T> class FakeValue {
public:
    explicit FakeValue(T value = T {})
        : m_value(std::move(value))
    {
    }

    void set(T value)
    {
        m_value.withLock([&value](T &held) { held = std::move(value); });
    }

    T get() const
    {
        return m_value.withLock([](const T &held) { return held; });
    }

private:
    Mutex<T> m_value;
};

} // namespace orvane::platform
