/*
 * Puts a filter in front of another process control. The constructor fills a table of ids and
 * start times that does not change afterwards, so it is read without a lock. Requests about one
 * process are checked against it before they are passed on, while a load reading is fetched first
 * and then cut down.
 */
#include "OrvaneQuonLive/StandIn/StandInLiveProcesses.h"

#include "Platform/ProcessTable.h"

namespace orvane::live {

StandInLiveProcesses::StandInLiveProcesses(const QSet<qint32> &allowed, std::shared_ptr<ProcessControl> live,
                                           const platform::ProcessTableReader &processes)
    : m_live(std::move(live))
{
    for (const qint32 pid : allowed)
        if (const auto stat = processes.stat(pid))
            m_allowed.insert(pid, stat->startTicks);
}

// Both parts must match: an id noted with start 4000 passes with 4000 and fails with 9000. The
// caller's value has to count in the same ticks as startTicks.
bool StandInLiveProcesses::allows(qint32 pid, quint64 started) const
{
    const auto found = m_allowed.constFind(pid);
    return found != m_allowed.constEnd() && *found == started;
}

QCoro::Task<std::optional<LoadReading>> StandInLiveProcesses::readLoad(double seconds)
{
    std::optional<LoadReading> reading = co_await m_live->readLoad(seconds);
    if (!reading)
        co_return std::nullopt;
    // Only the two lists are cut; the reading's overall figures stay as the live control gave
    // them.
    reading->processes.removeIf([this](const LoadProcess &p) { return !allows(p.pid, p.started); });
    reading->apps.removeIf([this](const LoadApp &a) { return !allows(a.pid, a.started); });
    co_return reading;
}

QCoro::Task<std::optional<bool>> StandInLiveProcesses::isInBackground(qint32 pid, quint64 started)
{
    if (!allows(pid, started))
        co_return std::nullopt;
    co_return co_await m_live->isInBackground(pid, started);
}

QCoro::Task<Expected<Done, ProcessControlFailure>>
StandInLiveProcesses::setBackground(qint32 pid, quint64 started, bool into)
{
    if (!allows(pid, started))
        co_return unexpected(ProcessControlFailure::notAllowed());
    co_return co_await m_live->setBackground(pid, started, into);
}

QCoro::Task<bool> StandInLiveProcesses::quitApp(LoadApp app)
{
    if (!allows(app.pid, app.started))
        co_return false;
    co_return co_await m_live->quitApp(app);
}

} // namespace orvane::live
