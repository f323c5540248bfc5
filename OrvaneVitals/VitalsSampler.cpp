/*
 * Reads the machine's counters, turns them into rates against the previous reading and gives the
 * snapshots to single callers and to subscribers. The history lives in Core::State and is reached
 * by short jobs on its executor, between which other jobs may run. A request goes through
 * Core::sample(), which joins the sampling under way or starts takeSample(). That runs sweep():
 * first the processor and network, then the processes and keep-awake holders, last the snapshot.
 * With no earlier reading, a first sweep and a warm-up come before the one that counts. runLoop()
 * drives the same path for subscribers.
 */
#include "OrvaneVitals/VitalsSampler.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/Handoff.h"
#include "OrvaneSpec/Concurrency/Isolated.h"
#include "OrvaneVitals/Activity/ProcessList.h"
#include "OrvaneVitals/Activity/ProcessProbes.h"
#include "OrvaneVitals/InterfaceCounters.h"
#include "OrvaneVitals/KeepAwake.h"
#include "OrvaneVitals/MachineReaders.h"
#include "OrvaneVitals/ProcessCounters.h"
#include "OrvaneVitals/ProcessUsage.h"

#include <QMap>
#include <QUuid>

#include <algorithm>
#include <limits>
#include <vector>

namespace orvane::vitals {

using namespace std::chrono_literals;
using Instant = Clock::MonotonicTime;
using Duration = std::chrono::steady_clock::duration;

namespace {

// Fractional, because the rates divide by spans that may be shorter than a second.
double seconds(Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// One sampling that several callers wait for.
class SharedSampling {
public:
    // Looking for the value and registering the handoff are one step under the lock that deliver()
    // takes too. A delivery can't fall between them and leave this caller waiting for good.
    QCoro::Task<VitalsSnapshot> wait()
    {
        auto handoff = std::make_shared<detail::Handoff<VitalsSnapshot>>();
        const auto ready = m_data.withLock([&handoff](Data &data) -> std::optional<VitalsSnapshot> {
            if (data.value)
                return data.value;
            data.waiters.push_back(handoff);
            return std::nullopt;
        });
        if (ready)
            co_return *ready;
        // Awaited after the lock is released: a coroutine must not hold a mutex across a
        // suspension, as it may go on in another thread.
        co_return co_await handoff->wait();
    }

    // The value stays behind for callers that come to wait() after the delivery. The waiters are
    // taken out under the lock but woken outside it, so nothing a woken coroutine does runs with
    // the lock held.
    void deliver(const VitalsSnapshot &snapshot)
    {
        std::vector<std::shared_ptr<detail::Handoff<VitalsSnapshot>>> waiters;
        m_data.withLock([&](Data &data) {
            data.value = snapshot;
            waiters.swap(data.waiters);
        });
        for (const auto &waiter : waiters)
            waiter->deliver(snapshot);
    }

private:
    struct Data {
        std::optional<VitalsSnapshot> value;
        std::vector<std::shared_ptr<detail::Handoff<VitalsSnapshot>>> waiters;
    };
    Mutex<Data> m_data;
};

// The time is of the monotonic clock, so a change of the wall clock doesn't alter a value's age.
template <typename Value> struct Cached {
    Value value;
    Instant at;
};

template <typename Value>
bool isFresh(const std::optional<Cached<Value>> &cached, Instant now, Duration limit)
{
    // The allowance is added to the age, so a value goes stale a little before its limit. If the
    // allowance were 100 ms, a value of 4.95 s would no longer be fresh against 5 s, and a sweep
    // that comes slightly early still refreshes it instead of leaving it for a whole further turn.
    return cached && (now - cached->at + VitalsSampler::allowance) < limit;
}

// The installed app an executable belongs to.
AppMatcher appMatcher(std::shared_ptr<const platform::DesktopAppsSource> apps)
{
    if (!apps)
        return {};
    // The closure owns a share of the source, which keeps it alive for as long as the matcher is.
    return [apps = std::move(apps)](const QString &path) -> std::optional<QString> {
        const auto app = apps->index().owning(path);
        return app ? std::optional<QString>(app->name) : std::nullopt;
    };
}

} // namespace

// What the coroutines work on. Each holds it by shared pointer, so a sampling or a loop that
// outlives the VitalsSampler keeps the readers, the clock and the state until it ends. The
// configuration is settled in the constructor and only read afterwards.
struct VitalsSampler::Core {
    // What the next sweep measures from. The interfaces were read at `at`, but the core ticks may
    // be older: they are carried over when a sweep can't read them or finds that none has passed.
    struct Baseline {
        Instant at;
        std::optional<QList<CoreTicks>> cores;
        QMap<QString, InterfaceCounters> interfaces;
    };
    struct ProcessTable {
        Instant at;
        QMap<qint32, ProcessCounters> counters;
    };
    // A process's name, kept between readings. The start tells the process that was named from a
    // later one with the same id; where it is 0 it can't, and identity() then uses the entry for
    // less than 60 s.
    struct Identity {
        quint64 started = 0;
        QString name;
        bool isApp = false;
        Instant at;
        // Why Balance the Load leaves it alone, once judged (the outer optional).
        std::optional<std::optional<LeftAlone>> leftAlone;
    };
    // `due` is when the next snapshot should be published and moves on with each one. The channel
    // also shows when the reader has gone, as it then counts no subscribers.
    struct Subscriber {
        Duration interval;
        Instant due;
        bool processes = false;
        bool footprints = false; // its view shows the processes' memory
        std::shared_ptr<LatestValueChannel<VitalsSnapshot>> channel;
    };
    // What the first half of a sweep hands to the second.
    struct SweepStart {
        QDateTime at;
        VitalsSnapshot::CPU cpu;
        VitalsSnapshot::Network network;
    };
    // Carries the process step over the suspension in which other users' processes are read.
    // Without a `reference` there is nothing to measure rates from. `due` has to outlive the
    // OpenFootprints, which point into it.
    struct ProcessStep {
        QList<platform::ProcessEntry> unread;
        Instant now; // the time of the reading of the table (`table`)
        std::shared_ptr<const ProcessTableReading> table;
        std::optional<ProcessTable> reference;
        QList<ProcessCounters::DueFootprint> due;
    };

    // The orders of the two process lists: the busiest first, and the largest first.
    static bool busiestFirst(const ProcessUsage &a, const ProcessUsage &b)
    {
        if (a.cpuPercent != b.cpuPercent)
            return a.cpuPercent > b.cpuPercent;
        if (a.memoryBytes != b.memoryBytes)
            return a.memoryBytes > b.memoryBytes;
        // The id settles what is left equal, so two different processes never tie: two idle ones
        // of 40 MB each come in the order of their ids in every reading. wantListable() relies on
        // this to say which of two comes later.
        return a.pid < b.pid;
    }
    static bool largestFirst(const ProcessUsage &a, const ProcessUsage &b)
    {
        if (a.memoryBytes != b.memoryBytes)
            return a.memoryBytes > b.memoryBytes;
        return a.pid < b.pid;
    }
    // A footprint left due in this reading, with its process's usage.
    struct OpenFootprint {
        // Points into the list of the ProcessStep, while `index` is a place in the usages. Neither
        // list may be sorted or resized while these are in use.
        const ProcessCounters::DueFootprint *due = nullptr;
        qsizetype index = 0;
    };
    using OpenFootprints = QHash<qint32, OpenFootprint>;

    // The sampler's history. The methods never suspend, so each sees and leaves the state whole
    // within one job. Nothing may be assumed to stay the same between two jobs of a sampling.
    struct State {
        const Core *core = nullptr;
        std::optional<Baseline> baseline;
        std::optional<VitalsSnapshot> latest;
        // The sampling that later callers join, none when no sampling is under way. The two marks
        // after it say what it reads, so that a caller who needs more can tell.
        std::shared_ptr<SharedSampling> sampling;
        bool samplingSweeps = false;
        bool samplingMeasures = false; // the sampling under way measures the footprints due
        bool listsMeasured = false; // the latest lists were read with the footprints due measured
        std::optional<ProcessTable> processes;
        std::optional<ProcessTable> otherUsers;
        // The last rates of other users' processes, which stand between their own, separate
        // readings. None means that no rate has been worked out yet, which makes otherUsersDue()
        // ask for a second table at the next step.
        std::optional<QList<ProcessUsage>> otherUsage;
        std::optional<Instant> otherUsersBlockedUntil;
        std::optional<QList<VitalsSnapshot::Process>> top;
        std::optional<QList<VitalsSnapshot::Process>> heavy;
        std::optional<QList<VitalsSnapshot::AppUsage>> apps;
        QMap<qint32, Identity> identities;
        ProcessCounters::FootprintCache footprints;
        // The readings of the process table shared with another reader of the same processes; none: its own.
        std::shared_ptr<ProcessTableShare> tables;
        std::optional<Cached<DiskActivityReader::Counters>> disks;
        std::optional<VitalsSnapshot::DiskActivity> diskActivity;
        std::optional<Cached<VitalsSnapshot::Disk>> disk;
        std::optional<Cached<VitalsSnapshot::Power>> power;
        std::optional<Cached<VitalsSnapshot::Awake>> awake;
        std::optional<Cached<SleepSettings>> sleepSettings;
        QMap<QUuid, Subscriber> subscribers;
        // The flag of the current loop. A new subscriber cancels it and puts the flag of a new
        // loop in its place.
        std::optional<CancellationFlag> loop;
        QList<VitalsSample> recent;

        Instant now() const { return core->clock->monotonicNow(); }

        // Used after a gap longer than staleAfter, where a rate would be the average over the gap
        // and not the present load. Drops the counters measured from and the figures made of them.
        // Names, footprints, the values with their own time limits and the pause on other users'
        // processes stay, and so does `latest`, which sweepStart() falls back on.
        void reset()
        {
            baseline.reset();
            processes.reset();
            otherUsers.reset();
            otherUsage.reset();
            top.reset();
            heavy.reset();
            apps.reset();
            disks.reset();
            diskActivity.reset();
        }

        // Appends the snapshot's sample, then cuts off everything before the first sample that is
        // at most 90 s older than the snapshot. For a snapshot of 12:02:00, a leading sample of
        // 12:00:29 goes and one of 12:00:30 stays.
        void remember(const VitalsSnapshot &snapshot)
        {
            recent.append(VitalsSample::fromSnapshot(snapshot));
            const QDateTime oldest = snapshot.at.addSecs(-90);
            const auto first
                = std::find_if(recent.cbegin(), recent.cend(),
                               [&oldest](const VitalsSample &sample) { return !(sample.at < oldest); });
            recent.erase(recent.cbegin(), first);
        }

        void refreshDiskAndPower()
        {
            const Instant at = now();
            if (!isFresh(disk, at, 60s)) {
                // A failed reading leaves the old value with its old time, so the last figures
                // stay in the snapshot and the next sweep tries again.
                if (const auto space = readDiskSpace(QStringLiteral("/"), *core->machine->volumes))
                    disk
                        = Cached<VitalsSnapshot::Disk> { VitalsSnapshot::Disk { space->first, space->second },
                                                         at };
            }
            if (!isFresh(power, at, 5s))
                power = Cached<VitalsSnapshot::Power> { readPowerSources(*core->machine->power), at };
        }

        // Steps up to the core kinds; the processes and keep-awake holders come between the halves.
        SweepStart sweepStart()
        {
            // Done before `at` is taken, so that the time it needs doesn't come between that
            // instant and the counters stamped with it.
            refreshDiskAndPower();
            const Instant at = now();
            SweepStart start { core->clock->wallNow(), {}, {} };
            const auto ticks = CoreTicks::readAll(*core->machine->ticks);
            const auto interfaces = InterfaceCounters::readAll(*core->machine->network);
            // A copy, because `baseline` is replaced below while the network rates still need the
            // old one.
            const std::optional<Baseline> previous = baseline;
            // Where the ticks can't be read the older ones are kept, and the next good reading
            // measures over the longer span.
            std::optional<QList<CoreTicks>> counted
                = ticks ? ticks : (previous ? previous->cores : std::nullopt);

            // Without an earlier reading to measure from there is no figure: the last one stands, and
            // with none the reading says it has none rather than an idle processor.
            start.cpu.measured = false;
            if (latest) {
                start.cpu.total = latest->cpu.total;
                start.cpu.perCore = latest->cpu.perCore;
                start.cpu.measured = latest->cpu.measured;
            }
            if (previous && previous->cores && ticks) {
                const CoreTicks::Usage usage = CoreTicks::usage(*previous->cores, *ticks);
                if (usage.ticked) {
                    start.cpu.total = usage.total;
                    start.cpu.perCore = usage.perCore;
                    start.cpu.measured = true;
                } else {
                    // No tick since the last reading (a sweep a moment after another): the next one
                    // measures from the older ticks.
                    counted = previous->cores;
                }
            }
            // Replaced in every sweep, even when the ticks in it are carried over. That works
            // because CoreTicks::usage() gets only the two sets of ticks, while the network rates
            // divide by the time since the previous baseline, whose interfaces are of that same
            // time.
            baseline = Baseline { at, counted, interfaces };
            if (previous) {
                const auto [in, out]
                    = InterfaceCounters::rates(previous->interfaces, interfaces, seconds(at - previous->at));
                start.network = VitalsSnapshot::Network { in, out };
            }
            const CoreLayout &cores = core->layout;
            // The kinds go with the figures by position, which makes sense only where there are as
            // many of both. With 8 figures and 10 kinds the pairing isn't known, and all 8 cores
            // are marked unknown.
            if (start.cpu.perCore.size() == cores.kinds.size())
                start.cpu.kinds = cores.kinds;
            else
                start.cpu.kinds.fill(VitalsSnapshot::CoreKind::unknown, start.cpu.perCore.size());
            start.cpu.performanceCores = cores.performanceCount();
            start.cpu.efficiencyCores = cores.efficiencyCount();
            return start;
        }

        // The second half of a sweep. It runs after the process and keep-awake steps, since it
        // copies the lists and holders they left in the state. Where those steps had nothing to
        // do, the earlier ones are shown again.
        VitalsSnapshot sweepFinish(const SweepStart &start)
        {
            const platform::Machine &host = *core->machine;
            VitalsSnapshot snapshot;
            snapshot.at = start.at;
            snapshot.cpu = start.cpu;
            // After a failed reading the last snapshot's memory stands. With no snapshot yet, only
            // the physical size is filled in.
            if (const auto memory = readMemory(*host.memory))
                snapshot.memory = *memory;
            else if (latest)
                snapshot.memory = latest->memory;
            else
                snapshot.memory.totalBytes = host.memory->physicalBytes();
            if (disk)
                snapshot.disk = disk->value;
            snapshot.power = power ? power->value : VitalsSnapshot::Power::unreadable();
            snapshot.thermal = readThermal(*host.thermal);
            snapshot.gpu = readGPUUsage(*host.gpu);
            snapshot.network = start.network;
            snapshot.uptimeSeconds = host.uptimeSeconds ? host.uptimeSeconds() : 0;
            snapshot.topProcesses = top.value_or(QList<VitalsSnapshot::Process> {});
            // Stays optional, as `apps` does, so that a reader can tell a list not worked out yet
            // from an empty one. The list of the busiest has no such mark.
            snapshot.heaviestProcesses = heavy;
            if (awake)
                snapshot.awake = awake->value;
            snapshot.apps = apps;
            snapshot.diskActivity = diskActivity;
            return snapshot;
        }

        // The process step up to reading other users' processes; none when it does not read.
        // `measure`: whether the footprints due are measured; where not, a process reads its resident size
        // unless a measurement within the cache's rules stands, and nothing is left due.
        std::optional<ProcessStep> processStepBegin(bool measure)
        {
            const Configuration &config = core->configuration;
            if (!config.processInterval || config.topProcessCount <= 0)
                return std::nullopt;
            const Instant at = now();
            // The lists in hand stand while they are younger than the interval less the allowance,
            // unless footprints are asked for now and were not measured then. Without `top` no
            // rates have been made yet, so the next table is read at once, whatever the interval.
            if (processes && top && (at - processes->at + allowance) < *config.processInterval
                && (listsMeasured || !measure))
                return std::nullopt;
            // Another reader's reading of the table is taken while it is no older than half the interval
            // and later than this sampler's last: the figures and rates are then of its time.
            auto reading = ProcessTableShare::read(tables.get(), core->machine->processes, at,
                                                   *config.processInterval / 2,
                                                   processes ? std::optional(processes->at) : std::nullopt);
            // The table may be another reader's and somewhat older than `at`. Rates hold only over
            // the time between the tables themselves, so its own time is kept.
            const Instant readAt = reading->at();
            // The footprints due are measured once the lists are known (measureShownFootprints).
            footprints.deferMeasurements = true;
            footprints.measuring = measure;
            listsMeasured = measure;
            auto table = ProcessCounters::readAll(*reading, &footprints);
            // `processes` is left as it was, so the next step measures from the last table that
            // could be read.
            if (!table)
                return std::nullopt;
            std::optional<ProcessTable> reference;
            // Copied before the new table takes its place. If the old one is missing or older than
            // staleAfter there is no reference: this step makes no lists, and the new table serves
            // as the reference of the next one.
            if (processes && readAt - processes->at <= config.staleAfter)
                reference = processes;
            processes = ProcessTable { readAt, std::move(table->counters) };
            return ProcessStep { std::move(table->unread), readAt, std::move(reading), std::move(reference),
                                 std::move(table->due) };
        }

        // Whether other users' processes are due now; the instant when they are.
        std::optional<Instant> otherUsersDue(const QList<platform::ProcessEntry> &pids) const
        {
            const Configuration &config = core->configuration;
            if (!config.otherUsersInterval || pids.isEmpty())
                return std::nullopt;
            const Instant at = now();
            if (otherUsersBlockedUntil && at < *otherUsersBlockedUntil)
                return std::nullopt;
            // Both the table and its rates must exist for the interval to count. After the very
            // first table there are no rates, so a second is read at the next step and gives them.
            if (otherUsers && otherUsage && (at - otherUsers->at + allowance) < *config.otherUsersInterval)
                return std::nullopt;
            return at;
        }

        // `at`: the time of the reading of the table they were read from.
        void otherUsersRead(Instant asked, Instant at,
                            const std::optional<QMap<qint32, ProcessCounters>> &counters)
        {
            // A failed reading clears the figures and holds off the next try until 60 s after this
            // one was asked for. The usage is set to empty, not none, so the first table after the
            // pause waits the full interval for its successor.
            if (!counters) {
                otherUsers.reset();
                otherUsage = QList<ProcessUsage> {};
                otherUsersBlockedUntil = asked + 60s;
                return;
            }
            // A first table gives no rates; it only becomes the one the next is measured from.
            if (otherUsers)
                otherUsage
                    = ProcessUsage::rates(otherUsers->counters, *counters, seconds(at - otherUsers->at));
            otherUsers = ProcessTable { at, *counters };
        }

        void diskStep(Instant at)
        {
            const auto counters = DiskActivityReader::read(*core->machine->disks);
            if (!counters)
                return;
            if (disks && at - disks->at <= core->configuration.staleAfter) {
                const double span = seconds(at - disks->at);
                // The span guards the division, and a counter that went down gives no rate at all.
                // With 1,000,000 read before, 3,000,000 now and 2 s between them, the rate is
                // 1,000,000 per second.
                if (span > 0 && counters->read >= disks->value.read
                    && counters->written >= disks->value.written)
                    diskActivity
                        = VitalsSnapshot::DiskActivity { double(counters->read - disks->value.read) / span,
                                                         double(counters->written - disks->value.written)
                                                             / span };
                else
                    diskActivity.reset();
            }
            // Kept even when no rate came of it, so that counters which started again from a lower
            // value are measured from there next time.
            disks = Cached<DiskActivityReader::Counters> { *counters, at };
        }

        // The name and kind from the cache while the same process holds the id, otherwise read
        // anew. A process whose name can't be read loses its entry and gets none. A new entry
        // starts unjudged, which makes judgeApps() judge the newcomer once.
        std::optional<std::pair<QString, bool>> identity(const ProcessUsage &usage, Instant at)
        {
            const auto cached = identities.constFind(usage.pid);
            // Id 500 with start 10 in the cache and start 42 now is another process, so its name
            // is read again. An equal start other than 0 settles it for the life of the process.
            if (cached != identities.cend() && cached->started == usage.started
                && (cached->started != 0 || at - cached->at < 60s))
                return std::pair { cached->name, cached->isApp };
            const auto [name, isApp] = core->names.readIdentity(usage.pid);
            if (!name) {
                identities.remove(usage.pid);
                return std::nullopt;
            }
            identities.insert(usage.pid, Identity { usage.started, *name, isApp, at, std::nullopt });
            return std::pair { *name, isApp };
        }

