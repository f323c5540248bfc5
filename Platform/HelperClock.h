// The time limit of a helper process, counted in the time the helper took itself: the time since the
// limit started less the time the helper stood ready to run while the processors were busy with other
// work (the scheduler's statistics of its main thread, /proc/PID/schedstat). A helper that computes,
// waits or hangs reaches its limit as it would on an idle machine; a loaded machine only makes it later.
// Where the statistics cannot be read, the limit counts the time since it started.
#pragma once

#include "Platform/ProcFs.h"

#include <QElapsedTimer>

#include <chrono>
#include <optional>

namespace orvane::platform {

// How long the main thread of process `pid` has stood ready to run without a processor, in all; none
// when the statistics cannot be read.
std::optional<std::chrono::nanoseconds> runQueueWait(qint64 pid, const SystemRoot &root = SystemRoot());

class HelperClock {
public:
    // Starts now, for the running process `pid`.
    HelperClock(qint64 pid, std::chrono::milliseconds limit, SystemRoot root = SystemRoot());

    // The time since the start less the time the helper waited for a processor since then.
    std::chrono::nanoseconds helperTime() const;
    // The time since the start bounds the helper's own: the statistics are read only once that time is
    // over the limit, not on every look of a helper that answers well within it.
    bool hasExpired() const
    {
        return std::chrono::nanoseconds(m_started.nsecsElapsed()) >= m_limit && helperTime() >= m_limit;
    }

private:
    qint64 m_pid;
    std::chrono::nanoseconds m_limit;
    SystemRoot m_root;
    QElapsedTimer m_started;
    std::chrono::nanoseconds m_waitedBefore { 0 };
};

} // namespace orvane::platform
