// Turns the vitals stream into one health point per wall-clock minute: subscribes every 5 s with the
// process tables, weighs each snapshot by the time since the one before (5 s for the first, at most
// 10 s), gathers the minute in a MinuteBuilder and writes it to the health record when a snapshot of a
// later minute arrives, or when recording stops.
#pragma once

#include "OrvaneSpec/Concurrency/Isolated.h"
#include "OrvaneSpec/Health/HealthPoint.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "OrvaneVitals/HealthRecord.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::vitals {

// One minute of snapshots, weighted by the seconds each stands for.
class MinuteBuilder {
public:
    explicit MinuteBuilder(QDateTime start);

    // Adds one snapshot; a weight that is not above 0 (or not a number) changes nothing.
    void add(const VitalsSnapshot &snapshot, double seconds);
    // The minute's point: means over the gathered seconds, `seconds` itself capped at 60, the
    // processor's over the readings that measured it; none without weight or without such a reading
    // (a point always has a processor figure, and a 0 would be one nobody measured).
    std::optional<HealthPoint> point() const;

    const QDateTime &start() const { return m_start; }
    double seconds() const { return m_seconds; }

private:
    QDateTime m_start;
    double m_seconds = 0;
    double m_cpu = 0;
    double m_cpuTime = 0;
    double m_cpuPeak = 0;
    double m_memory = 0;
    double m_memoryPeak = 0;
    double m_pressured = 0;
    VitalsSnapshot::Pressure m_pressure = VitalsSnapshot::Pressure::normal;
    quint64 m_swap = 0;
    double m_networkIn = 0;
    double m_networkOut = 0;
    double m_diskRead = 0;
    double m_diskWritten = 0;
    double m_diskTime = 0;
    std::optional<VitalsSnapshot::Thermal> m_thermal;
    std::optional<double> m_charge;
    QMap<QString, HealthRecord::AppTally> m_apps;
};

class HealthRecorder : public std::enable_shared_from_this<HealthRecorder> {
public:
    using WallClock = std::function<QDateTime()>;

    // Make it with std::make_shared: the subscription loop holds it weakly.
    HealthRecorder(std::shared_ptr<VitalsProviding> source, std::shared_ptr<HealthRecord> record,
                   WallClock clock);
    ~HealthRecorder();

    QCoro::Task<bool> isRecording();
    // Subscribes unless recording already runs. The loop runs on the calling thread's event loop.
    QCoro::Task<void> start();
    // One snapshot in: closes and writes the previous minute when this one lies in a later minute.
    QCoro::Task<void> take(VitalsSnapshot snapshot);
    // Ends recording and writes the minute in progress.
    QCoro::Task<void> stop();
    // Ends recording and drops the minute in progress.
    QCoro::Task<void> halt();

    static constexpr int intervalSeconds = int(VitalsProviding::recordPace.count());

private:
    struct State {
        std::optional<CancellationFlag> task; // the running loop's flag; none when not recording
        std::optional<MinuteBuilder> minute;
        std::optional<QDateTime> lastReading;
    };

    static QCoro::Task<> loop(std::weak_ptr<HealthRecorder> recorder,
                              LatestValueStream<VitalsSnapshot> stream, CancellationFlag cancel);

    std::shared_ptr<VitalsProviding> m_source;
    std::shared_ptr<HealthRecord> m_record;
    WallClock m_clock;
    Isolated<State> m_state; // last: its executor goes first
};

} // namespace orvane::vitals
