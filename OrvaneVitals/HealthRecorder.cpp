/*
 * Averages incoming vitals snapshots into minute points and hands each finished one to the health
 * record. start() sets a flag and launches loop(), which passes the snapshots it receives to
 * take(); there a MinuteBuilder gathers them until the clock shows a different minute. The open
 * minute, the time of the last reading and the loop's flag are shared state, touched only in jobs
 * run through m_state, while the record is written after such a job has returned. stop() and
 * halt() clear all three, so a later start() begins afresh.
 */
#include "OrvaneVitals/HealthRecorder.h"

#include "OrvaneSpec/Concurrency/UnlessCancelled.h"

#include <algorithm>
#include <cmath>

namespace orvane::vitals {

namespace {

QDateTime minuteStart(const QDateTime &now)
{
    const qint64 ms = now.toMSecsSinceEpoch();
    // Integer division rounds towards zero, so a time before 1970 may need one step down: -1 ms
    // gives 0 with remainder -1, then minute -1, which starts at -60000 ms.
    qint64 minutes = ms / 60'000;
    if (ms % 60'000 != 0 && ms < 0)
        --minutes;
    return QDateTime::fromMSecsSinceEpoch(minutes * 60'000, Qt::UTC);
}

} // namespace

MinuteBuilder::MinuteBuilder(QDateTime start)
    : m_start(std::move(start))
{
}

void MinuteBuilder::add(const VitalsSnapshot &snapshot, double w)
{
    // Written as a negation so that NaN is turned away too. take() passes a zero or negative
    // weight when the clock stood still or went back between two readings.
    if (!(w > 0))
        return;
    m_seconds += w;
    // A reading with no processor figure (the first of a sampler) counts for everything but the
    // processor: its 0 would pull the minute's mean down at every start.
    if (snapshot.cpu.measured) {
        const double c = snapshot.cpu.total;
        m_cpu += w * c;
        m_cpuTime += w;
        m_cpuPeak = std::max(m_cpuPeak, c);
    }
    const double m = snapshot.memory.totalBytes == 0
        ? 0
        : static_cast<double>(snapshot.memory.usedBytes) / static_cast<double>(snapshot.memory.totalBytes);
    m_memory += w * m;
    m_memoryPeak = std::max(m_memoryPeak, m);
    // Seconds under any pressure but normal add up here; 15 of 60 gathered seconds give a
    // pressureShare of 0.25.
    if (snapshot.memory.pressure != VitalsSnapshot::Pressure::normal)
        m_pressured += w;
    m_pressure = worse(m_pressure, snapshot.memory.pressure);
    m_swap = std::max(m_swap, snapshot.memory.swapUsedBytes);
    m_networkIn += w * snapshot.network.bytesInPerSecond;
    m_networkOut += w * snapshot.network.bytesOutPerSecond;
    if (snapshot.diskActivity) {
        m_diskRead += w * snapshot.diskActivity->readPerSecond;
        m_diskWritten += w * snapshot.diskActivity->writtenPerSecond;
        m_diskTime += w;
    }
    m_thermal = worseHeat(m_thermal, snapshot.thermal);
    // The latest known charge wins, and a reading without one leaves the earlier value in place.
    if (snapshot.power.hasBattery && snapshot.power.charge)
        m_charge = snapshot.power.charge;
    for (const VitalsSnapshot::AppUsage &app : snapshot.apps.value_or(QList<VitalsSnapshot::AppUsage> {})) {
        m_apps[app.name].add(HealthPoint::App { app.name, app.cpuPercent, app.memoryBytes, app.energyWatts },
                             w);
    }
}

std::optional<HealthPoint> MinuteBuilder::point() const
{
    if (!(m_seconds > 0) || !(m_cpuTime > 0))
        return std::nullopt;
    // Every mean divides by the gathered seconds (the processor's by those of readings with a figure);
    // only the stored figure is capped at a minute.
    HealthPoint point;
    point.start = m_start;
    // The sum can pass 60, since a snapshot's whole weight goes to the minute it arrives in: one
    // at second 2 may bring 10 s with it, most of them from the minute before.
    point.seconds = std::min(m_seconds, 60.0);
    point.cpu = m_cpu / m_cpuTime;
    point.cpuPeak = m_cpuPeak;
    point.memory = m_memory / m_seconds;
    point.memoryPeak = m_memoryPeak;
    point.pressure = m_pressure;
    point.pressureShare = m_pressured / m_seconds;
    point.swapBytes = m_swap;
    point.networkIn = m_networkIn / m_seconds;
    point.networkOut = m_networkOut / m_seconds;
    // Disk rates divide by the time of the readings that carried them; without such a reading the
    // point keeps its default disk fields.
    if (m_diskTime > 0) {
        point.diskRead = m_diskRead / m_diskTime;
        point.diskWritten = m_diskWritten / m_diskTime;
    }
    point.thermal = m_thermal;
    point.charge = m_charge;
    point.apps = HealthRecord::keptApps(m_apps, m_seconds);
    return point;
}

HealthRecorder::HealthRecorder(std::shared_ptr<VitalsProviding> source, std::shared_ptr<HealthRecord> record,
                               WallClock clock)
    : m_source(std::move(source))
    , m_record(std::move(record))
    , m_clock(std::move(clock))
{
}

HealthRecorder::~HealthRecorder()
{
    // The loop ends with its stream, which ends the subscription.
    m_state.post([](State &state) {
        if (state.task)
            state.task->cancel();
    });
}

QCoro::Task<bool> HealthRecorder::isRecording()
{
    auto job1 = [](State &state) { return state.task.has_value(); };
    co_return co_await m_state.run(std::move(job1));
}

QCoro::Task<void> HealthRecorder::start()
{
    auto job2 = [](State &state) -> std::optional<CancellationFlag> {
        // Testing and setting the flag in one job leaves no await in between, during which a
        // second call could also find it empty and subscribe again.
        if (state.task)
            return std::nullopt;
        state.task = CancellationFlag();
        return state.task;
    };
    const auto started = co_await m_state.run(std::move(job2));
    if (!started)
        co_return;
    // Runs on its own; it holds the recorder weakly and ends when its flag is cancelled.
    loop(
        weak_from_this(),
        m_source->subscribe(std::chrono::seconds(intervalSeconds), VitalsProviding::ProcessFigures::resident),
        *started);
}

QCoro::Task<> HealthRecorder::loop(std::weak_ptr<HealthRecorder> recorder,
                                   LatestValueStream<VitalsSnapshot> stream, CancellationFlag cancel)
{
    for (;;) {
        auto next = co_await unlessCancelled(cancel, stream.next());
        if (!next || !*next)
            co_return; // cancelled, or the source ended the stream
        // The strong reference lasts for one pass: it keeps the recorder alive through take(), but
        // not while the loop waits for the next snapshot.
        const auto self = recorder.lock();
        if (!self)
            continue; // the recorder is gone: drop the snapshot until the stream ends
        co_await self->take(std::move(**next));
    }
}

QCoro::Task<void> HealthRecorder::take(VitalsSnapshot snapshot)
{
    auto job = [clock = m_clock, snapshot = std::move(snapshot)](State &state) -> std::optional<HealthPoint> {
        const QDateTime now = clock();
        double weight = intervalSeconds;
        // A snapshot 7 s after the last weighs 7; after a gap of 40 s it weighs 10, so one reading
        // cannot stand for a long pause.
        if (state.lastReading)
            weight = std::min(2.0 * intervalSeconds,
                              static_cast<double>(state.lastReading->msecsTo(now)) / 1000.0);
        state.lastReading = now;
        const QDateTime start = minuteStart(now);
        std::optional<HealthPoint> point;
        // Any different minute closes the open one, an earlier one included, as after the clock is
        // set back.
        if (state.minute && state.minute->start() != start) {
            point = state.minute->point();
            state.minute.reset();
        }
        if (!state.minute)
            state.minute.emplace(start);
        state.minute->add(snapshot, weight);
        return point;
    };
    const auto closed = co_await m_state.run(std::move(job));
    if (closed)
        co_await m_record->write(*closed);
}

QCoro::Task<void> HealthRecorder::stop()
{
    auto job3 = [](State &state) -> std::optional<HealthPoint> {
        if (state.task)
            state.task->cancel();
        state.task.reset();
        std::optional<HealthPoint> closed = state.minute ? state.minute->point() : std::nullopt;
        state.minute.reset();
        // Otherwise the next recording's first snapshot would be weighed by the pause, up to 10 s,
        // instead of the plain interval.
        state.lastReading.reset();
        return closed;
    };
    const auto point = co_await m_state.run(std::move(job3));
    if (point)
        co_await m_record->write(*point);
}

QCoro::Task<void> HealthRecorder::halt()
{
    auto job4 = [](State &state) {
        if (state.task)
            state.task->cancel();
        state.task.reset();
        state.minute.reset();
        state.lastReading.reset();
    };
    co_await m_state.run(std::move(job4));
}

} // namespace orvane::vitals
