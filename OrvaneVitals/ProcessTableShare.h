// One reading of the process table for every reader of the same processes: the health record's sampler
// and the activity list each read every process's stat, statm and io at every reading, a few hundred
// files each, and on the Health page both read every two seconds. Whichever asks first reads the table;
// the other takes that reading while it is fresh by its own rules, and reads anew otherwise.
//
// A reading is asked as a ProcessTableReader: its list, and each listed process's stat and io, are read
// together when it is made, and never change after (so that a process's figures all come from the
// process the list named, even where a later one has taken its id since); every other question
// (footprints, names, command lines, a process it did not list) goes to the live table. Its figures are
// those of its time (at()): a reader that takes it tells its rates from that time, not from its own.
#pragma once

#include "OrvaneSpec/Concurrency/Clock.h"
#include "Platform/ProcessTable.h"

#include <QHash>
#include <QList>

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace orvane::vitals {

class ProcessTableReading final : public platform::ProcessTableReader {
public:
    // Reads the list of `live` now, each process's stat where the list gave none, and the io of those
    // whose io a reader reads (all of them for the superuser, else the user's own); `at` is the
    // reader's time of it.
    ProcessTableReading(std::shared_ptr<const platform::ProcessTableReader> live, Clock::MonotonicTime at);

    Clock::MonotonicTime at() const { return m_at; }
    // Whether the list could be read.
    bool listed() const { return m_list.has_value(); }
    const std::shared_ptr<const platform::ProcessTableReader> &live() const { return m_live; }

    bool isAvailable() const override;
    // The list as it was read; none when it could not be.
    std::optional<QList<platform::ProcessEntry>> allProcesses() const override;
    // A listed process's stat and io as read with the list.
    std::optional<platform::ProcessStat> stat(qint32 pid) const override;
    std::optional<platform::ProcessIo> io(qint32 pid) const override;
    std::optional<quint64> footprintBytes(qint32 pid) const override;
    std::optional<quint64> footprintCeiling(const platform::ProcessStat &stat,
                                            std::optional<quint64> anonymousBytes) const override;
    std::optional<QString> executablePath(qint32 pid) const override;
    QStringList commandLine(qint32 pid) const override;
    // As it was when the list was read.
    std::optional<quint64> ticksSinceBoot() const override { return m_ticks; }
    quint32 ownUid() const override;
    quint64 ticksPerSecond() const override;
    quint64 pageSize() const override;

private:
    struct Read {
        qsizetype entry = -1; // in m_list
        bool readsIo = false;
        std::optional<platform::ProcessIo> io;
    };

    std::shared_ptr<const platform::ProcessTableReader> m_live;
    Clock::MonotonicTime m_at;
    std::optional<quint64> m_ticks;
    std::optional<QList<platform::ProcessEntry>> m_list; // each with its stat, where it could be read
    QHash<qint32, Read> m_read;
};

// The latest reading, shared; safe to use from any thread.
class ProcessTableShare {
public:
    // The latest reading of `live` where it was made after `after` (the caller's own last reading, so
    // that a reader never takes the same figures twice) and no more than `freshFor` before `now`; else a
    // new reading of `live` made now, which the others may take in turn. A reader that asks while
    // another reads waits for that reading. Without a share, each reading is the caller's own.
    static std::shared_ptr<const ProcessTableReading>
    read(ProcessTableShare *share, const std::shared_ptr<const platform::ProcessTableReader> &live,
         Clock::MonotonicTime now, std::chrono::steady_clock::duration freshFor,
         std::optional<Clock::MonotonicTime> after);

private:
    std::mutex m_lock;
    std::shared_ptr<const ProcessTableReading> m_latest;
};

} // namespace orvane::vitals
