#include "OrvaneQuonLive/StandIn/StandInActivity.h"

namespace orvane::live {

StandInActivity::StandInActivity(std::shared_ptr<ActivityProviding> reader, MemoryReading memory)
    : m_reader(std::move(reader))
    , m_memory(std::move(memory))
{
}

QCoro::Task<std::optional<ActivitySample>> StandInActivity::sample(ActivityNeeds needs)
{
    const std::shared_ptr<ActivityProviding> reader = m_reader;
    const MemoryReading memory = m_memory;
    std::optional<ActivitySample> sample = co_await reader->sample(needs);
    if (!sample)
        co_return std::nullopt;
    // Memory that cannot be read reads as the reader's unread memory: counts of 0, normal pressure.
    const std::optional<VitalsSnapshot::Memory> read = co_await memory();
    const VitalsSnapshot::Memory made = read.value_or(VitalsSnapshot::Memory {});
    ActivityTotals &totals = sample->totals;
    totals.memoryUsed = made.usedBytes;
    totals.memoryTotal = made.totalBytes;
    totals.compressed = made.compressedBytes;
    totals.swapUsed = made.swapUsedBytes;
    totals.pressure = made.pressure;
    co_return sample;
}

QCoro::Task<ProcessDetails> StandInActivity::details(ProcessRow row)
{
    return m_reader->details(std::move(row));
}

std::optional<QString> StandInActivity::refusalToQuit(const ProcessRow &row) const
{
    return m_reader->refusalToQuit(row);
}

QCoro::Task<QuitOutcome> StandInActivity::quit(ProcessRow row, bool force)
{
    return m_reader->quit(std::move(row), force);
}

std::optional<QString> StandInActivity::refusalToQuitSession(const AgentSession &session) const
{
    return m_reader->refusalToQuitSession(session);
}

QCoro::Task<QuitOutcome> StandInActivity::quitSession(AgentSession session, bool force)
{
    return m_reader->quitSession(std::move(session), force);
}

} // namespace orvane::live
