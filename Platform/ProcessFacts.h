// Stands in for the parts of sysctl(KERN_PROC_PID)'s kinfo_proc and proc_pidinfo(PROC_PIDTBSDINFO) that
// the process table readers do not give: the process group (to tell a job that the service manager
// started as its own group leader), the start time as a date, the cgroup that places a process among
// the session's services, and the threads of a process. Linux has them under /proc: field 5 of
// /proc/PID/stat, "btime" of /proc/stat plus the start ticks, /proc/PID/cgroup and /proc/PID/task.
#pragma once

#include "Platform/ProcFs.h"

#include <QDateTime>
#include <QList>
#include <QMap>

#include <optional>

namespace orvane::platform {

// The process group of /proc/PID/stat's text (the field after the parent), none when it is malformed.
std::optional<qint32> parseProcessGroup(QByteArrayView stat);

// "btime" of /proc/stat's text: when the machine started, in seconds since 1970.
std::optional<qint64> parseBootTime(QByteArrayView procStat);

// The date of a start time in clock ticks after boot.
QDateTime startDate(qint64 bootSeconds, quint64 startTicks, quint64 ticksPerSecond);

class ProcessFactsReader {
public:
    virtual ~ProcessFactsReader() = default;

    // The effective user of /proc/PID/status; none when the process is gone.
    virtual std::optional<quint32> effectiveUid(qint32 pid) const = 0;
    virtual std::optional<qint32> processGroup(qint32 pid) const = 0;
    // The whole text of /proc/PID/cgroup; none when the process is gone or it cannot be read.
    virtual std::optional<QByteArray> cgroup(qint32 pid) const = 0;
    // The ids of the process's threads, the main thread (the pid) first; empty when it is gone.
    virtual QList<qint32> threadIds(qint32 pid) const = 0;
    // When the machine started, read once for the life of the reader so that the dates made from
    // it stay equal for one process from reading to reading; none when it cannot be read.
    virtual std::optional<qint64> bootTime() const = 0;
};

class LinuxProcessFacts final : public ProcessFactsReader {
public:
    explicit LinuxProcessFacts(SystemRoot root = SystemRoot());

    std::optional<quint32> effectiveUid(qint32 pid) const override;
    std::optional<qint32> processGroup(qint32 pid) const override;
    std::optional<QByteArray> cgroup(qint32 pid) const override;
    QList<qint32> threadIds(qint32 pid) const override;
    std::optional<qint64> bootTime() const override;

private:
    QByteArray processPath(qint32 pid, const char *file) const;

    SystemRoot m_root;
    std::optional<qint64> m_bootTime;
};

} // namespace orvane::platform