        // Each app's answer of Balance the Load's rule, read as balancing reads a process: none when it
        // may ease one of the app's processes, else the reason of the busiest. Each process is judged
        // once in its life.
        void judgeApps(const QList<ProcessUsage> &usages)
        {
            if (!core->list || !apps)
                return;
            // The pointers lead into `usages`, which stays unchanged while they are in use.
            QHash<QString, QList<const ProcessUsage *>> byName;
            for (const ProcessUsage &usage : usages) {
                // The names come from the entries that identity() made while the apps were
                // grouped, so this has to run after appUsages(). An entry with another start
                // belongs to an earlier process and doesn't count.
                const auto found = identities.constFind(usage.pid);
                if (found != identities.cend() && found->started == usage.started)
                    byName[found->name].append(&usage);
            }
            const platform::Machine &host = *core->machine;
            for (VitalsSnapshot::AppUsage &app : *apps) {
                app.leftAlone.reset();
                // Below 0, so that an app whose processes are all idle at 0 % still gets a reason.
                double busiest = -1;
                for (const ProcessUsage *usage : byName.value(app.name)) {
                    Identity &identity = identities[usage->pid];
                    if (!identity.leftAlone)
                        identity.leftAlone
                            = core->list->leftAlone(usage->pid, usage->started, host.ownUid, host.ownPid);
                    // One process that may be eased decides for the whole app, in whatever order
                    // they come: with one at 30 % that has a reason and one at 2 % that has none,
                    // the app ends without a reason.
                    if (!*identity.leftAlone) {
                        app.leftAlone.reset();
                        break;
                    }
                    if (usage->cpuPercent > busiest) {
                        busiest = usage->cpuPercent;
                        app.leftAlone = *identity.leftAlone;
                    }
                }
            }
        }

        // The first rows of the usages in the given order. The list is taken by value, because it
        // is sorted here while the caller goes on to use its own.
        QList<VitalsSnapshot::Process> processList(QList<ProcessUsage> usages,
                                                   bool (*order)(const ProcessUsage &,
                                                                 const ProcessUsage &)) const
        {
            std::sort(usages.begin(), usages.end(), order);
            QList<VitalsSnapshot::Process> shown;
            for (const ProcessUsage &usage : std::as_const(usages)) {
                if (shown.size() >= core->configuration.topProcessCount)
                    break;
                std::optional<QString> name;
                // The grouping into apps has filled the cache by now. With an appCount below 1
                // nothing fills it, and the name is read here for each row.
                if (const auto cached = identities.constFind(usage.pid); cached != identities.cend())
                    name = cached->name;
                else
                    name = core->names.readDisplayName(usage.pid);
                // A process without a name takes no row, and the next in order moves up.
                // wantListable() counts only named processes for the same reason.
                if (!name)
                    continue;
                shown.append(VitalsSnapshot::Process { usage.pid, *name, usage.cpuPercent, usage.memoryBytes,
                                                       usage.memoryIsResident });
            }
            return shown;
        }

        // Turns the new table and the reference into the apps and the two process lists. The
        // footprints come first, as all of these rank by memory, and the apps before the process
        // lists, which use the names found for them.
        void processStepEnd(const ProcessStep &step)
        {
            diskStep(now()); // read now, whenever the table was
            // With no reference the lists stay as the last step left them.
            if (!step.reference)
                return;
            QList<ProcessUsage> usages = ProcessUsage::rates(step.reference->counters, processes->counters,
                                                             seconds(step.now - step.reference->at));
            // These rates may come from an earlier step. A process that is also in the table just
            // read is taken from that one alone, so that it isn't listed or summed twice.
            for (const ProcessUsage &other : otherUsage.value_or(QList<ProcessUsage> {})) {
                if (!processes->counters.contains(other.pid))
                    usages.append(other);
            }
            // After the last append, because it keeps places in `usages`, and before any list is
            // made, because it replaces the memory figures they rank by.
            measureShownFootprints(step, usages);
            if (core->configuration.appCount >= 1) {
                apps = appUsages(
                    usages, core->configuration.appCount,
                    [this, &step](const ProcessUsage &usage) { return identity(usage, step.now); });
                judgeApps(usages);
                QSet<qint32> listed;
                for (const ProcessUsage &usage : std::as_const(usages))
                    listed.insert(usage.pid);
                // Forgets the processes that are gone, so the cache holds no more than the
                // processes of the latest reading.
                identities.removeIf([&listed](const auto &entry) { return !listed.contains(entry.key()); });
            }
            top = processList(usages, &busiestFirst);
            heavy = processList(usages, &largestFirst);
        }

        // Measures the footprints left due (their usages hold the resident size) that the app list or
        // a process list may show: a footprint is never more than its ceiling, so a process that the
        // figures already known place behind every shown row whatever its footprint stays unmeasured,
        // and the lists come out as if every footprint due had been measured. An app's memory sums its
        // processes', so every process of an app that may be listed is measured.
        void measureShownFootprints(const ProcessStep &step, QList<ProcessUsage> &usages)
        {
            if (step.due.isEmpty())
                return;
            const Configuration &config = core->configuration;
            QHash<qint32, qsizetype> indexOf;
            for (qsizetype i = 0; i < usages.size(); ++i)
                indexOf.insert(usages[i].pid, i);
            OpenFootprints open;
            for (const ProcessCounters::DueFootprint &due : step.due) {
                // A footprint due whose process has no usage, or one with another start, is passed
                // over: there is no row to put the figure in.
                const auto index = indexOf.constFind(due.pid);
                if (index != indexOf.cend() && usages[*index].started == due.started)
                    open.insert(due.pid, { &due, *index });
            }
            // An unknown ceiling counts as the largest number, so such a process can never be
            // ruled out and is measured among the first. The id must still be in `open`, as `due`
            // is null otherwise.
            const auto ceiling = [&open](qint32 pid) {
                return open.value(pid).due->ceiling.value_or(std::numeric_limits<quint64>::max());
            };
            // The app list names every process (identities); without it the names are not known here.
            const bool withApps = config.appCount >= 1;
            QHash<qint32, QString> appNames;
            if (withApps) {
                for (const ProcessUsage &usage : std::as_const(usages)) {
                    if (const auto named = identity(usage, step.now))
                        appNames.insert(usage.pid, named->first);
                }
            }
            // Measures the given processes and puts each figure in two places: the table kept for
            // the next reading and the usage the lists are made from. Taking each out of `open` is
            // what moves the rounds below forward. The sorting comes before the first removal,
            // since ceiling() needs every id still there.
            const auto measure = [&](QList<qint32> pids) {
                // The largest first: where newcomers are more than a reading measures, those measured
                // are the likeliest to be shown.
                std::sort(pids.begin(), pids.end(), [&ceiling](qint32 a, qint32 b) {
                    return ceiling(a) != ceiling(b) ? ceiling(a) > ceiling(b) : a < b;
                });
                for (const qint32 pid : std::as_const(pids)) {
                    const OpenFootprint due = open.value(pid);
                    ProcessUsage &usage = usages[due.index];
                    ProcessCounters &counters = processes->counters[pid];
                    ProcessCounters::measureDue(*due.due, *core->machine->processes, footprints, counters);
                    usage.memoryBytes = counters.memoryBytes;
                    usage.memoryIsResident = counters.memoryIsResident;
                    open.remove(pid);
                }
            };
            // With no names there is no telling which processes take a row, so none can be ruled
            // out and all that are open are measured.
            if (!withApps) {
                measure(open.keys());
                return;
            }
            // The apps listed whatever their memory show every process's.
            const auto named
                = [&appNames](const ProcessUsage &usage) -> std::optional<std::pair<QString, bool>> {
                // Looks only among the names found above and reads none again.
                const auto found = appNames.constFind(usage.pid);
                if (found == appNames.cend())
                    return std::nullopt;
                return std::pair { *found, false };
            };
            const QSet<QString> listed = appsKeptWhateverTheirMemory(usages, config.appCount, named);
            QList<qint32> members;
            for (auto it = open.cbegin(); it != open.cend(); ++it) {
                const auto name = appNames.constFind(it.key());
                if (name != appNames.cend() && listed.contains(*name))
                    members.append(it.key());
            }
            // Measured before the rounds, so that their real figures are already among those that
            // rule others out.
            measure(members);
            // The others in rounds, the largest first, so that the figures the largest give leave the
            // smaller ones out.
            while (!open.isEmpty()) {
                // Worked out anew in each round, because the last one turned some ceilings into
                // figures.
                QSet<qint32> wanted;
                wantAppMembers(usages, open, appNames, ceiling, wanted);
                wantListable(usages, open, appNames, ceiling, &busiestFirst, wanted);
                wantListable(usages, open, appNames, ceiling, &largestFirst, wanted);
                // None of those still open can reach a list any more; they keep the resident size
                // in their usage.
                if (wanted.isEmpty())
                    return;
                quint64 largest = 0;
                for (const qint32 pid : std::as_const(wanted))
                    largest = std::max(largest, ceiling(pid));
                QList<qint32> round;
                for (const qint32 pid : std::as_const(wanted)) {
                    // With ceilings of 800, 150 and 90 MB the limit is 100 MB: the first two are
                    // measured now, and the third waits for the next round, where it may already
                    // be ruled out. The largest itself always passes, so every round makes `open`
                    // smaller and the loop ends.
                    if (ceiling(pid) >= largest / 8)
                        round.append(pid);
                }
                measure(round);
            }
        }

