/*
 * Measures the load that the user's own processes make, moves a process into or out of the
 * background, and asks an app to quit. A reading has two halves: readLoad() takes counters and
 * waits, and finishReading() takes them again, turns the differences into rates and groups the
 * processes into apps. A watch on window activations, shared with the window manager's callback
 * behind a mutex, supplies which app is in front and how long the others have gone unused.
 * Schedules saved when a process is moved into the background are what moving it back restores.
 * Actions on a process compare its start time first, since a pid can be reused.
 */
#include "OrvaneVitals/Activity/LiveProcesses.h"

#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneVitals/Activity/ProcessProbes.h"
#include "OrvaneVitals/Activity/ProcessQuit.h"
#include "OrvaneVitals/Checkup/CheckupWords.h"
#include "OrvaneVitals/MachineReaders.h"
#include "OrvaneVitals/ProcessNames.h"
#include "OrvaneVitals/ProcessUsage.h"

#include <algorithm>
#include <cerrno>
#include <sched.h>

namespace orvane::vitals {

namespace {

constexpr quint64 heavyMemory = 104857599; // at least 100 MiB

// ESRCH means that the process or thread no longer exists, which callers treat differently from a
// refusal. Other codes keep the system's own text.
ProcessControlFailure failureOf(const platform::SystemError &error)
{
    switch (error.code) {
    case EPERM:
    case EACCES:
        return ProcessControlFailure::notAllowed();
    case ESRCH:
        return ProcessControlFailure::gone();
    default:
        return ProcessControlFailure::failed(error.text());
    }
}

// Both lists go by core index, and a core present in only one of them is ignored. Shares 0.5, 0.1,
// 0.3 with kinds performance, efficiency, performance give 0.4 for performance. Without a core of
// that kind the result is none, not 0.
std::optional<double> meanOf(const QList<double> &shares, const QList<VitalsSnapshot::CoreKind> &kinds,
                             VitalsSnapshot::CoreKind kind)
{
    double sum = 0;
    int count = 0;
    for (qsizetype i = 0; i < shares.size() && i < kinds.size(); ++i) {
        if (kinds[i] != kind)
            continue;
        sum += shares[i];
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return sum / count;
}

// The schedule a thread has when nothing limited it.
platform::ThreadSchedule defaultSchedule(const QList<int> &cores)
{
    // Used when a process leaves the background and a thread has nothing saved, for instance one
    // that started after the move.
    platform::ThreadSchedule schedule;
    schedule.policy = SCHED_OTHER;
    schedule.priority = 0;
    schedule.ioPriority = platform::ioPriorityValue(platform::ioClassNone, 0);
    schedule.cpus = cores;
    return schedule;
}

} // namespace

LiveProcesses::LiveProcesses(std::shared_ptr<const platform::Machine> machine, Clock &clock)
    : m_machine(std::move(machine))
    , m_clock(clock)
    , m_orvane(m_machine->ownPid)
    , m_list(*m_machine->processes, *m_machine->processFacts, *m_machine->apps)
    , m_watch(std::make_shared<Mutex<Watch>>())
    , m_saved(std::make_unique<Mutex<QHash<QString, QMap<qint32, platform::ThreadSchedule>>>>())
{
    // The first state is stored before the callback is registered, so it cannot overwrite an
    // activation that the callback has recorded.
    Watch watch;
    // Nothing is known about use before this moment, so unused times count from here at the
    // earliest.
    watch.since = m_clock.wallNow();
    platform::WindowManagerLink *windows = m_machine->windows.get();
    if (windows && windows->isAvailable()) {
        watch.front = windows->activePid();
        if (watch.front && *watch.front != m_orvane)
            watch.lastOther = watch.front;
    }
    m_watch->withLock([&watch](Watch &held) { held = watch; });
    if (windows && windows->isAvailable()) {
        // The callback holds the shared watch and not this object, so it may still run after the
        // object is gone. It does hold a plain pointer to the clock, which must live as long as
        // activations are reported.
        windows->watchActivations([shared = m_watch, orvane = m_orvane, times = &m_clock](qint32 pid) {
            const QDateTime now = times->wallNow();
            shared->withLock([&](Watch &held) { noteActivation(held, orvane, pid, now); });
        });
    }
}

LiveProcesses::~LiveProcesses() = default;

void LiveProcesses::noteActivation(Watch &watch, qint32 orvane, qint32 pid, const QDateTime &at)
{
    // The app that was in front is marked as left at the moment another one replaces it. With 50
    // in front, activating 70 at 10:00 stores 10:00 for 50; a repeated activation of 70 marks
    // nothing.
    if (watch.front && *watch.front != pid)
        watch.left.insert(*watch.front, at);
    watch.front = pid;
    // This application coming to the front leaves the value alone, so it goes on naming the app
    // the user was in before.
    if (pid != orvane)
        watch.lastOther = pid;
}

void LiveProcesses::noteActivation(qint32 pid, const QDateTime &at)
{
    m_watch->withLock([&](Watch &watch) { noteActivation(watch, m_orvane, pid, at); });
}

LiveProcesses::Watch LiveProcesses::watch() const
{
    // Returns a copy, so callers compare fields of one moment without holding the lock.
    return m_watch->withLock([](const Watch &watch) { return watch; });
}

std::optional<qint32> LiveProcesses::frontPid() const
{
    const Watch copy = watch();
    platform::WindowManagerLink *windows = m_machine->windows.get();
    // The window manager's present answer comes before the remembered one, which may lag behind
    // it.
    std::optional<qint32> candidate = windows && windows->isAvailable() ? windows->activePid() : std::nullopt;
    if (!candidate)
        candidate = copy.front;
    if (!candidate)
        return std::nullopt;
    if (*candidate != m_orvane)
        return candidate;
    // While this application is in front, the app that was in front before it counts, as long as it runs.
    if (copy.lastOther) {
        const auto stat = m_machine->processes->stat(*copy.lastOther);
        // An ended process that its parent has not collected yet still has a stat entry, in state
        // Z; it does not count as running.
        if (stat && stat->state != 'Z')
            return copy.lastOther;
    }
    return std::nullopt;
}

// Takes the first half of a reading, waits `seconds` and lets finishReading() take the second.
// With 0 seconds there is no wait and no rate to compute. The object must outlive the wait,
// because the second half uses its members. Gives none when the process list cannot be read.
QCoro::Task<std::optional<LoadReading>> LiveProcesses::readLoad(double seconds)
{
    const platform::ProcessTableReader &table = *m_machine->processes;
    const auto ticksBefore = CoreTicks::readAll(*m_machine->ticks);
    const auto all = ProcessCounters::allProcesses(table);
    if (!all)
        co_return std::nullopt;
    // The set of the user's processes stays fixed for this reading.
    QList<platform::ProcessEntry> mine;
    for (const platform::ProcessEntry &entry : *all)
        if (entry.effectiveUid == m_machine->ownUid)
            mine.append(entry);
    QMap<qint32, ProcessCounters> first;
    // A process whose counters cannot be read is left out of the first half but stays in `mine`,
    // so the second half tries it again.
    for (const platform::ProcessEntry &entry : mine)
        if (const auto counters = ProcessCounters::read(entry.pid, table))
            first.insert(entry.pid, *counters);
    if (seconds > 0)
        co_await m_clock.sleep(std::chrono::milliseconds(qint64(seconds * 1000)));
    co_return finishReading(seconds, mine, ticksBefore, first);
}

LoadProcess LiveProcesses::loadProcess(const ProcessUsage &usage, const QMap<qint32, ProcessCounters> &second,
                                       const platform::DesktopAppIndex &apps, const QDateTime &now) const
{
    LoadProcess process = m_list.loadProcess(usage.pid, usage.started, m_machine->ownUid, apps, now);
    process.isMine = true; // the reading holds the user's own processes only
    process.cpuPercent = usage.cpuPercent;
    process.memoryBytes = usage.memoryBytes;
    process.energyWatts = usage.energyWatts;
    // No answer means that the process ended or its pid was reused; it is then shown as not in the
    // background.
    process.isBackground = backgroundNow(usage.pid, usage.started).value_or(false);
    // This is the counter's own value in seconds, not a rate: 2,500,000,000 ns become 2.5.
    if (const auto counters = second.constFind(usage.pid); counters != second.cend())
        process.cpuSeconds = double(counters->cpuNanoseconds) / 1e9;
    return process;
}

std::optional<LoadReading> LiveProcesses::finishReading(double seconds,
                                                        const QList<platform::ProcessEntry> &mine,
                                                        const std::optional<QList<CoreTicks>> &ticksBefore,
                                                        const QMap<qint32, ProcessCounters> &first)
{
    const platform::Machine &base = *m_machine;
    // Core ticks are read before the process counters, as in the first half, so both differences
    // cover about the same span.
    const auto ticksAfter = CoreTicks::readAll(*base.ticks);
    QMap<qint32, ProcessCounters> second;
    // Goes through the processes listed at the start; ones started during the wait are not added,
    // and ones that ended drop out here.
    for (const platform::ProcessEntry &entry : mine)
        if (const auto counters = ProcessCounters::read(entry.pid, *base.processes))
            second.insert(entry.pid, *counters);
    // Without a waiting time there is no span to divide by, so an empty first half is passed.
    const QList<ProcessUsage> usages
        = ProcessUsage::rates(seconds > 0 ? first : QMap<qint32, ProcessCounters>(), second, seconds);

    const QDateTime now = m_clock.wallNow();
    const platform::DesktopAppIndex apps = base.apps->index();
    QList<LoadProcess> processes;
    // A process whose program path cannot be read is dropped, and so counts neither in the list
    // nor in an app.
    for (const ProcessUsage &usage : usages)
        if (processPath(usage.pid, *base.processes))
            processes.append(loadProcess(usage, second, apps, now));

    const QSet<qint32> awake = keepAwakePids(*base.inhibitors);
    const std::optional<qint32> front = frontPid();
    const Watch watched = watch();
    const bool watching = base.windows && base.windows->isAvailable();

    // Points into `processes`, which must not grow or be reordered while this map is in use; the
    // sorted list further down is therefore a copy.
    QHash<qint32, const LoadProcess *> byPid;
    for (const LoadProcess &process : processes)
        byPid.insert(process.pid, &process);
    // The app index is given exactly the pids that byPid holds, which is why the look-ups below go
    // without a null check.
    QList<platform::AppProcess> candidates;
    for (const LoadProcess &process : processes)
        candidates.append({ process.pid, process.parent.value_or(0), process.started, process.path });
    QList<LoadApp> loadApps;
    for (const platform::RunningDesktopApp &running : apps.running(candidates)) {
        const LoadProcess &process = *byPid.value(running.pid);
        const platform::DesktopApp *app = &running.app;
        LoadApp load;
        load.bundle = app->entryPath;
        load.pid = process.pid;
        if (!app->id.isEmpty())
            load.bundleIdentifier = app->id;
        // The windows may be a helper's, as when a launcher of the app's own starts the real program.
        load.isFront = front && running.processes.contains(*front);
        // Without a window manager nothing is known about use, and unusedMinutes is left unset
        // instead of claiming 0.
        if (watching) {
            // The live front process and the remembered one may differ for a moment; being either
            // is enough to count as in use.
            if (load.isFront || (watched.front && running.processes.contains(*watched.front))) {
                load.unusedMinutes = 0;
            } else {
                std::optional<QDateTime> left;
                // An app may have several processes with windows, so the latest time one of them
                // was left decides.
                for (const qint32 pid : running.processes)
                    if (const auto at = watched.left.constFind(pid); at != watched.left.cend())
                        left = left ? std::max(*left, *at) : *at;
                // An app not seen leaving the front counts from its start or from the beginning of
                // the watch, whichever is later. Watching since 9:00, an app started at 9:30 has
                // 30 unused minutes at 10:00; had it been left at 9:50, it would have 10.
                QDateTime lastUse = watched.since;
                if (left)
                    lastUse = *left;
                else if (const auto entry = m_list.readEntry(process.pid); entry && entry->started)
                    lastUse = std::max(*entry->started, watched.since);
                // The wall clock can be set back, which would make the difference negative; it is
                // then 0.
                load.unusedMinutes = std::max(0.0, double(lastUse.msecsTo(now)) / 60000.0);
            }
        }
        load.name = app->name.isEmpty()
            ? CheckupWords::lastPathComponent(app->entryPath).remove(QLatin1String(".desktop"))
            : app->name;
        load.started = process.started;
        // The app's figures are sums over all its processes, also those too small for the list
        // below, so an app can show more than its listed processes add up to. One process that
        // keeps the machine awake is enough to mark the app.
        for (const qint32 pid : running.processes) {
            const LoadProcess *member = byPid.value(pid);
            load.memoryBytes += member->memoryBytes;
            load.cpuPercent += member->cpuPercent;
            load.keepsAwake = load.keepsAwake || awake.contains(member->pid);
        }
        loadApps.append(load);
    }

    QList<LoadProcess> listed;
    // One of the two limits is enough. The memory limit is one byte below 100 MiB, so with ">" a
    // process of exactly 104857600 bytes is listed.
    for (const LoadProcess &process : processes)
        if (process.cpuPercent >= 1.0 || process.memoryBytes > heavyMemory)
            listed.append(process);
    std::stable_sort(listed.begin(), listed.end(), [](const LoadProcess &a, const LoadProcess &b) {
        // Equal use is ordered by pid, so that readings of idle processes do not change order at
        // random.
        if (a.cpuPercent != b.cpuPercent)
            return a.cpuPercent > b.cpuPercent;
        return a.pid < b.pid;
    });

    LoadReading reading;
    reading.at = now;
    reading.seconds = seconds;
    const CoreLayout layout = CoreLayout::detect(*m_machine->topology);
    // Core use needs a span and both tick readings. When one is lacking, the machine's total stays
    // unset.
    if (seconds > 0 && ticksBefore && ticksAfter) {
        const CoreTicks::Usage usage = CoreTicks::usage(*ticksBefore, *ticksAfter);
        reading.processor = usage.total;
        reading.performance = meanOf(usage.perCore, layout.kinds, VitalsSnapshot::CoreKind::performance);
        reading.efficiency = meanOf(usage.perCore, layout.kinds, VitalsSnapshot::CoreKind::efficiency);
    } else if (layout.performanceCount() > 0 && layout.efficiencyCount() > 0) {
        // Zero here says that the machine has both kinds of core, though their use was not
        // measured.
        reading.performance = 0.0;
        reading.efficiency = 0.0;
    }
    reading.performanceCores = layout.performanceCount();
    reading.efficiencyCores = layout.efficiencyCount();
    if (const auto memory = readMemory(*base.memory)) {
        reading.memoryTotal = memory->totalBytes;
        reading.memoryUsed = memory->usedBytes;
        reading.pressure = memory->pressure;
        reading.swapUsed = memory->swapUsedBytes;
    } else {
        // When the memory figures cannot be read the installed amount is still given, while used
        // memory, pressure and swap keep their initial values.
        reading.memoryTotal = base.memory->physicalBytes();
    }
    reading.thermal = readThermal(*base.thermal);
    if (const auto space = readDiskSpace(QStringLiteral("/"), *m_machine->volumes))
        reading.disk = VitalsSnapshot::Disk { space->first, space->second };
    const VitalsSnapshot::Power power = readPowerSources(*m_machine->power);
    if (power.battery)
        reading.batteryHealth = power.battery->health;
    reading.processes = listed;
    reading.apps = loadApps;
    reading.orvane = m_orvane;
    return reading;
}

// None means that this process no longer exists, even if its pid is in use again. The answer comes
// from the schedule of the main thread, whose id equals the pid on Linux; when that cannot be
// read, the answer is false.
std::optional<bool> LiveProcesses::backgroundNow(qint32 pid, quint64 started) const
{
    const auto stat = m_machine->processes->stat(pid);
    if (!stat || stat->startTicks != started)
        return std::nullopt;
    const auto schedule = m_machine->scheduler->read(pid);
    return schedule && platform::isBackgroundSchedule(*schedule);
}

QCoro::Task<std::optional<bool>> LiveProcesses::isInBackground(qint32 pid, quint64 started)
{
    co_return backgroundNow(pid, started);
}

QCoro::Task<Expected<Done, ProcessControlFailure>> LiveProcesses::setBackground(qint32 pid, quint64 started,
                                                                                bool into)
{
    co_return moveNow(pid, started, into);
}

// Checks that the process may be moved, then changes its threads one at a time, since Linux keeps
// scheduling per thread. A failure puts back the threads already changed, and the saved schedules
// are updated only when the whole loop succeeded.
Expected<Done, ProcessControlFailure> LiveProcesses::moveNow(qint32 pid, quint64 started, bool into)
{
    const platform::Machine &base = *m_machine;
    // Excludes process 1, ids below it and this application itself.
    if (pid < 2 || pid == m_orvane)
        return unexpected(ProcessControlFailure::notAllowed());
    const auto uid = userID(pid, *base.processFacts);
    if (!uid)
        return unexpected(ProcessControlFailure::gone());
    if (*uid != base.ownUid)
        return unexpected(ProcessControlFailure::notAllowed());
    // The start time tells whether the pid still means the process the caller saw; a zombie has
    // nothing left to schedule.
    const auto entry = m_list.readEntry(pid);
    if (!entry || entry->isZombie || entry->startTicks != started)
        return unexpected(ProcessControlFailure::gone());
    if (!processPath(pid, *base.processes))
        return unexpected(ProcessControlFailure::gone());
    // The session's own services are never moved; a system program is moved only when the user's
    // programs started it, not when the service manager runs it as a job of its own.
    if (m_list.isSystemProcess(pid, base.ownUid))
        return unexpected(ProcessControlFailure::notAllowed());

    // The key includes the start time, so schedules saved for an ended process are not applied to
    // a later one with the same pid.
    const QString key = processKey(pid, started);
    platform::ThreadScheduler &scheduler = *m_machine->scheduler;
    QList<int> efficiency;
    if (const auto classes = m_machine->topology->read().classes)
        for (qsizetype core = 0; core < classes->size(); ++core)
            if (classes->at(core) == platform::CoreClass::efficiency)
                efficiency.append(int(core));
    // A copy, so the lock is not held during the system calls below. A process that was not moved
    // before gives an empty map.
    const QMap<qint32, platform::ThreadSchedule> saved
        = m_saved->withLock([&key](const auto &all) { return all.value(key); });

    QMap<qint32, platform::ThreadSchedule> before; // what this call changed, to undo on failure
    const auto undo = [&before, &scheduler] {
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            (void)scheduler.apply(it.key(), it.value()); // best effort: the failure is reported
    };
    const QList<int> cores = scheduler.allCores();
    for (const qint32 tid : base.processFacts->threadIds(pid)) {
        const auto current = scheduler.read(tid);
        if (!current) {
            if (current.error().code == ESRCH)
                continue; // the thread ended meanwhile
            undo();
            return unexpected(failureOf(current.error()));
        }
        // Going in, the target is derived from the thread's present schedule. Going out, it is the
        // schedule saved at the first move, or the default one for a thread without an entry.
        const platform::ThreadSchedule target = into ? platform::backgroundSchedule(*current, efficiency)
                                                     : saved.value(tid, defaultSchedule(cores));
        if (const auto applied = scheduler.apply(tid, target); !applied) {
            if (applied.error().code == ESRCH)
                continue;
            (void)scheduler.apply(tid, *current); // it may have changed in part
            undo();
            return unexpected(failureOf(applied.error()));
        }
        // Recorded only after the change succeeded, so undo() touches just the threads that were
        // really changed; the failing thread is put back separately above.
        before.insert(tid, *current);
    }
    m_saved->withLock([&](auto &all) {
        if (!into) {
            all.remove(key);
            return;
        }
        // A thread already in the band keeps what it had before the first move.
        QMap<qint32, platform::ThreadSchedule> &kept = all[key];
        // On a second move in, `before` holds background schedules. Overwriting the saved ones
        // with them would make moving out restore the background.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!kept.contains(it.key()))
                kept.insert(it.key(), it.value());
    });
    return Done {};
}

// True means that the app is no longer there, whether it ended now or earlier. The checks run from
// the start time to the program's owner, so the request does not reach a process that merely took
// over the pid.
QCoro::Task<bool> LiveProcesses::quitApp(LoadApp app)
{
    // This application is not asked to quit from here; the call returns at once.
    if (app.pid == m_orvane)
        co_return true;
    if (hasEnded(*m_machine->processes, app.pid, app.started))
        co_return true;
    // The pid belongs to something else now when it no longer runs that app's program.
    const auto path = processPath(app.pid, *m_machine->processes);
    const platform::DesktopAppIndex apps = m_machine->apps->index();
    const auto running = path ? apps.owning(*path) : std::nullopt;
    // A process without a readable path, or one owned by another desktop entry, means the app
    // itself has gone, which is the result that was wanted.
    if (!running || running->entryPath != app.bundle)
        co_return true;
    // Its windows may be a helper's: a launcher of the app's own starts the real program.
    QList<qint32> processes;
    // When no running app has this pid as its main process, the list stays empty and the request
    // goes out with the pid alone.
    for (const platform::RunningDesktopApp &found : platform::runningApps(apps, *m_machine->processes))
        if (found.pid == app.pid)
            processes = found.processes;
    // The polite request only: the app may ask about unsaved work, and nothing forces it.
    const QuitAttempt attempt
        = co_await quitProcess(*m_machine, m_clock, app.pid, app.started, QuitManner::ask, processes);
    // An app that is still running after the request, for example because it asks about unsaved
    // work, gives false.
    co_return attempt.result == QuitAttempt::Result::ended;
}

} // namespace orvane::vitals
