/*
 * Takes a copy of the process list with its stats and io, and lets several callers work from that
 * one copy. Questions about listed processes are answered from it where it holds the figure, and
 * the rest are passed to the live reader. ProcessTableShare::read hands out the latest reading or
 * replaces it under the lock; a replaced reading lives on for as long as a caller holds it.
 */
#include "OrvaneVitals/ProcessTableShare.h"

namespace orvane::vitals {

// Members are initialised in the order they are declared, so m_live is set before the ticks and
// the list are read through it. It must not be null.
ProcessTableReading::ProcessTableReading(std::shared_ptr<const platform::ProcessTableReader> live,
                                         Clock::MonotonicTime at)
    : m_live(std::move(live))
    , m_at(at)
    , m_ticks(m_live->ticksSinceBoot())
    , m_list(m_live->allProcesses())
{
    // Without a list m_read stays empty, so stat and io ask the live reader for every pid.
    if (!m_list)
        return;
    const quint32 me = m_live->ownUid();
    m_read.reserve(m_list->size());
    for (qsizetype i = 0; i < m_list->size(); ++i) {
        platform::ProcessEntry &entry = (*m_list)[i];
        if (!entry.stat)
            entry.stat = m_live->stat(entry.pid);
        Read read { i, me == 0 || entry.effectiveUid == me, std::nullopt };
        // A process without a stat gets no io but keeps readsIo, so io() answers none for it
        // rather than asking the live reader, where the pid may by now be another process.
        if (read.readsIo && entry.stat)
            read.io = m_live->io(entry.pid);
        m_read.insert(entry.pid, read);
    }
}

bool ProcessTableReading::isAvailable() const
{
    return m_live->isAvailable();
}

std::optional<QList<platform::ProcessEntry>> ProcessTableReading::allProcesses() const
{
    return m_list;
}

std::optional<platform::ProcessStat> ProcessTableReading::stat(qint32 pid) const
{
    const auto read = m_read.constFind(pid);
    return read != m_read.cend() ? (*m_list)[read->entry].stat : m_live->stat(pid);
}

std::optional<platform::ProcessIo> ProcessTableReading::io(qint32 pid) const
{
    const auto read = m_read.constFind(pid);
    // A listed process whose io was not read with the list, being another user's, is asked of the
    // live reader.
    return read != m_read.cend() && read->readsIo ? read->io : m_live->io(pid);
}

std::optional<quint64> ProcessTableReading::footprintBytes(qint32 pid) const
{
    return m_live->footprintBytes(pid);
}

std::optional<quint64> ProcessTableReading::footprintCeiling(const platform::ProcessStat &stat,
                                                             std::optional<quint64> anonymousBytes) const
{
    return m_live->footprintCeiling(stat, anonymousBytes);
}

std::optional<QString> ProcessTableReading::executablePath(qint32 pid) const
{
    return m_live->executablePath(pid);
}

QStringList ProcessTableReading::commandLine(qint32 pid) const
{
    return m_live->commandLine(pid);
}

quint32 ProcessTableReading::ownUid() const
{
    return m_live->ownUid();
}

quint64 ProcessTableReading::ticksPerSecond() const
{
    return m_live->ticksPerSecond();
}

quint64 ProcessTableReading::pageSize() const
{
    return m_live->pageSize();
}

std::shared_ptr<const ProcessTableReading>
ProcessTableShare::read(ProcessTableShare *share,
                        const std::shared_ptr<const platform::ProcessTableReader> &live,
                        Clock::MonotonicTime now, std::chrono::steady_clock::duration freshFor,
                        std::optional<Clock::MonotonicTime> after)
{
    if (!share)
        return std::make_shared<const ProcessTableReading>(live, now);
    // Held while a reading is made: a reader that comes meanwhile takes that one rather than read the
    // same files again a few milliseconds later.
    const std::lock_guard guard(share->m_lock);
    const auto &latest = share->m_latest;
    // The reading must also not be later than `now`, as a caller may have taken its time before
    // waiting for the lock. With `freshFor` of 1 s and `now` at 10.0 s, a reading of 9.2 s is
    // taken, unless `after` is 9.2 s or later.
    if (latest && latest->live() == live && latest->listed() && (!after || latest->at() > *after)
        && latest->at() <= now && now - latest->at() <= freshFor)
        return latest;
    share->m_latest = std::make_shared<const ProcessTableReading>(live, now);
    return share->m_latest;
}

} // namespace orvane::vitals
