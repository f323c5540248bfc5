/*
 * Reads and sets a thread's CPU policy, I/O priority and core affinity together as one
 * ThreadSchedule. InBackgroundBand builds on this: it saves the calling thread's schedule, applies
 * a background one and puts the old one back on destruction, so it must be destroyed on the thread
 * that made it. The scheduler's failures come back as errno values, taken right after the failing
 * call.
 */
#include "Platform/ThreadScheduling.h"

#include <algorithm>
#include <cerrno>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

constexpr int ioClassShift = 13;
constexpr int ioprioWhoProcess = 1; // IOPRIO_WHO_PROCESS: a thread id

int ioprioGet(qint32 tid)
{
    // glibc has no wrapper for this call; syscall() returns -1 and sets errno on failure, which
    // SystemError::last() then picks up.
    return static_cast<int>(::syscall(SYS_ioprio_get, ioprioWhoProcess, tid));
}

int ioprioSet(qint32 tid, int value)
{
    return static_cast<int>(::syscall(SYS_ioprio_set, ioprioWhoProcess, tid, value));
}

} // namespace

int ioPriorityValue(int ioClass, int level)
{
    // The class sits above the low 13 bits and the level within them: class 2 with level 4 is 2 *
    // 8192 + 4 = 16388, and shifting right by 13 gives 2 again.
    return (ioClass << ioClassShift) | level;
}

int ioPriorityClass(int value)
{
    return value >> ioClassShift;
}

ThreadSchedule backgroundSchedule(const ThreadSchedule &current, const QList<int> &efficiencyCores)
{
    ThreadSchedule schedule;
    schedule.policy = SCHED_BATCH;
    // The kernel accepts no priority but 0 with SCHED_BATCH.
    schedule.priority = 0;
    schedule.ioPriority = ioPriorityValue(ioClassIdle, 0);
    schedule.cpus = efficiencyCores.isEmpty() ? current.cpus : efficiencyCores;
    return schedule;
}

bool isBackgroundSchedule(const ThreadSchedule &schedule)
{
    // The kernel may report the reset-on-fork flag mixed into the policy, where it would spoil the
    // comparisons.
    const int policy = schedule.policy & ~SCHED_RESET_ON_FORK;
    return policy == SCHED_BATCH || policy == SCHED_IDLE
        || ioPriorityClass(schedule.ioPriority) == ioClassIdle;
}

int processorsToRunOn()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return processorsOfTheComputer();
}

int processorsOfTheComputer()
{
    return int(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

InBackgroundBand::InBackgroundBand()
{
    LinuxThreadScheduler scheduler;
    const qint32 tid = qint32(::gettid());
    const Expected<ThreadSchedule, SystemError> current = scheduler.read(tid);
    // A thread already in the background is left as it is and m_before stays empty, so a nested
    // object changes nothing and the outer one does the restoring.
    if (!current || isBackgroundSchedule(*current))
        return;
    if (scheduler.apply(tid, backgroundSchedule(*current, {})))
        m_before = *current;
    else
        (void)scheduler.apply(tid, *current); // a part may have been set before the failure
}

InBackgroundBand::~InBackgroundBand()
{
    if (m_before)
        (void)LinuxThreadScheduler().apply(qint32(::gettid()), *m_before);
}

LinuxThreadScheduler::LinuxThreadScheduler(SystemRoot root)
    : m_root(std::move(root))
{
}

Expected<ThreadSchedule, SystemError> LinuxThreadScheduler::read(qint32 tid) const
{
    ThreadSchedule schedule;
    schedule.policy = ::sched_getscheduler(tid);
    if (schedule.policy < 0)
        return unexpected(SystemError::last());
    sched_param param {};
    if (::sched_getparam(tid, &param) != 0)
        return unexpected(SystemError::last());
    schedule.priority = param.sched_priority;
    schedule.ioPriority = ioprioGet(tid);
    if (schedule.ioPriority < 0)
        return unexpected(SystemError::last());
    // A thread whose I/O class was never set ("none") follows its nice value, and newer kernels report
    // it as the best-effort level that nice gives. Read that back as "none", so that putting it back
    // leaves the thread following its nice value as before.
    const int policy = schedule.policy & ~SCHED_RESET_ON_FORK;
    if (policy == SCHED_OTHER || policy == SCHED_BATCH) {
        // -1 is a valid nice value, so only errno shows a failure, and it must be cleared first.
        // Nice 0 gives level (0 + 20) / 5 = 4, nice 19 gives 7.
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
        if (errno == 0 && schedule.ioPriority == ioPriorityValue(ioClassBestEffort, (nice + 20) / 5))
            schedule.ioPriority = ioPriorityValue(ioClassNone, 0);
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(tid, sizeof set, &set) != 0)
        return unexpected(SystemError::last());
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set))
            schedule.cpus.append(cpu);
    return schedule;
}

// Sets policy, I/O priority and cores in that order and stops at the first failure, leaving the
// earlier parts changed for the caller to put back. An empty core list leaves the affinity alone.
Expected<Done, SystemError> LinuxThreadScheduler::apply(qint32 tid, const ThreadSchedule &schedule)
{
    sched_param param {};
    param.sched_priority = schedule.priority;
    if (::sched_setscheduler(tid, schedule.policy, &param) != 0)
        return unexpected(SystemError::last());
    if (ioprioSet(tid, schedule.ioPriority) != 0)
        return unexpected(SystemError::last());
    if (!schedule.cpus.isEmpty()) {
        cpu_set_t set;
        CPU_ZERO(&set);
        // Numbers the mask cannot hold are dropped; should none remain, the kernel refuses the
        // empty mask.
        for (const int cpu : schedule.cpus)
            if (cpu >= 0 && cpu < CPU_SETSIZE)
                CPU_SET(cpu, &set);
        if (::sched_setaffinity(tid, sizeof set, &set) != 0)
            return unexpected(SystemError::last());
    }
    return Done {};
}

QList<int> LinuxThreadScheduler::allCores() const
{
    // "possible" holds every core the machine can bring online; the kernel keeps a thread's affinity
    // within its cpuset and the online cores by itself.
    const auto text = procfs::readLine(m_root.path("sys/devices/system/cpu/possible"));
    if (const auto cores = text ? procfs::parseCpuList(*text) : std::nullopt; cores && !cores->isEmpty())
        return *cores;
    // Without a usable list the cores are taken to be numbered from 0 upward; a failed sysconf
    // gives -1 and thus an empty list.
    QList<int> cores;
    const long count = ::sysconf(_SC_NPROCESSORS_CONF);
    for (int cpu = 0; cpu < count && cpu < CPU_SETSIZE; ++cpu)
        cores.append(cpu);
    return cores;
}

} // namespace orvane::platform