        // The processes left due of every app the list may keep by memory: with every open footprint at
        // nothing, the `appCount` of most memory, and each other whose memory with every open footprint
        // at its ceiling is not surely behind them.
        template <typename Ceiling>
        void wantAppMembers(const QList<ProcessUsage> &usages, const OpenFootprints &open,
                            const QHash<qint32, QString> &appNames, const Ceiling &ceiling,
                            QSet<qint32> &wanted) const
        {
            const int limit = core->configuration.appCount;
            // The bounds of an app's memory: `least` counts its open footprints as 0, `most` as
            // their ceilings, and the real sum lies between the two.
            struct Memory {
                quint64 least = 0;
                quint64 most = 0;
            };
            QHash<QString, Memory> memory;
            // Stops at the largest number instead of wrapping round. An unknown ceiling already is
            // that number; adding 1 to it would give 0, and an app that may be the largest would
            // look like the smallest.
            const auto add = [](quint64 sum, quint64 value) {
                return sum > std::numeric_limits<quint64>::max() - value ? std::numeric_limits<quint64>::max()
                                                                         : sum + value;
            };
            for (const ProcessUsage &usage : usages) {
                const auto name = appNames.constFind(usage.pid);
                if (name == appNames.cend())
                    continue;
                Memory &sum = memory[*name];
                const bool due = open.contains(usage.pid);
                sum.least = add(sum.least, due ? 0 : usage.memoryBytes);
                sum.most = add(sum.most, due ? ceiling(usage.pid) : usage.memoryBytes);
            }
            QList<QString> byLeast = memory.keys();
            // The keys of a hash come in no fixed order, so equal sums are put in the order of
            // their names.
            std::sort(byLeast.begin(), byLeast.end(), [&memory](const QString &a, const QString &b) {
                const quint64 la = memory.value(a).least;
                const quint64 lb = memory.value(b).least;
                return la != lb ? la > lb : a < b;
            });
            QSet<QString> kept;
            for (qsizetype i = 0; i < byLeast.size() && i < limit; ++i)
                kept.insert(byLeast[i]);
            // Another is behind all of these when the last of them comes first even against its most.
            if (byLeast.size() > limit) {
                // The limit is at least 1 here, as measureShownFootprints() returns earlier when
                // there is no app list, so this index exists.
                const QString &last = byLeast[limit - 1];
                const quint64 lastLeast = memory.value(last).least;
                // With a limit of 2 and least and most of A 900 and 900, B 500 and 700, C 100 and
                // 600, D 50 and 400, A and B are kept and B is the last. C may reach 600 against
                // B's 500 and is kept as well; D stays behind even at 400.
                for (qsizetype i = limit; i < byLeast.size(); ++i) {
                    const quint64 most = memory.value(byLeast[i]).most;
                    if (!(lastLeast > most || (lastLeast == most && last < byLeast[i])))
                        kept.insert(byLeast[i]);
                }
            }
            for (auto it = open.cbegin(); it != open.cend(); ++it) {
                const auto name = appNames.constFind(it.key());
                if (name != appNames.cend() && kept.contains(*name))
                    wanted.insert(it.key());
            }
        }

        // The processes left due that a list of `topProcessCount` in `order` may show: all but those
        // that, even at their ceiling, come after that many named processes whose figures are known.
        template <typename Ceiling>
        void wantListable(const QList<ProcessUsage> &usages, const OpenFootprints &open,
                          const QHash<qint32, QString> &appNames, const Ceiling &ceiling,
                          bool (*order)(const ProcessUsage &, const ProcessUsage &),
                          QSet<qint32> &wanted) const
        {
            const qsizetype count = core->configuration.topProcessCount;
            // The rows to compare with: processes whose memory is settled and whose name is known,
            // since one without a name takes no row in processList().
            std::vector<const ProcessUsage *> known;
            for (const ProcessUsage &usage : usages) {
                if (!open.contains(usage.pid) && appNames.contains(usage.pid))
                    known.push_back(&usage);
            }
            const ProcessUsage *last = nullptr;
            if (count > 0 && qsizetype(known.size()) >= count) {
                // Puts the last process that would still get a row in its place without sorting
                // the rest. Where fewer are known than there are rows, `last` stays null and every
                // open process is wanted.
                std::nth_element(
                    known.begin(), known.begin() + (count - 1), known.end(),
                    [order](const ProcessUsage *a, const ProcessUsage *b) { return order(*a, *b); });
                last = known[std::size_t(count - 1)];
            }
            for (auto it = open.cbegin(); it != open.cend(); ++it) {
                if (last) {
                    // A copy judged at its ceiling, the best place its memory can give it, since
                    // more memory never moves a process back in either order. For 3 rows by size
                    // with 900, 700 and 400 MB known, an open one with a ceiling of 350 is left
                    // out and one of 450 is wanted.
                    ProcessUsage atMost = usages[it->index];
                    atMost.memoryBytes = ceiling(it.key());
                    if (order(*last, atMost))
                        continue;
                }
                wanted.insert(it.key());
            }
        }

        // Whether the holders are due, and whether the sleep timers are too.
        std::optional<bool> awakeDue() const
        {
            const Instant at = now();
            // The holders are kept for 5 s and the timers for 60 s, so most readings of the
            // holders go with timers read before. While the holders are fresh, the timers aren't
            // looked at.
            if (isFresh(awake, at, 5s))
                return std::nullopt;
            return !isFresh(sleepSettings, at, 60s);
        }

