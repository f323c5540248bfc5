#include "OrvaneVitals/Activity/ActivityReader.h"

#include "OrvaneCore/ApplicationName.h"
#include "OrvaneVitals/Activity/ActivityState.h"
#include "OrvaneVitals/Activity/AgentFinder.h"
#include "OrvaneVitals/Activity/ProcessProbes.h"
#include "OrvaneVitals/KeepAwake.h"
#include "OrvaneVitals/ProcessNames.h"
#include "Platform/CoreTopology.h"
#include "Platform/ThumbnailCachePaths.h"

namespace orvane::vitals {

namespace {

constexpr double baselineAfterSeconds = 4.0;
constexpr qint64 othersEveryMs = 10'000;
constexpr auto baselineWait = std::chrono::seconds(1);

double secondsBetween(Clock::MonotonicTime from, Clock::MonotonicTime to)
{
    return std::chrono::duration<double>(to - from).count();
}

// The application's helpers work for it: a thumbnail helper it started, and whatever such a helper starts
// in turn (the program that takes a movie's frame), belong to the application, as its own process does.
// Each is put under the application (its app, or its name), so that a list of what keeps the computer busy
// leaves the helpers out where it leaves the application out. A process of that name that the application
// did not start is not its own, nor is any other program it started (an app it opened).
void countHelpersAsOwn(QList<ProcessRow> &rows, qint32 ownPid)
{
    QHash<qint32, qsizetype> index;
    for (qsizetype at = 0; at < rows.size(); ++at)
        index.insert(rows[at].pid, at);
    const auto own = index.constFind(ownPid);
    if (own == index.cend())
        return;
    const QString ownApp = rows[*own].app.value_or(rows[*own].name);
    const auto isHelper = [&](const ProcessRow &row) {
        return row.parent == ownPid && row.path
            && QStringView(*row.path).sliced(row.path->lastIndexOf(u'/') + 1)
            == platform::thumbnails::helperName;
    };
    for (ProcessRow &row : rows) {
        const ProcessRow *current = &row;
        for (int step = 0; step < 12 && current->pid != ownPid; ++step) {
            if (isHelper(*current)) {
                row.app = ownApp;
                break;
            }
            const auto parent = current->parent ? index.constFind(*current->parent) : index.cend();
            if (parent == index.cend())
                break;
            current = &rows[*parent];
        }
    }
}

// new − old, or 0 when the counter went down.
template <typename T> double rise(T newer, T older)
{
    return newer >= older ? double(newer - older) : 0.0;
}

} // namespace

QCoro::Task<SampleTurns::Turn> SampleTurns::enter()
{
    auto handoff = std::make_shared<detail::Handoff<std::monostate>>();
    const bool free = m_state.withLock([&handoff](State &state) {
        if (!state.busy) {
            state.busy = true;
            return true;
        }
        state.waiting.push_back(handoff);
        return false;
    });
    if (!free)
        co_await handoff->wait(); // the one before hands its turn on
    co_return Turn(shared_from_this());
}

void SampleTurns::leave()
{
    const auto next = m_state.withLock([](State &state) -> std::shared_ptr<detail::Handoff<std::monostate>> {
        if (state.waiting.empty()) {
            state.busy = false;
            return nullptr;
        }
        auto first = state.waiting.front();
        state.waiting.pop_front();
        return first; // stays busy: the turn passes straight on
    });
    if (next)
        next->deliver(std::monostate {});
}

ActivityReader::ActivityReader(std::shared_ptr<const platform::Machine> machine, Clock &clock,
                               std::optional<QSet<qint32>> onlyQuits, SandboxRows rows,
                               std::shared_ptr<ProcessCounters::FootprintStore> footprints,
                               std::shared_ptr<ProcessTableShare> tables)
    : m_machine(std::move(machine))
    , m_clock(clock)
    , m_onlyQuits(std::move(onlyQuits))
    , m_list(*m_machine->processes, *m_machine->processFacts, *m_machine->apps)
    , m_state(std::make_unique<Isolated<State>>(m_machine.get(), &m_clock, &m_list, &m_onlyQuits,
                                                rows == SandboxRows::ownTree))
{
    m_state->post([footprints = std::move(footprints), tables = std::move(tables)](State &s) {
        s.footprints.shared = footprints;
        s.tables = tables;
    });
}

ActivityReader::~ActivityReader()
{
    m_alive.cancel();
}

QCoro::Task<std::optional<ActivitySample>> ActivityReader::sample(ActivityNeeds needs)
{
    // Overlapping samples would each move the previous readings on under the other's feet, and the
    // second would measure a fraction of a second; so a second sample waits for the first.
    // The awaiter may go, and this reader with it, while the sample waits: after each wait, a reader
    // that has gone is touched no more (its turns and flag are held here).
    const CancellationFlag alive = m_alive;
    const std::shared_ptr<SampleTurns> turns = m_turns;
    const SampleTurns::Turn turn = co_await turns->enter();
    if (alive.isCancelled())
        co_return std::nullopt;
    const Clock::MonotonicTime now = m_clock.monotonicNow();
    // Each job is made in a statement of its own and then awaited: a lambda made inside an awaited
    // expression has its captures destroyed twice by this compiler.
    QCoro::Task<bool> judging = m_state->run([now](State &state) {
        return !state.previousAt || secondsBetween(*state.previousAt, now) > baselineAfterSeconds;
    });
    const bool baseline = co_await judging;
    if (alive.isCancelled())
        co_return std::nullopt;
    if (baseline) {
        QCoro::Task<void> settingBase = m_state->run([needs](State &state) { state.collect(needs); });
        co_await settingBase;
        if (alive.isCancelled())
            co_return std::nullopt;
        co_await m_clock.sleep(baselineWait); // a cancelled wait goes on as if it had passed
        if (alive.isCancelled())
            co_return std::nullopt;
    }
    QCoro::Task<std::optional<ActivitySample>> collecting
        = m_state->run([needs](State &state) { return state.collect(needs); });
    co_return co_await collecting;
}

QString ActivityReader::State::userName(quint32 uid)
{
    const auto found = users.constFind(uid);
    if (found != users.cend())
        return *found;
    const QString name = machine->userName ? machine->userName(uid) : QString::number(uid);
    users.insert(uid, name);
    return name;
}

void ActivityReader::State::readOthers(const QList<ProcessListEntry> &entries,
                                       const platform::ProcessTableReader &table, const QDateTime &now)
{
    if (othersAt && othersAt->msecsTo(now) < othersEveryMs)
        return;
    QList<platform::ProcessEntry> theirs;
    if (machine->ownUid != 0)
        for (const ProcessListEntry &entry : entries)
            if (entry.uid != machine->ownUid)
                theirs.append(
                    platform::ProcessEntry { entry.pid, entry.uid, entry.anonymousBytes, entry.stat });
    const auto read = ProcessCounters::read(theirs, table);
    if (!read)
        return; // tried again at the next collection
    othersBefore = std::exchange(others, *read);
    othersSpan = othersAt ? double(othersAt->msecsTo(now)) / 1000.0 : 0.0;
    othersAt = now;
}

ProcessRow ActivityReader::State::makeRow(const ProcessListEntry &entry, const Collection &collection,
                                          QHash<qint32, Seen> &seen, QHash<qint32, ProcessIdentity> &known)
{
    const quint32 user = machine->ownUid;
    const bool mine = user == 0 || entry.uid == user;
    std::optional<ProcessCounters> counters;
    if (mine)
        counters = ProcessCounters::read(
            platform::ProcessEntry { entry.pid, entry.uid, entry.anonymousBytes, entry.stat },
            *collection.table, footprints);
    else if (const auto found = others.constFind(entry.pid); found != others.cend())
        counters = *found;

    const auto kept = identities.constFind(entry.pid);
    const ProcessIdentity identity = kept != identities.cend() && kept->started == entry.started
        ? *kept
        : list->makeIdentity(entry, mine, collection.apps);
    known.insert(entry.pid, identity);

    ProcessRow row;
    row.pid = entry.pid;
    if (entry.parent > 0)
        row.parent = entry.parent;
    row.name = entry.pid == machine->ownPid ? applicationName : identity.name;
    row.path = identity.path;
    if (identity.kind != ProcessKind::system)
        row.app = identity.app;
    row.user = userName(entry.uid);
    row.isOwn = mine;
    row.kind = identity.kind;
    // This application's window is in front of the person: an app they use, whatever its program file
    // and whether a desktop entry names it.
    if (entry.pid == machine->ownPid)
        row.kind = ProcessKind::app;
    row.preventsSleep = collection.holders.contains(entry.pid);
    row.started = entry.started;

    if (counters) {
        const ProcessCounters &c = *counters;
        row.cpuSeconds = double(c.cpuNanoseconds) / 1e9;
        if (c.memoryIsResident)
            row.realMemory = c.memoryBytes;
        else
            row.memory = c.memoryBytes;
        if (!c.memoryIsResident && mine)
            row.realMemory = entry.residentBytes;
        row.diskReadTotal = c.diskRead;
        row.diskWrittenTotal = c.diskWritten;
        if (mine) {
            const auto before = previous.constFind(entry.pid);
            if (before != previous.cend() && before->counters.started == c.started
                && collection.processElapsed > 0) {
                const ProcessCounters &p = before->counters;
                const double elapsed = collection.processElapsed;
                row.cpuPercent
                    = std::max(0.0, rise(c.cpuNanoseconds, p.cpuNanoseconds) / 1e9 / elapsed * 100.0);
                if (c.diskRead && p.diskRead)
                    row.diskReadPerSecond = rise(*c.diskRead, *p.diskRead) / elapsed;
                if (c.diskWritten && p.diskWritten)
                    row.diskWrittenPerSecond = rise(*c.diskWritten, *p.diskWritten) / elapsed;
                if (c.energy && p.energy) {
                    const double joules = rise(c.energy->own, p.energy->own)
                        + rise(c.energy->billed, p.energy->billed)
                        - rise(c.energy->serviced, p.energy->serviced);
                    row.watts = std::max(0.0, joules / 1e9 / elapsed);
                }
                if (c.idleWakeups && p.idleWakeups)
                    row.idleWakeups = rise(*c.idleWakeups, *p.idleWakeups) / elapsed;
            }
            seen.insert(entry.pid, Seen { c });
        } else if (othersSpan > 0) {
            const auto before = othersBefore.constFind(entry.pid);
            if (before != othersBefore.cend() && before->started == c.started)
                row.cpuPercent = std::max(
                    0.0, rise(c.cpuNanoseconds, before->cpuNanoseconds) / 1e9 / othersSpan * 100.0);
        }
    }
    if (mine)
        row.threads = int(entry.threads);
    return row;
}

std::optional<ActivitySample> ActivityReader::State::collect(const ActivityNeeds &needs)
{
    // Linux has no per-process network figures to fill; the footprints are measured only where shown.
    footprints.measuring = needs.footprints;
    const Clock::MonotonicTime nowTicks = clock->monotonicNow();
    const auto reading = ProcessTableShare::read(tables.get(), machine->processes, nowTicks,
                                                 sharedTableFreshFor, previousTableAt);
    const auto entries = list->readEntries(*reading);
    if (!entries)
        return std::nullopt;
    const QDateTime now = clock->wallNow();

    Collection collection;
    collection.elapsed = previousAt ? std::max(0.0, secondsBetween(*previousAt, nowTicks)) : 0.0;
    collection.processElapsed
        = previousTableAt ? std::max(0.0, secondsBetween(*previousTableAt, reading->at())) : 0.0;
    collection.table = reading.get();
    collection.apps = machine->apps->index();
    collection.holders = keepAwakePids(*machine->inhibitors);
    // Other users' figures are of the reading's time, which may be a moment before this collection's.
    readOthers(*entries, *reading,
               now.addMSecs(
                   -std::chrono::duration_cast<std::chrono::milliseconds>(nowTicks - reading->at()).count()));

    QHash<qint32, Seen> seen;
    QHash<qint32, ProcessIdentity> known;
    QList<ProcessRow> rows;
    rows.reserve(entries->size());
    QSet<qint32> listed;
    for (const ProcessListEntry &entry : *entries)
        listed.insert(entry.pid);
    footprints.begin(listed, *reading);
    qint64 threadSum = 0;
    for (const ProcessListEntry &entry : *entries) {
        rows.append(makeRow(entry, collection, seen, known));
        threadSum += rows.last().threads.value_or(0);
    }
    ProcessList::settleApps(rows, collection.apps);
    countHelpersAsOwn(rows, machine->ownPid);
    previous = std::move(seen);
    identities = std::move(known);

    const bool ownTree = *onlyQuits && ownTreeOnly;
    if (ownTree)
        rows = keepOwnTree(rows, machine->ownPid);
    double cpu = 0;
    const auto ticks = CoreTicks::readAll(*machine->ticks);
    if (ticks) {
        cpu = previousTicks ? CoreTicks::usage(*previousTicks, *ticks).total : 0.0;
        previousTicks = *ticks;
    }
    // The processors online now are the per-core lines of the tick reading (the kernel lists only
    // those), so a processor brought online or taken offline counts from this reading on; the count
    // read at start stands only when the ticks cannot be read.
    const int cores
        = std::max(1, ticks && !ticks->isEmpty() ? int(ticks->size()) : machine->activeProcessors);
    if (ownTree) {
        // The rows are only the sandbox's own tree: the processor figure is theirs, so that what the
        // page says of the computer's load is borne out by the list beside it.
        double shown = 0;
        for (const ProcessRow &row : rows)
            shown += row.cpuPercent;
        cpu = std::min(shown / (double(cores) * 100.0), 1.0);
    }
    const auto memory = readMemory(*machine->memory);

    double diskRead = 0;
    double diskWritten = 0;
    if (const auto disk = DiskActivityReader::read(*machine->disks)) {
        if (previousDisk && disk->read >= previousDisk->read && disk->written >= previousDisk->written
            && collection.elapsed > 0) {
            diskRead = double(disk->read - previousDisk->read) / collection.elapsed;
            diskWritten = double(disk->written - previousDisk->written) / collection.elapsed;
        }
        previousDisk = *disk;
    }
    const auto interfaces = InterfaceCounters::readAll(*machine->network);
    std::pair<double, double> network { 0, 0 };
    if (previousNetwork && collection.elapsed > 0)
        network = InterfaceCounters::rates(*previousNetwork, interfaces, collection.elapsed);
    previousNetwork = interfaces;
    previousAt = nowTicks;
    previousTableAt = reading->at();

    double own = 0;
    double watts = 0;
    bool hasWatts = false;
    for (const ProcessRow &row : rows) {
        if (row.kind != ProcessKind::system && row.isOwn)
            own += row.cpuPercent;
        if (row.watts) {
            watts += *row.watts;
            hasWatts = true;
        }
    }
    const double ownShare = std::min(own / (double(cores) * 100.0), cpu);

    ActivityTotals totals;
    totals.date = now;
    totals.cpu = cpu;
    totals.cpuUser = ownShare;
    totals.cpuSystem = std::max(0.0, cpu - ownShare);
    if (memory) {
        totals.memoryUsed = memory->usedBytes;
        totals.memoryTotal = memory->totalBytes;
        totals.compressed = memory->compressedBytes;
        totals.swapUsed = memory->swapUsedBytes;
        totals.pressure = memory->pressure;
    }
    if (hasWatts)
        totals.watts = watts;
    totals.diskReadPerSecond = diskRead;
    totals.diskWrittenPerSecond = diskWritten;
    totals.networkInPerSecond = network.first;
    totals.networkOutPerSecond = network.second;
    totals.processes = int(rows.size());
    if (threadSum > 0)
        totals.threads = int(threadSum);

    QHash<qint32, const ProcessRow *> byPid;
    for (const ProcessRow &row : rows)
        if (!byPid.contains(row.pid))
            byPid.insert(row.pid, &row);
    const quint32 user = machine->ownUid;
    const platform::ProcessTableReader &table = *machine->processes;
    const auto ownArguments = [&byPid, user, &table](qint32 pid) -> std::optional<QStringList> {
        const ProcessRow *row = byPid.value(pid);
        if ((row && row->isOwn) || user == 0)
            return AgentFinder::arguments(pid, table);
        return std::nullopt;
    };
    AgentsReading agents = AgentFinder::agents(rows, cores, totals.memoryTotal, ownArguments);
    QHash<qint32, QString> agentOf;
    for (const RunningAgent &agent : agents.agents)
        for (const AgentSession &session : agent.sessions)
            for (const ProcessRow &process : session.processes)
                agentOf.insert(process.pid, agent.name);
    for (ProcessRow &row : rows)
        if (const auto found = agentOf.constFind(row.pid); found != agentOf.cend())
            row.agent = *found;
    return ActivitySample { std::move(rows), totals, std::move(agents) };
}

QList<ProcessRow> ActivityReader::State::keepOwnTree(const QList<ProcessRow> &rows, qint32 me)
{
    QHash<qint32, qint32> parents;
    for (const ProcessRow &row : rows)
        if (!parents.contains(row.pid))
            parents.insert(row.pid, row.parent.value_or(0));
    const auto descends = [&parents, me](qint32 pid) {
        qint32 current = pid;
        for (int step = 0; step <= 63; ++step) {
            if (current == me)
                return true;
            const auto found = parents.constFind(current);
            if (found == parents.cend() || *found < 2)
                return false;
            current = *found;
        }
        return false;
    };
    QList<ProcessRow> kept;
    for (const ProcessRow &row : rows)
        if (descends(row.pid))
            kept.append(row);
    return kept;
}

} // namespace orvane::vitals
