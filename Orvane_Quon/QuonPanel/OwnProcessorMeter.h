// How much processor time this application itself uses, averaged over up to the last 65 seconds, in
// percent of one core (250 is two and a half cores busy). A background thread takes a sample every 20
// seconds for the rest of the process's life; the figure exists once the samples span 40 seconds.
#pragma once

#include <QList>

#include <optional>

namespace orvane::quon {

// The samples and their arithmetic, apart from any clock or thread.
class OwnProcessorSamples {
public:
    // A sample: `time` in seconds of a monotonic clock, `processorSeconds` used since the process began.
    // Samples more than 75 seconds before it are dropped.
    void add(double time, double processorSeconds);
    // The average from the oldest sample at most 65 seconds before the newest, when that spans at
    // least 40 seconds; else none.
    std::optional<double> recentPercent() const;
    qsizetype count() const { return m_samples.size(); }

private:
    struct Sample {
        double time;
        double processorSeconds;
    };
    QList<Sample> m_samples; // oldest first
};

// The process-wide meter. Any thread.
struct OwnProcessorMeter {
    OwnProcessorMeter() = delete;

    // Starts the sampling thread (it samples at once); later calls do nothing.
    static void start();
    static std::optional<double> recentPercent();
    // Whether start() has started the thread (for tests).
    static bool isStarted();
};

} // namespace orvane::quon
