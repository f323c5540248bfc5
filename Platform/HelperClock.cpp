#include "Platform/HelperClock.h"

namespace orvane::platform {

std::optional<std::chrono::nanoseconds> runQueueWait(qint64 pid, const SystemRoot &root)
{
    // "time on a processor, time waiting for one, time slices", in nanoseconds.
    const auto line = procfs::readLine(root.path("proc/" + QByteArray::number(pid) + "/schedstat"));
    if (!line)
        return std::nullopt;
    const QList<QByteArrayView> fields = procfs::words(*line, 3);
    if (fields.size() < 2)
        return std::nullopt;
    const std::optional<quint64> waited = procfs::parseUnsigned(fields[1]);
    if (!waited || *waited > quint64(std::chrono::nanoseconds::max().count()))
        return std::nullopt;
    return std::chrono::nanoseconds(qint64(*waited));
}

HelperClock::HelperClock(qint64 pid, std::chrono::milliseconds limit, SystemRoot root)
    : m_pid(pid)
    , m_limit(limit)
    , m_root(std::move(root))
{
    m_waitedBefore = runQueueWait(m_pid, m_root).value_or(std::chrono::nanoseconds(0));
    m_started.start();
}

std::chrono::nanoseconds HelperClock::helperTime() const
{
    const std::chrono::nanoseconds elapsed(m_started.nsecsElapsed());
    const std::optional<std::chrono::nanoseconds> waited = runQueueWait(m_pid, m_root);
    // A reading that went away (the helper ended) or went back counts nothing off.
    if (!waited || *waited < m_waitedBefore)
        return elapsed;
    return elapsed - (*waited - m_waitedBefore);
}

} // namespace orvane::platform