        void awakeRead(const std::optional<SleepSettings> &settings)
        {
            const Instant at = now();
            if (settings)
                sleepSettings = Cached<SleepSettings> { *settings, at };
            // The timers just read, else the last ones, else none at all.
            const SleepSettings timers = sleepSettings ? sleepSettings->value : SleepSettings {};
            const auto assertions = powerAssertionsByProcess(*core->machine->inhibitors);
            if (!assertions) {
                // The last holders read stay through a failed reading; without any, what keeps the
                // computer awake is not known, and the card says so rather than asking for good.
                VitalsSnapshot::Awake kept
                    = awake ? awake->value : VitalsSnapshot::Awake { {}, std::nullopt, std::nullopt, false };
                kept.sleepMinutes = timers.sleep;
                kept.displaySleepMinutes = timers.display;
                // Stamped with the present time although the holders are old, so the next try
                // comes after about 5 s and not in every sweep.
                awake = Cached<VitalsSnapshot::Awake> { kept, at };
                return;
            }
            const ProcessNames &known = core->names;
            const auto holders
                = keepAwakeHolders(*assertions, core->machine->ownPid,
                                   [&known](qint32 pid) -> std::optional<std::pair<QString, bool>> {
                                       const auto [name, isApp] = known.readIdentity(pid);
                                       if (!name)
                                           return std::nullopt;
                                       return std::pair { *name, isApp };
                                   });
            awake = Cached<VitalsSnapshot::Awake> {
                VitalsSnapshot::Awake { holders, timers.sleep, timers.display }, at
            };
        }
    };

    // `machine` must not be null, as it is read here at once. Members are initialised in the order
    // of their declaration, and the layout, names and list are made from `machine`, so it has to
    // stay declared before them.
    Core(Configuration config, std::shared_ptr<const platform::Machine> readers,
         std::shared_ptr<Clock> theClock)
        : configuration(std::move(config))
        , machine(std::move(readers))
        , clock(std::move(theClock))
        , layout(CoreLayout::detect(*machine->topology))
        , names(*machine->processes, appMatcher(machine->apps))
        , list(machine->processes && machine->processFacts && machine->apps
                   ? std::make_unique<const ProcessList>(*machine->processes, *machine->processFacts,
                                                         *machine->apps)
                   : nullptr)
        , state()
    {
        // A shorter warm-up, 0 among them, becomes 100 ms, so that the two sweeps of a first
        // sampling have some time between them to measure.
        configuration.warmUp = std::max(configuration.warmUp, std::chrono::milliseconds(100));
        // A negative count becomes 0, which switches the process step off.
        configuration.topProcessCount = std::max(configuration.topProcessCount, 0);
        // Posted before anyone else can reach this Core, so that now() and the readers have their
        // pointer before the first real job. A plain pointer is enough, as the state is a member
        // of the Core it points to.
        state.post([this](State &s) {
            s.core = this;
            s.footprints.ownPid = machine->ownPid;
        });
    }

    // `measures`: whether the footprints that the lists may show are measured (a view shows them).
    static QCoro::Task<VitalsSnapshot> sample(std::shared_ptr<Core> core, bool processes, bool awake,
                                              bool measures);
    static QCoro::Task<> takeSample(std::shared_ptr<Core> core, bool processes, bool awake, bool measures,
                                    std::shared_ptr<SharedSampling> sampling);
    static QCoro::Task<VitalsSnapshot> sweep(std::shared_ptr<Core> core, bool processes, bool awake,
                                             bool measures);
    static QCoro::Task<> readProcesses(std::shared_ptr<Core> core, bool measures);
    static QCoro::Task<> readOtherUsers(std::shared_ptr<Core> core, QList<platform::ProcessEntry> pids,
                                        std::shared_ptr<const ProcessTableReading> table);
    static QCoro::Task<> refreshAwake(std::shared_ptr<Core> core);
    static QCoro::Task<> addSubscriber(std::shared_ptr<Core> core, QUuid id, Duration interval,
                                       ProcessFigures processes,
                                       std::shared_ptr<LatestValueChannel<VitalsSnapshot>> channel);
    static QCoro::Task<> runLoop(std::shared_ptr<Core> core, CancellationFlag cancel);

