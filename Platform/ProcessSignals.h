// Stands in for kill(2) on a process id and NSRunningApplication's forceTerminate. On macOS a process
// is named by its id and its start time, and the start time is compared before acting; a plain kill(2)
// on Linux could still hit a new process that took the id in between. Linux closes that gap with a
// pidfd: the descriptor is opened first (it then names that one process for good), the start time is
// checked while it is held, and the signal goes through it (pidfd_open, pidfd_send_signal).
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/ProcFs.h"
#include "Platform/SystemError.h"

#include <QList>

#include <functional>

namespace orvane::platform {

class ProcessSignaller {
public:
    virtual ~ProcessSignaller() = default;

    // Sends `signal` to the process `pid` only while it is still the one that started at `startTicks`
    // (clock ticks after boot, /proc/PID/stat's start time). ESRCH when there is no such process or
    // the id now names another one; any other failure with its errno.
    virtual Expected<Done, SystemError> send(qint32 pid, quint64 startTicks, int signal) = 0;
};

class PidfdSignaller final : public ProcessSignaller {
public:
    explicit PidfdSignaller(SystemRoot root = SystemRoot());
    Expected<Done, SystemError> send(qint32 pid, quint64 startTicks, int signal) override;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform
