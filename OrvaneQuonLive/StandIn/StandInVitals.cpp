/*
 * Turns a load reading from the process table into a vitals snapshot and hands it to one-off
 * callers and subscribers. The state sits in a shared Core: Core::snapshot awaits the table,
 * derives the processor, memory, process and app figures, asks the keep-awake question and files a
 * sample under a mutex. Core::serve repeats that for one subscription and holds the Core weakly
 * between rounds, so a sleeping subscription does not keep the table in use. Destroying the double
 * cancels the flag that those loops watch. memory() takes a reading of its own and leaves the kept
 * samples alone.
 */
#include "OrvaneQuonLive/StandIn/StandInVitals.h"

#include "OrvaneCore/Mutex.h"
#include "OrvaneQuonLive/StandIn/StandInProcesses.h"

#include <algorithm>

namespace orvane::live {

namespace {

constexpr int listLength = 12;
constexpr qint64 vitalsKeptSeconds = 75;

// The braces fill the fields by position, so this order must follow the order in which
// VitalsSnapshot::Process declares them. The last value is the inverse of isMine, the same
// inversion appUsage uses for memoryIsResident.
VitalsSnapshot::Process processOf(const LoadProcess &process)
{
    return { process.pid, process.name, process.cpuPercent, process.memoryBytes, !process.isMine };
}

// True for an app's main program outside /System/. The split must give two parts, so ".app/"
// occurs once: "/Applications/A.app/Contents/MacOS/A" passes, while a helper at
// "/Applications/A.app/Contents/Frameworks/B.app/Contents/MacOS/B" gives three parts and fails.
bool isAppPath(const LoadProcess &process)
{
    return process.app && !process.path.startsWith(QLatin1String("/System/"))
        && process.path.contains(QLatin1String(".app/Contents/MacOS/"))
        && process.path.split(QStringLiteral(".app/")).size() == 2;
}

// Takes the list by value, so sorting here leaves the caller's list in table order for the next
// call. The stable sort keeps that order among equal figures, which stops ties from changing
// places between snapshots of an unchanged table. A list shorter than listLength comes back whole.
QList<VitalsSnapshot::Process> firstOf(QList<VitalsSnapshot::Process> processes,
                                       bool (*before)(const VitalsSnapshot::Process &,
                                                      const VitalsSnapshot::Process &))
{
    std::stable_sort(processes.begin(), processes.end(), before);
    return processes.mid(0, listLength);
}

} // namespace

struct StandInVitals::Core {
    std::shared_ptr<ProcessControl> table;
    AwakeQuestion keptAwake;
    std::shared_ptr<Clock> clock;
    Mutex<QList<VitalsSample>> kept; // oldest first
    CancellationFlag ended; // the double is gone: its subscriptions stop

    // Without a question the answer is absent, which differs from an answer with no holders: that
    // one means the question was asked and nothing is held. The sleep minutes are the same in both
    // held and not held states.
    QCoro::Task<std::optional<VitalsSnapshot::Awake>> awake() const
    {
        if (!keptAwake)
            co_return std::nullopt;
        VitalsSnapshot::Awake awake;
        const bool held = co_await keptAwake();
        if (held) {
            VitalsSnapshot::Awake::Holder holder;
            holder.name = QStringLiteral("Orvane");
            holder.pid = StandInProcesses::ownPID;
            holder.isApp = true;
            holder.reasons = { keepAwakeAssertionName() };
            holder.isOrvane = true;
            awake.holders.append(holder);
        }
        awake.sleepMinutes = 10;
        awake.displaySleepMinutes = 5;
        co_return awake;
    }

    static VitalsSnapshot::Memory memoryOf(const LoadReading &reading)
    {
        VitalsSnapshot::Memory memory;
        memory.totalBytes = reading.memoryTotal;
        memory.usedBytes = reading.memoryUsed;
        // The parts the Memory card shows make up what is used: the apps' own memory, and of the rest
        // two thirds kept by the system and a third compressed.
        quint64 apps = 0;
        for (const LoadApp &app : reading.apps)
            apps += app.memoryBytes;
        // The sum over the apps can exceed the used memory of the reading. Capping it keeps the
        // unsigned subtraction below from wrapping round to a huge number.
        apps = std::min(apps, reading.memoryUsed);
        const quint64 rest = reading.memoryUsed - apps;
        memory.appBytes = apps;
        memory.compressedBytes = rest / 3;
        // Taking the remainder instead of computing two thirds keeps the three parts adding up
        // exactly under integer division: a rest of 7 gives 2 compressed and 5 wired.
        memory.wiredBytes = rest - rest / 3;
        memory.swapUsedBytes = reading.swapUsed.value_or(0);
        memory.pressure = reading.pressure;
        return memory;
    }

