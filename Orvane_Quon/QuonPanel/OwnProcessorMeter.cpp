#include "Orvane_Quon/QuonPanel/OwnProcessorMeter.h"

#include "OrvaneCore/Mutex.h"
#include "Platform/OwnUsage.h"

#include <chrono>
#include <thread>

namespace orvane::quon {

void OwnProcessorSamples::add(double time, double processorSeconds)
{
    m_samples.append({ time, processorSeconds });
    m_samples.removeIf([time](const Sample &sample) { return time - sample.time > 75.0; });
}

std::optional<double> OwnProcessorSamples::recentPercent() const
{
    if (m_samples.isEmpty())
        return std::nullopt;
    const Sample &newest = m_samples.back();
    for (const Sample &sample : m_samples) {
        if (newest.time - sample.time > 65.0)
            continue;
        const double span = newest.time - sample.time;
        if (span < 40.0)
            return std::nullopt;
        return (newest.processorSeconds - sample.processorSeconds) / span * 100.0;
    }
    return std::nullopt;
}

namespace {

struct OwnProcessorMeterState {
    OwnProcessorSamples samples;
    bool started = false;
};

// Never destroyed: the sampling thread outlives main() and may take a sample while the process's static
// objects are being torn down at exit, so the state it writes must outlive them too.
Mutex<OwnProcessorMeterState> &ownProcessorMeterState()
{
    static auto *const state = new Mutex<OwnProcessorMeterState>;
    return *state;
}

} // namespace

void OwnProcessorMeter::start()
{
    const bool first = ownProcessorMeterState().withLock(
        [](OwnProcessorMeterState &state) { return !std::exchange(state.started, true); });
    if (!first)
        return;
    // Runs for the life of the process, as the sampling of a Mac's own meter does; it touches only the
    // process-wide state.
    std::thread([] {
        platform::gatherThisThreadsWakeUps(5.0);
        for (;;) {
            const double processor = platform::ownProcessorSeconds();
            const double time = platform::monotonicSeconds();
            ownProcessorMeterState().withLock(
                [&](OwnProcessorMeterState &state) { state.samples.add(time, processor); });
            std::this_thread::sleep_for(std::chrono::seconds(20));
        }
    }).detach();
}

std::optional<double> OwnProcessorMeter::recentPercent()
{
    return ownProcessorMeterState().withLock(
        [](const OwnProcessorMeterState &state) { return state.samples.recentPercent(); });
}

bool OwnProcessorMeter::isStarted()
{
    return ownProcessorMeterState().withLock(
        [](const OwnProcessorMeterState &state) { return state.started; });
}

} // namespace orvane::quon
