// The clocks the application reads, injectable so that tests can set the time.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QDateTime>
#include <qcoro/qcorotask.h>

#include <chrono>

namespace orvane {

// Monotonic time measures intervals (debounces, throttles, sampling periods) and never jumps; wall time
// is what gets stored and shown, in UTC. Sleeping measures monotonic time.
class Clock {
public:
    using MonotonicTime = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;

    virtual MonotonicTime monotonicNow() const = 0;
    virtual QDateTime wallNow() const = 0;

    // Waits `duration` of this clock's monotonic time; the awaiter resumes on its own thread. True when
    // the time has passed, false when `cancel` was cancelled first (which resumes it at once) or, for a
    // test clock, when the clock went away. A duration of zero or less returns true without waiting.
    QCoro::Task<bool> sleep(std::chrono::milliseconds duration,
                            CancellationFlag cancel = CancellationFlag::never())
    {
        return sleepFor(duration, std::move(cancel));
    }

    // The machine's clock, for callers that are given no other.
    static Clock &system();

protected:
    virtual QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, CancellationFlag cancel) = 0;
};

// steady_clock, QDateTime::currentDateTimeUtc() and a precise QTimer on the sleeping thread.
class SystemClock final : public Clock {
public:
    MonotonicTime monotonicNow() const override;
    QDateTime wallNow() const override;

protected:
    QCoro::Task<bool> sleepFor(std::chrono::milliseconds duration, CancellationFlag cancel) override;
};

} // namespace orvane