    // The shared pointer is taken by value so that the coroutine's own frame keeps the Core alive
    // across its awaits, even if the double is destroyed meanwhile.
    static QCoro::Task<VitalsSnapshot> snapshot(std::shared_ptr<Core> core)
    {
        VitalsSnapshot snapshot;
        snapshot.at = core->clock->wallNow();
        const std::optional<LoadReading> reading = co_await core->table->readLoad(1);
        // With no reading the snapshot carries just its time, and no sample is kept for it.
        if (!reading)
            co_return snapshot;
        // Efficiency cores come first, then performance cores, and perCore and kinds grow
        // together, so one index describes the same core in both. With six and four cores, 0 to 5
        // are efficiency and 6 to 9 performance. A kind without a load of its own takes the load
        // of the whole processor.
        for (int i = 0; i < reading->efficiencyCores; ++i) {
            snapshot.cpu.perCore.append(reading->efficiency.value_or(reading->processor));
            snapshot.cpu.kinds.append(VitalsSnapshot::CoreKind::efficiency);
        }
        for (int i = 0; i < reading->performanceCores; ++i) {
            snapshot.cpu.perCore.append(reading->performance.value_or(reading->processor));
            snapshot.cpu.kinds.append(VitalsSnapshot::CoreKind::performance);
        }
        double sum = 0;
        for (const double load : std::as_const(snapshot.cpu.perCore))
            sum += load;
        // The mean over the cores, so the larger group weighs more: six cores at 0.5 and four at
        // 1.0 give 7.0 / 10 = 0.7. The check for an empty list avoids dividing by zero when the
        // reading names no cores.
        snapshot.cpu.total
            = snapshot.cpu.perCore.isEmpty() ? reading->processor : sum / snapshot.cpu.perCore.size();
        snapshot.cpu.performanceCores = reading->performanceCores;
        snapshot.cpu.efficiencyCores = reading->efficiencyCores;
        snapshot.memory = memoryOf(*reading);
        snapshot.thermal = reading->thermal.value_or(VitalsSnapshot::Thermal::nominal);
        snapshot.disk = reading->disk.value_or(StandInProcesses::disk());
        snapshot.uptimeSeconds = 86'400;
        QList<VitalsSnapshot::Process> processes;
        for (const LoadProcess &process : reading->processes)
            processes.append(processOf(process));
        snapshot.topProcesses
            = firstOf(processes, [](const auto &a, const auto &b) { return a.cpuPercent > b.cpuPercent; });
        snapshot.heaviestProcesses
            = firstOf(processes, [](const auto &a, const auto &b) { return a.memoryBytes > b.memoryBytes; });
        // Built from the full reading, not from the two shortened lists, so processes outside
        // those lists still count towards their app.
        snapshot.apps = appUsage(*reading);
        snapshot.awake = co_await core->awake();
        const VitalsSample sample = VitalsSample::fromSnapshot(snapshot);
        // Adding and pruning happen under one lock, so a reader of the samples never sees the list
        // between the two steps. A sample exactly 75 seconds older than this snapshot stays; an
        // older one goes.
        core->kept.withLock([&](QList<VitalsSample> &samples) {
            samples.append(sample);
            const QDateTime oldest = snapshot.at.addSecs(-vitalsKeptSeconds);
            samples.removeIf([&](const VitalsSample &s) { return s.at < oldest; });
        });
        co_return snapshot;
    }

