// Stands in for setpriority(PRIO_DARWIN_PROCESS, pid, PRIO_DARWIN_BG), which moves a macOS process to the
// efficiency cores with throttled disk access, and for proc_pidinfo's task priority that tells whether
// it is there. Linux sets the same per thread: the threads' CPU affinity (sched_setaffinity) to the
// efficiency cores where the processor has them, the SCHED_BATCH policy (sched_setscheduler) and the
// idle I/O class (ioprio_set). Each of these an ordinary user may set on their own threads and take back
// again; raising nice or SCHED_IDLE could not be taken back without privilege, so they are never used.
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/ProcFs.h"
#include "Platform/SystemError.h"

#include <QList>
#include <QMap>

#include <optional>

namespace orvane::platform {

// How one thread is scheduled, as much as is needed to put it back exactly.
struct ThreadSchedule {
    int policy = 0; // sched_getscheduler's answer, SCHED_RESET_ON_FORK included
    int priority = 0; // the static priority of a real-time policy, 0 otherwise
    int ioPriority = 0; // ioprio_get's raw value: class << 13 | level; 0 is "none", following nice
    QList<int> cpus; // the cores it may run on, ascending

    bool operator==(const ThreadSchedule &) const = default;
};

// The I/O priority value of a class and level (the kernel's IOPRIO_PRIO_VALUE), and its class.
int ioPriorityValue(int ioClass, int level);
int ioPriorityClass(int value);
constexpr int ioClassNone = 0;
constexpr int ioClassBestEffort = 2;
constexpr int ioClassIdle = 3;

// The schedule of a thread in the background band: SCHED_BATCH, the idle I/O class, and the given
// cores, or the thread's own cores when none are given (a processor with one kind of core).
ThreadSchedule backgroundSchedule(const ThreadSchedule &current, const QList<int> &efficiencyCores);
// Whether a schedule is in the background band: SCHED_BATCH or SCHED_IDLE, or the idle I/O class.
bool isBackgroundSchedule(const ThreadSchedule &schedule);

// How many processors this process may run on (its threads' affinity, which taskset, a container's
// cpuset or a service's CPUAffinity narrow), at least one. What describes the computer counts every
// processor it has (`Machine::activeProcessors`); what sizes a team of worker threads counts these.
int processorsToRunOn();
// How many processors the computer has online, however few of them this process may use: what
// describes the computer (`Machine::activeProcessors`, a process's share of the whole processor).
int processorsOfTheComputer();

// Moves the calling thread into the background band (SCHED_BATCH, the idle I/O class, its own cores)
// for the life of the object and puts its schedule back after: for work nobody waits for. Threads it
// starts meanwhile are born in the band. Where the schedule cannot be read or set, nothing changes.
class InBackgroundBand {
public:
    InBackgroundBand();
    ~InBackgroundBand();
    InBackgroundBand(const InBackgroundBand &) = delete;
    InBackgroundBand &operator=(const InBackgroundBand &) = delete;

private:
    std::optional<ThreadSchedule> m_before;
};

class ThreadScheduler {
public:
    virtual ~ThreadScheduler() = default;

    virtual Expected<ThreadSchedule, SystemError> read(qint32 tid) const = 0;
    // Sets the policy, the I/O priority and the cores, in that order; stops at the first failure.
    virtual Expected<Done, SystemError> apply(qint32 tid, const ThreadSchedule &schedule) = 0;
    // Every core of the machine, ascending: the affinity a thread has when nothing limited it.
    virtual QList<int> allCores() const = 0;
};

class LinuxThreadScheduler final : public ThreadScheduler {
public:
    explicit LinuxThreadScheduler(SystemRoot root = SystemRoot());
    Expected<ThreadSchedule, SystemError> read(qint32 tid) const override;
    Expected<Done, SystemError> apply(qint32 tid, const ThreadSchedule &schedule) override;
    QList<int> allCores() const override;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform
