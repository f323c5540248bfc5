#include "OrvaneSpec/Concurrency/Clock.h"

#include "OrvaneSpec/Concurrency/Handoff.h"

#include <QTimer>

#include <memory>

namespace orvane {

Clock &Clock::system()
{
    static SystemClock clock;
    return clock;
}

Clock::MonotonicTime SystemClock::monotonicNow() const
{
    return std::chrono::steady_clock::now();
}

QDateTime SystemClock::wallNow() const
{
    return QDateTime::currentDateTimeUtc();
}

QCoro::Task<bool> SystemClock::sleepFor(std::chrono::milliseconds duration, CancellationFlag cancel)
{
    if (duration <= std::chrono::milliseconds::zero()) {
        co_return true;
    }
    auto handoff = std::make_shared<detail::Handoff<bool>>();
    // The timer lives in this frame, on the sleeping thread; when a cancellation ends the sleep early,
    // it goes with the frame and never fires.
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &timer, [handoff] { handoff->deliver(true); });
    timer.start(duration);
    const CancellationCallback onCancel = cancel.onCancel([handoff] { handoff->deliver(false); });
    co_return co_await handoff->wait();
}

} // namespace orvane
