/*
 * Backs the fakes whose answers need more than a single stored value. Signaller, process table,
 * thread scheduler and window manager each keep a State behind a mutex: a test's setters change it
 * and the reader methods copy out of it, so the two may run on different threads. Hooks are copied
 * out under the lock and called after its release, which lets a hook call back into the same fake.
 * FakeMachine lends its member fakes to a Machine, so what a test changes later shows through a
 * bundle already handed out.
 */
#include "tests/Support/PlatformFakes.h"

namespace orvane::platform {

std::optional<quint32> FakeProcessFacts::effectiveUid(qint32 pid) const
{
    // One copy of the map serves both the check and the lookup, so a change made in between cannot
    // split them. None means either an unknown process or one whose field was left unset.
    const auto all = processes.get();
    return all.contains(pid) ? all.value(pid).effectiveUid : std::nullopt;
}

std::optional<qint32> FakeProcessFacts::processGroup(qint32 pid) const
{
    const auto all = processes.get();
    return all.contains(pid) ? all.value(pid).processGroup : std::nullopt;
}

std::optional<QByteArray> FakeProcessFacts::cgroup(qint32 pid) const
{
    const auto all = processes.get();
    return all.contains(pid) ? all.value(pid).cgroup : std::nullopt;
}

QList<qint32> FakeProcessFacts::threadIds(qint32 pid) const
{
    // An unknown process gives a default entry, so its empty list looks the same as that of a
    // process without threads.
    return processes.get().value(pid).threads;
}

Expected<Done, SystemError> FakeSignaller::send(qint32 pid, quint64 startTicks, int signal)
{
    const Sent sent { pid, startTicks, signal };
    // The error and the hook are taken in the same locked step that records the send, so a
    // concurrent answer() applies to the whole send or not at all.
    const auto [error, hook] = m_state.withLock([&](State &state) {
        // A refused send leaves no record: after answer(EPERM), sent() stays as it was.
        if (state.error == 0)
            state.sent.append(sent);
        return std::pair(state.error, state.hook);
    });
    if (error != 0)
        return unexpected(SystemError { error });
    // Called with the lock released, since a hook that calls sent() or answer() locks m_state
    // again.
    if (hook)
        hook(sent);
    return Done {};
}

QList<FakeSignaller::Sent> FakeSignaller::sent() const
{
    return m_state.withLock([](const State &state) { return state.sent; });
}

void FakeSignaller::answer(int error)
{
    m_state.withLock([error](State &state) { state.error = error; });
}

void FakeSignaller::afterSend(std::function<void(const Sent &)> hook)
{
    m_state.withLock([&hook](State &state) { state.hook = std::move(hook); });
}

void FakeProcessTable::setProcess(qint32 pid, Process process)
{
    // Replaces the whole entry; fields left unset in the new one do not keep their earlier values.
    m_state.withLock([&](State &state) { state.processes.insert(pid, std::move(process)); });
}

void FakeProcessTable::removeProcess(qint32 pid)
{
    m_state.withLock([&](State &state) { state.processes.remove(pid); });
}

void FakeProcessTable::setListable(bool listable)
{
    m_state.withLock([&](State &state) { state.listable = listable; });
}

void FakeProcessTable::setListGivesStats(bool gives)
{
    m_state.withLock([&](State &state) { state.listGivesStats = gives; });
}

void FakeProcessTable::setGivesCeilings(bool gives)
{
    m_state.withLock([&](State &state) { state.givesCeilings = gives; });
}

void FakeProcessTable::setAvailable(bool available)
{
    m_state.withLock([&](State &state) { state.available = available; });
}

void FakeProcessTable::setOwnUid(quint32 uid)
{
    m_state.withLock([&](State &state) { state.ownUid = uid; });
}

// The return type is deduced, so this definition has to stand above the methods that call it. An
// unknown process gives the field type's default: none for an optional, an empty list for the
// command line.
template <typename F> auto FakeProcessTable::find(qint32 pid, F field) const
{
    return m_state.withLock([&](const State &state) -> decltype(field(Process {})) {
        const auto it = state.processes.constFind(pid);
        if (it == state.processes.cend())
            return {};
        return field(it.value());
    });
}

bool FakeProcessTable::isAvailable() const
{
    return m_state.withLock([](const State &state) { return state.available; });
}

std::optional<QList<ProcessEntry>> FakeProcessTable::allProcesses() const
{
    // Counted before the outcome is known, so a failed listing counts too.
    ++m_listReads;
    return m_state.withLock([](const State &state) -> std::optional<QList<ProcessEntry>> {
        // None says that the listing failed; an empty table that can be listed gives an empty list
        // instead.
        if (!state.listable)
            return std::nullopt;
        QList<ProcessEntry> entries;
        // QMap iterates in key order, so the entries come out by ascending pid. Stats handed out
        // here do not raise the stat counter.
        for (auto it = state.processes.cbegin(); it != state.processes.cend(); ++it)
            entries.append(ProcessEntry { it.key(), it.value().effectiveUid, it.value().anonymousBytes,
                                          state.listGivesStats ? it.value().stat : std::nullopt });
        return entries;
    });
}

std::optional<ProcessStat> FakeProcessTable::stat(qint32 pid) const
{
    // Reads of unknown processes count as well.
    ++m_statReads;
    return find(pid, [](const Process &p) { return p.stat; });
}

std::optional<ProcessIo> FakeProcessTable::io(qint32 pid) const
{
    ++m_ioReads;
    return find(pid, [](const Process &p) { return p.io; });
}

std::optional<quint64> FakeProcessTable::footprintCeiling(const ProcessStat &stat,
                                                          std::optional<quint64> anonymousBytes) const
{
    if (!anonymousBytes || !m_state.withLock([](const State &state) { return state.givesCeilings; }))
        return std::nullopt;
    // Works from the caller's figures alone, without looking up a process or counting a footprint
    // read. With 10 resident pages and 1000 anonymous bytes it gives 10 * 4096 + 1000 = 41960.
    return stat.residentPages * pageSize() + *anonymousBytes;
}

std::optional<quint64> FakeProcessTable::footprintBytes(qint32 pid) const
{
    ++m_footprintReads;
    return find(pid, [](const Process &p) { return p.footprint; });
}

std::optional<QString> FakeProcessTable::executablePath(qint32 pid) const
{
    return find(pid, [](const Process &p) { return p.executable; });
}

QStringList FakeProcessTable::commandLine(qint32 pid) const
{
    return find(pid, [](const Process &p) { return p.commandLine; });
}

std::optional<quint64> FakeProcessTable::ticksSinceBoot() const
{
    return m_state.withLock([](const State &state) { return state.ticksSinceBoot; });
}

void FakeProcessTable::setTicksSinceBoot(std::optional<quint64> ticks)
{
    m_state.withLock([ticks](State &state) { state.ticksSinceBoot = ticks; });
}

quint32 FakeProcessTable::ownUid() const
{
    return m_state.withLock([](const State &state) { return state.ownUid; });
}

Expected<ThreadSchedule, SystemError> FakeThreadScheduler::read(qint32 tid) const
{
    return m_state.withLock([tid](const State &state) -> Expected<ThreadSchedule, SystemError> {
        // ESRCH is what Linux reports for a thread that does not exist.
        if (!state.threads.contains(tid))
            return unexpected(SystemError { ESRCH });
        return state.threads.value(tid);
    });
}

Expected<Done, SystemError> FakeThreadScheduler::apply(qint32 tid, const ThreadSchedule &schedule)
{
    return m_state.withLock([&](State &state) -> Expected<Done, SystemError> {
        if (!state.threads.contains(tid))
            return unexpected(SystemError { ESRCH });
        // The missing thread is checked first, so ESRCH wins over a failure set by failApply. A
        // thread with no entry yields 0, which means no failure, and a failed apply leaves the
        // stored schedule untouched.
        if (const int error = state.failures.value(tid); error != 0)
            return unexpected(SystemError { error });
        state.threads.insert(tid, schedule);
        return Done {};
    });
}

void FakeThreadScheduler::setThread(qint32 tid, ThreadSchedule schedule)
{
    // Goes around the failures, so a test can still change a thread whose apply is set to fail.
    m_state.withLock([&](State &state) { state.threads.insert(tid, std::move(schedule)); });
}

std::optional<ThreadSchedule> FakeThreadScheduler::thread(qint32 tid) const
{
    return m_state.withLock([tid](const State &state) -> std::optional<ThreadSchedule> {
        if (!state.threads.contains(tid))
            return std::nullopt;
        return state.threads.value(tid);
    });
}

void FakeThreadScheduler::failApply(qint32 tid, int error)
{
    m_state.withLock([&](State &state) { state.failures.insert(tid, error); });
}

bool FakeWindowManager::isAvailable() const
{
    return m_state.withLock([](const State &s) { return s.available; });
}

std::optional<qint32> FakeWindowManager::activePid() const
{
    // Being unavailable hides the active process without forgetting it; setAvailable(true) brings
    // it back.
    return m_state.withLock([](const State &s) { return s.available ? s.active : std::nullopt; });
}

bool FakeWindowManager::hasWindows(qint32 pid) const
{
    return m_state.withLock([pid](const State &s) { return s.available && s.windows.contains(pid); });
}

bool FakeWindowManager::askToClose(qint32 pid)
{
    // An empty function marks a refused request. When no hook is set, a function that does nothing
    // is returned instead, so a recorded request still counts as asked.
    const auto hook = m_state.withLock([pid](State &s) -> std::function<void(qint32)> {
        if (!s.available || !s.windows.contains(pid))
            return nullptr;
        s.closeRequests.append(pid);
        return s.onClose ? s.onClose : [](qint32) {};
    });
    if (!hook)
        return false;
    // Runs after the lock is released, so the hook can call setWindows to take the closed app
    // away.
    hook(pid);
    return true;
}

bool FakeWindowManager::isHidden(qint32 pid) const
{
    // Looks at the hidden set alone: a process can be hidden here without being in the windows
    // set.
    return m_state.withLock([pid](const State &s) { return s.available && s.hidden.contains(pid); });
}

bool FakeWindowManager::bringForward(qint32 pid)
{
    return m_state.withLock([pid](State &s) {
        if (!s.available || !s.windows.contains(pid))
            return false;
        // Only the request is recorded; the active process and the hidden set stay as they are.
        s.forwardRequests.append(pid);
        return true;
    });
}

void FakeWindowManager::setHidden(QSet<qint32> pids)
{
    m_state.withLock([&pids](State &s) { s.hidden = std::move(pids); });
}

QList<qint32> FakeWindowManager::forwardRequests() const
{
    return m_state.withLock([](const State &s) { return s.forwardRequests; });
}

void FakeWindowManager::watchActivations(std::function<void(qint32 pid)> activated)
{
    // There is one watcher; a later call replaces the earlier one.
    m_state.withLock([&activated](State &s) { s.activated = std::move(activated); });
}

void FakeWindowManager::setAvailable(bool available)
{
    m_state.withLock([available](State &s) { s.available = available; });
}

void FakeWindowManager::setWindows(QSet<qint32> pids)
{
    m_state.withLock([&pids](State &s) { s.windows = std::move(pids); });
}

void FakeWindowManager::activate(std::optional<qint32> pid)
{
    // The new active process is stored before the watcher is called, so activePid() asked from
    // inside it already gives the new one.
    const auto activated = m_state.withLock([pid](State &s) {
        s.active = pid;
        return s.activated;
    });
    // Activating none clears the active process and tells nobody.
    if (activated && pid)
        activated(*pid);
}

QList<qint32> FakeWindowManager::closeRequests() const
{
    return m_state.withLock([](const State &s) { return s.closeRequests; });
}

void FakeWindowManager::onClose(std::function<void(qint32 pid)> hook)
{
    m_state.withLock([&hook](State &s) { s.onClose = std::move(hook); });
}

FakeMachine::FakeMachine()
{
    // The same user id that machine() gives as ownUid; the two have to agree.
    processes.setOwnUid(1000);
    // Sets default figures, so that a memory read succeeds from the start instead of giving none.
    memory.value.set(MemoryFigures {});
}

Machine FakeMachine::machine(qint32 ownPid)
{
    // Not owned: the fakes are this object's members.
    const auto borrow = [](auto &fake) {
        // Sharing with an empty owner gives a pointer that counts no uses and deletes nothing. A
        // shared_ptr made from the address alone would try to delete a member.
        return std::shared_ptr<std::remove_reference_t<decltype(fake)>>(std::shared_ptr<void>(), &fake);
    };
    Machine m;
    m.ticks = borrow(ticks);
    m.memory = borrow(memory);
    m.thermal = borrow(thermal);
    m.power = borrow(power);
    m.processes = borrow(processes);
    m.processFacts = borrow(processFacts);
    m.signaller = borrow(signaller);
    m.windows = borrow(windows);
    m.scheduler = borrow(scheduler);
    m.topology = borrow(topology);
    m.disks = borrow(disks);
    m.network = borrow(network);
    m.volumes = borrow(volumes);
    m.gpu = borrow(gpu);
    m.wireless = borrow(wireless);
    m.inhibitors = borrow(inhibitors);
    m.sleepTimers = borrow(sleepTimers);
    m.apps = borrow(apps);
    m.ownPid = ownPid;
    m.ownUid = 1000;
    m.activeProcessors = 4;
    // Captures this and reads at each call, so a later change of uptime shows, and the function
    // must not be called after this object is gone.
    m.uptimeSeconds = [this] { return uptime.get(); };
    // User 0 gives root, user 1000 gives u1000.
    m.userName
        = [](quint32 uid) { return uid == 0 ? QStringLiteral("root") : QStringLiteral("u%1").arg(uid); };
    m.root = SystemRoot(QStringLiteral("/nonexistent-machine-root"));
    return m;
}

} // namespace orvane::platform