    static QCoro::Task<> serve(std::weak_ptr<Core> weak, std::chrono::milliseconds every,
                               std::shared_ptr<LatestValueChannel<VitalsSnapshot>> channel)
    {
        // The loop ends when the last subscriber has left, the Core is gone, the double has ended
        // or the sleep was cut short. Each way out reaches finish(), which closes the channel for
        // its readers.
        while (channel->subscriberCount() > 0) {
            std::shared_ptr<Core> core = weak.lock();
            if (!core || core->ended.isCancelled())
                break;
            VitalsSnapshot made = co_await snapshot(core);
            channel->publish(std::move(made));
            // The clock and the flag are copied out first because the Core is released before the
            // sleep. Holding it through the sleep would keep the table and the samples alive for
            // up to a whole interval after the double is gone.
            const std::shared_ptr<Clock> clock = core->clock;
            const CancellationFlag ended = core->ended;
            core.reset();
            const bool slept = co_await clock->sleep(every, ended);
            if (!slept)
                break;
        }
        channel->finish();
    }
};

StandInVitals::StandInVitals(std::shared_ptr<ProcessControl> table,
                             std::shared_ptr<HealthRecordReading> record, AwakeQuestion keptAwake,
                             std::shared_ptr<Clock> clock)
    : m_core(std::make_shared<Core>())
    , m_record(std::move(record))
{
    m_core->table = std::move(table);
    m_core->keptAwake = std::move(keptAwake);
    // The system clock is not owned here, so the pointer is built on an empty owner: it points at
    // the clock but never deletes it.
    m_core->clock
        = clock ? std::move(clock) : std::shared_ptr<Clock>(std::shared_ptr<void>(), &Clock::system());
}

StandInVitals::~StandInVitals()
{
    m_core->ended.cancel();
}

QCoro::Task<VitalsSnapshot> StandInVitals::snapshot()
{
    return Core::snapshot(m_core);
}

LatestValueStream<VitalsSnapshot> StandInVitals::subscribe(std::chrono::milliseconds every, ProcessFigures)
{
    auto channel = std::make_shared<LatestValueChannel<VitalsSnapshot>>();
    // Subscribing comes before serve starts, since its loop stops at once when it finds no
    // subscriber.
    LatestValueStream<VitalsSnapshot> stream = channel->subscribe();
    Core::serve(m_core, every, std::move(channel)); // runs on its own
    return stream;
}

QCoro::Task<QList<VitalsSample>> StandInVitals::recentSamples()
{
    co_return m_core->kept.withLock([](const QList<VitalsSample> &kept) { return kept; });
}

QCoro::Task<std::optional<VitalsSnapshot::Memory>> StandInVitals::memory()
{
    // This copy keeps the Core alive while the reading is awaited.
    const std::shared_ptr<Core> core = m_core;
    const std::optional<LoadReading> reading = co_await core->table->readLoad(1);
    if (!reading)
        co_return std::nullopt;
    co_return Core::memoryOf(*reading);
}

QCoro::Task<std::optional<VitalsSnapshot::Awake>> StandInVitals::awake()
{
    return m_core->awake();
}

// Merges the processes by name. The first process of a name makes the entry; later ones add to its
// count, processor share and memory. Two processes of one name at 30 and 12 percent become one
// entry with 42 percent and a count of 2.
QList<VitalsSnapshot::AppUsage> StandInVitals::appUsage(const LoadReading &reading)
{
    QList<VitalsSnapshot::AppUsage> entries;
    for (const LoadProcess &process : reading.processes) {
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const VitalsSnapshot::AppUsage &e) { return e.name == process.name; });
        if (entry == entries.end()) {
            VitalsSnapshot::AppUsage usage;
            usage.name = process.name;
            usage.pid = process.pid;
            usage.isApp = isAppPath(process);
            usage.processes = 1;
            usage.cpuPercent = process.cpuPercent;
            usage.memoryBytes = process.memoryBytes;
            usage.memoryIsResident = !process.isMine;
            entries.append(usage);
            // Appending may move the list's storage, so the iterator found above must not be used
            // after it. Going on here also keeps the first process from being counted twice.
            continue;
        }
        entry->processes += 1;
        entry->cpuPercent += process.cpuPercent;
        entry->memoryBytes += process.memoryBytes;
        const auto app = std::find_if(reading.apps.cbegin(), reading.apps.cend(),
                                      [&](const LoadApp &a) { return a.name == process.name; });
        // The entry begins with the pid of whichever process came first. When the reading lists an
        // app of that name, the app's own pid takes over, so the entry does not stay on a helper's
        // pid.
        if (app != reading.apps.cend() && app->pid == process.pid)
            entry->pid = process.pid;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        // The name settles ties, which gives a fixed order because no two entries share a name.
        if (a.cpuPercent != b.cpuPercent)
            return a.cpuPercent > b.cpuPercent;
        return a.name < b.name;
    });
    return entries;
}

} // namespace orvane::live