    Configuration configuration;
    const std::shared_ptr<const platform::Machine> machine;
    const std::shared_ptr<Clock> clock;
    const CoreLayout layout; // read once, when the sampler is made
    const ProcessNames names;
    // Balance the Load's reading of a process, where the machine has the readers it needs.
    const std::unique_ptr<const ProcessList> list;
    SerialExecutor processStatus; // other users' processes, one reading at a time
    Isolated<State> state; // last: its executor goes first
};

// Joins the sampling under way or starts one, decided in a single job so that two callers can't
// both start. A caller whose needs the running one doesn't meet waits for its end and goes round
// again, so samplings follow one another and don't overlap.
QCoro::Task<VitalsSnapshot> VitalsSampler::Core::sample(std::shared_ptr<Core> core, bool processes,
                                                        bool awake, bool measures)
{
    struct Join {
        std::shared_ptr<SharedSampling> sampling;
        bool sweeps = false;
        bool measures = false;
        bool started = false;
    };
    // Footprints are measured in the process step only, so asking for them without the processes
    // asks for nothing.
    measures = measures && processes;
    for (;;) {
        auto job1 = [processes, measures](State &s) {
            if (s.sampling)
                return Join { s.sampling, s.samplingSweeps, s.samplingMeasures, false };
            s.sampling = std::make_shared<SharedSampling>();
            s.samplingSweeps = processes;
            s.samplingMeasures = measures;
            return Join { s.sampling, processes, measures, true };
        };
        const Join join = co_await core->state.run(std::move(job1));
        // Not awaited here: the caller waits for the shared result like those who joined, and if
        // it goes away the others still get theirs.
        if (join.started)
            takeSample(core, processes, awake, measures, join.sampling); // runs to its end on its own
        VitalsSnapshot snapshot = co_await join.sampling->wait();
        // A caller who wants processes without footprints is served by a sampling that measures
        // them, but not the other way round. `awake` isn't compared, so one who joins gets the
        // keep-awake holders as that sampling left them.
        if (join.started || !processes || (join.sweeps && (join.measures || !measures)))
            co_return snapshot;
        // That sampling had no process tables, or none with the footprints shown: take one that has.
    }
}

// Hands out the last snapshot again, or sweeps once, or twice with a warm-up between. On each path
// the sampling is taken out of the state before it is delivered: a waiter who goes round again in
// sample() would otherwise join the finished one and get the same snapshot over and over.
QCoro::Task<> VitalsSampler::Core::takeSample(std::shared_ptr<Core> core, bool processes, bool awake,
                                              bool measures, std::shared_ptr<SharedSampling> sampling)
{
    const Configuration &config = core->configuration;
    const bool withTables = processes && config.processInterval && config.topProcessCount > 0;
    struct Plan {
        std::optional<VitalsSnapshot> unchanged;
        bool warmUp = false;
    };
    const bool measuring = withTables && measures;
    // `config` is captured by reference; it belongs to the Core, which this coroutine holds until
    // it ends.
    auto job2 = [withTables, measuring, sampling, &config](State &s) {
        if (s.baseline && s.latest) {
            const Duration elapsed = s.now() - s.baseline->at;
            // So soon after the last sweep there is hardly a span to measure rates over, and the
            // last snapshot serves again. A caller who needs process lists gets it only if they
            // exist and, where footprints are asked for, were measured.
            if (elapsed < allowance && (!withTables || (s.top && (s.listsMeasured || !measuring)))) {
                if (s.sampling == sampling)
                    s.sampling.reset();
                return Plan { s.latest, false };
            }
            // Clears the baseline too, so a return after a long pause goes through the warm-up
            // like a first sampling.
            if (config.staleAfter < elapsed)
                s.reset();
        }
        return Plan { std::nullopt, !s.baseline };
    };
    const Plan plan = co_await core->state.run(std::move(job2));
    if (plan.unchanged) {
        sampling->deliver(*plan.unchanged);
        co_return;
    }
    if (plan.warmUp) {
        // Only sets the counters to measure from, and its snapshot is dropped. The keep-awake
        // holders need no earlier reading and are left to the second sweep.
        co_await sweep(core, withTables, false, measuring);
        co_await core->clock->sleep(config.warmUp);
    }
    const VitalsSnapshot snapshot = co_await sweep(core, withTables, awake, measuring);
    // The new snapshot and the end of the sampling are recorded in one job, so that no caller
    // finds the sampling gone and `latest` still old.
    auto job3 = [snapshot, sampling](State &s) {
        s.latest = snapshot;
        s.remember(snapshot);
        if (s.sampling == sampling)
            s.sampling.reset();
    };
    co_await core->state.run(std::move(job3));
    sampling->deliver(snapshot);
}

// Suspends between its steps, which leaves the state free for new subscribers and joining callers.
// The figures of the first half travel in `start` until the second half puts them in the snapshot.
QCoro::Task<VitalsSnapshot> VitalsSampler::Core::sweep(std::shared_ptr<Core> core, bool processes, bool awake,
                                                       bool measures)
{
    auto job4 = [](State &s) { return s.sweepStart(); };
    const SweepStart start = co_await core->state.run(std::move(job4));
    if (processes) {
        co_await readProcesses(core, measures);
        // Reached only with the processes, so `awake` on its own reads nothing.
        if (awake)
            co_await refreshAwake(core);
    }
    auto job5 = [start](State &s) { return s.sweepFinish(start); };
    co_return co_await core->state.run(std::move(job5));
}

QCoro::Task<> VitalsSampler::Core::readProcesses(std::shared_ptr<Core> core, bool measures)
{
    auto job6 = [measures](State &s) { return s.processStepBegin(measures); };
    const auto step = co_await core->state.run(std::move(job6));
    // Nothing was due, or the table couldn't be read. The lists made before remain in the state
    // for sweepFinish().
    if (!step)
        co_return;
    // Has to end before processStepEnd(), which merges the other users' rates into the lists.
    co_await readOtherUsers(core, step->unread, step->table);
    auto job7 = [step = *step](State &s) { s.processStepEnd(step); };
    co_await core->state.run(std::move(job7));
}

QCoro::Task<> VitalsSampler::Core::readOtherUsers(std::shared_ptr<Core> core,
                                                  QList<platform::ProcessEntry> pids,
                                                  std::shared_ptr<const ProcessTableReading> table)
{
    auto job8 = [pids](const State &s) { return s.otherUsersDue(pids); };
    const auto asked = co_await core->state.run(std::move(job8));
    if (!asked)
        co_return;
    // On its own serial queue, so that the sampler's state stays free while it reads; each process's
    // figures come from the stat the list read, where it read one.
    auto read = [table, pids] { return ProcessCounters::read(pids, *table); };
    const auto counters = co_await core->processStatus.run(std::move(read));
    // Two times go along: the pause after a failure counts from `asked`, while the rates are
    // measured by the time of the table.
    auto job9
        = [asked = *asked, at = table->at(), counters](State &s) { s.otherUsersRead(asked, at, counters); };
    co_await core->state.run(std::move(job9));
}

QCoro::Task<> VitalsSampler::Core::refreshAwake(std::shared_ptr<Core> core)
{
    auto job10 = [](const State &s) { return s.awakeDue(); };
    const auto due = co_await core->state.run(std::move(job10));
    if (!due)
        co_return;
    // Stays none when only the holders are due, and awakeRead() then goes on with the timers it
    // has.
    std::optional<SleepSettings> settings;
    if (*due) {
        // Linux keeps the timers in logind and the desktop's settings, not in "pmset -g"; the timers of
        // the power source in use count. Read on the sampler's worker: logind may take a moment.
        auto job = [](const State &s) {
            const platform::Machine &host = *s.core->machine;
            const bool onBattery = !readPowerSources(*host.power).onAC;
            const platform::SleepTimers timers = host.sleepTimers->read(onBattery);
            return SleepSettings { timers.sleepMinutes, timers.displaySleepMinutes };
        };
        settings = co_await core->state.run(std::move(job));
    }
    auto job11 = [settings](State &s) { s.awakeRead(settings); };
    co_await core->state.run(std::move(job11));
}

QCoro::Task<> VitalsSampler::Core::addSubscriber(std::shared_ptr<Core> core, QUuid id, Duration interval,
                                                 ProcessFigures processes,
                                                 std::shared_ptr<LatestValueChannel<VitalsSnapshot>> channel)
{
    auto job12 = [=](State &s) {
        // Due at once, so a new subscriber doesn't wait a whole interval for its first snapshot.
        // An interval below the allowance is raised to it.
        s.subscribers.insert(id,
                             Subscriber { std::max<Duration>(interval, allowance), s.now(),
                                          processes != ProcessFigures::none,
                                          processes == ProcessFigures::footprints, channel });
        // The running loop may be asleep until some later time that doesn't take the newcomer into
        // account. It is cancelled, and the new loop serves all the subscribers from here on.
        if (s.loop)
            s.loop->cancel();
        s.loop = CancellationFlag();
        return *s.loop;
    };
    const CancellationFlag loop = co_await core->state.run(std::move(job12));
    co_await runLoop(core, loop);
}

// Each turn drops the subscribers that have gone, finds the earliest due time, and then either
// sleeps until it or samples and publishes. It ends when no subscriber is left or its flag is
// cancelled.
QCoro::Task<> VitalsSampler::Core::runLoop(std::shared_ptr<Core> core, CancellationFlag cancel)
{
    struct Turn {
        enum class Kind { end, sleep, sample } kind = Kind::end;
        Duration wait {};
        bool processes = false;
        bool awake = false;
        bool measures = false;
    };
    while (!cancel.isCancelled()) {
        auto job13 = [cancel](State &s) {
            // A subscriber whose reader cancelled or dropped its stream is gone.
            s.subscribers.removeIf(
                [](const auto &entry) { return entry.value().channel->subscriberCount() == 0; });
            if (s.subscribers.isEmpty()) {
                cancel.cancel();
                s.loop.reset();
                return Turn {};
            }
            Instant next = Instant::max();
            Duration shortest = Duration::max();
            for (const Subscriber &subscriber : std::as_const(s.subscribers)) {
                next = std::min(next, subscriber.due);
                shortest = std::min(shortest, subscriber.interval);
            }
            // A sampling within the allowance of the last sweep could only hand out the same
            // snapshot again, so the loop waits that long even if someone is due.
            if (s.baseline)
                next = std::max(next, s.baseline->at + allowance);
            const Instant now = s.now();
            if (next > now)
                return Turn { Turn::Kind::sleep, next - now };
            Turn due { Turn::Kind::sample };
            for (const Subscriber &subscriber : std::as_const(s.subscribers)) {
                // Subscribers due within half the shortest interval share this sampling. With
                // intervals of 2 s and 5 s that is 1 s: one due in 0.8 s is taken along, one due
                // in 1.5 s is not. One who wants no processes asks nothing extra of it.
                if (subscriber.due > now + shortest / 2 || !subscriber.processes)
                    continue;
                due.processes = true;
                // The holders are read only if one of those served wants the processes at least
                // every 2500 ms; otherwise the snapshot carries the last ones read.
                due.awake = due.awake || subscriber.interval <= 2500ms;
                due.measures = due.measures || subscriber.footprints;
            }
            return due;
        };
        const Turn turn = co_await core->state.run(std::move(job13));
        if (turn.kind == Turn::Kind::end)
            co_return;
        if (turn.kind == Turn::Kind::sleep) {
            // Rounded up, because 0.4 ms rounded down would be a sleep of nothing, and the loop
            // would turn without pause until the time came.
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(turn.wait);
            const bool slept = co_await core->clock->sleep(wait, cancel);
            if (!slept)
                co_return;
            // Subscribers may have gone during the sleep, so the turn is planned anew instead of
            // sampling straight away.
            continue;
        }
        const VitalsSnapshot snapshot = co_await sample(core, turn.processes, turn.awake, turn.measures);
        // The loop that took over publishes from now on. If this one did as well, the due times
        // would move on twice.
        if (cancel.isCancelled())
            co_return;
        auto job14 = [snapshot](State &s) {
            // The sampler's destructor may have cleared them while the sampling ran.
            if (s.subscribers.isEmpty())
                return;
            Duration shortest = Duration::max();
            for (const Subscriber &subscriber : std::as_const(s.subscribers))
                shortest = std::min(shortest, subscriber.interval);
            const Instant now = s.now();
            for (Subscriber &subscriber : s.subscribers) {
                if (subscriber.due > now + shortest / 2)
                    continue;
                subscriber.channel->publish(snapshot);
                // Counted from the due time to keep an even beat, unless this one is more than
                // half an interval late; then from now, so that missed turns aren't made up in a
                // burst. With 2 s and due at 10.0, publishing at 10.3 gives 12.0 next, and
                // publishing at 11.4 gives 13.4.
                subscriber.due = now - subscriber.due > subscriber.interval / 2
                    ? now + subscriber.interval
                    : subscriber.due + subscriber.interval;
            }
        };
        co_await core->state.run(std::move(job14));
    }
}

VitalsSampler::VitalsSampler(Configuration configuration, std::shared_ptr<const platform::Machine> machine,
                             std::shared_ptr<Clock> clock, std::shared_ptr<HealthRecordReading> record,
                             std::shared_ptr<ProcessCounters::FootprintStore> footprints,
                             std::shared_ptr<ProcessTableShare> tables)
    : m_core(std::make_shared<Core>(std::move(configuration), std::move(machine), std::move(clock)))
    , m_record(std::move(record))
{
    // Posted before the constructor returns, and so ahead of any sampling a caller can ask for:
    // the first reading already finds the shared stores.
    m_core->state.post([footprints = std::move(footprints), tables = std::move(tables)](Core::State &s) {
        s.footprints.shared = footprints;
        s.tables = tables;
    });
}

// The coroutines under way share the Core, so it may live on after this object until the last of
// them ends.
VitalsSampler::~VitalsSampler()
{
    // The loop ends at its next wait; a sampling under way completes and is simply not delivered.
    m_core->state.post([](Core::State &s) {
        if (s.loop)
            s.loop->cancel();
        s.loop.reset();
        s.subscribers.clear();
    });
}

// The values in force, not those passed in: the Core has raised a short warm-up and a negative
// process count. The reference lasts as long as the Core.
const VitalsSampler::Configuration &VitalsSampler::configuration() const
{
    return m_core->configuration;
}

QCoro::Task<VitalsSnapshot> VitalsSampler::snapshot()
{
    co_return co_await Core::sample(m_core, true, true, true);
}

// Asks for measured footprints whenever it asks for the processes. The overload with
// ProcessFigures can have the processes without them.
QCoro::Task<VitalsSnapshot> VitalsSampler::sample(bool processes, bool awake)
{
    co_return co_await Core::sample(m_core, processes, awake, true);
}

QCoro::Task<VitalsSnapshot> VitalsSampler::sample(ProcessFigures processes, bool awake)
{
    co_return co_await Core::sample(m_core, processes != ProcessFigures::none, awake,
                                    processes == ProcessFigures::footprints);
}

LatestValueStream<VitalsSnapshot> VitalsSampler::subscribe(std::chrono::milliseconds every,
                                                           ProcessFigures processes)
{
    auto channel = std::make_shared<LatestValueChannel<VitalsSnapshot>>();
    // Taken before the loop hears of the channel, because a turn drops every channel without a
    // subscriber and would drop this one at once.
    LatestValueStream<VitalsSnapshot> stream = channel->subscribe();
    Core::addSubscriber(m_core, QUuid::createUuid(), every, processes, std::move(channel)); // runs on its own
    return stream;
}

// The 90 s are counted from the present here, because remember() cuts only when a sampling is
// made. After a pause the state still holds samples that are too old to hand out.
QCoro::Task<QList<VitalsSample>> VitalsSampler::recentSamples()
{
    auto job15 = [](const Core::State &s) {
        const QDateTime oldest = s.core->clock->wallNow().addSecs(-90);
        QList<VitalsSample> samples;
        for (const VitalsSample &sample : s.recent) {
            if (!(sample.at < oldest))
                samples.append(sample);
        }
        return samples;
    };
    co_return co_await m_core->state.run(std::move(job15));
}

size_t qHash(const VitalsSampler::Configuration &c, size_t seed)
{
    // The mark keeps a missing interval apart from one of 0 ms: none gives 0 and 0, zero gives 1
    // and 0.
    const auto optional
        = [](const std::optional<std::chrono::milliseconds> &value) -> std::pair<int, qint64> {
        return value ? std::pair<int, qint64> { 1, value->count() } : std::pair<int, qint64> { 0, 0 };
    };
    const auto [processMark, process] = optional(c.processInterval);
    const auto [otherMark, other] = optional(c.otherUsersInterval);
    return hashFields(seed, qint64(c.warmUp.count()), qint64(c.staleAfter.count()), processMark, process,
                      otherMark, other, c.topProcessCount, c.appCount);
}

} // namespace orvane::vitals
