// The activity of a sandbox run over its made-up computer: the whole machine's memory is the made-up
// computer's, read from the stand-in vitals at each sample, so the Health page's Overview and its
// Activity tell one memory in use out of one total. Where a made-up process table is given (the one the
// health readings and Balance the Load read), the rows are its processes and the processor figure its
// own, so that the Activity page, the tray panel's busy rows, the Health page and Balance the Load tell
// of the same processes; else the rows and their figures are the reader's. Quitting goes to the reader
// unchanged, which quits nothing made up. Lives on the main thread, as the reader it wraps.
#pragma once

#include "OrvaneSpec/Health/LoadReading.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"

#include <QCoroTask>
#include <QHash>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::live {

class StandInActivity final : public ActivityProviding {
public:
    // The made-up computer's memory now; none when it cannot be read.
    using MemoryReading = std::function<QCoro::Task<std::optional<VitalsSnapshot::Memory>>()>;

    // The made-up processes now; none when they cannot be read.
    using TableReading = std::function<QCoro::Task<std::optional<LoadReading>>()>;

    StandInActivity(std::shared_ptr<ActivityProviding> reader, MemoryReading memory, TableReading table = {});

    // The rows of the made-up processes, as the reader lists a process: an app's own process is an app,
    // its other processes go under its name, another user's are the system's. `started` gives each
    // process's start, kept from the first reading that listed it.
    static QList<ProcessRow> rowsOf(const LoadReading &reading, const QString &user,
                                    const std::function<QDateTime(const LoadProcess &)> &started);

    // A sample whose memory totals are the made-up computer's; when that is not read, the memory counts
    // are 0 (as a reader's that cannot read memory), never this computer's.
    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds needs) override;
    QCoro::Task<ProcessDetails> details(ProcessRow row) override;
    std::optional<QString> refusalToQuit(const ProcessRow &row) const override;
    QCoro::Task<QuitOutcome> quit(ProcessRow row, bool force) override;
    std::optional<QString> refusalToQuitSession(const AgentSession &session) const override;
    QCoro::Task<QuitOutcome> quitSession(AgentSession session, bool force) override;

private:
    std::shared_ptr<ActivityProviding> m_reader;
    MemoryReading m_memory;
    TableReading m_table;
    // When each made-up process was first listed less its age, by its key: its start stays put.
    std::shared_ptr<QHash<QString, QDateTime>> m_started = std::make_shared<QHash<QString, QDateTime>>();
};

} // namespace orvane::live
