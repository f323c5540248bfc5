/*
 * Overlays a made-up computer on the samples of a wrapped activity reader. sample() first takes
 * the reader's sample, then replaces its rows and processor figures if a table was given, and its
 * memory totals in either case. details() depends on the table in the same way, while quitting and
 * its refusals go straight to the reader. The start times in m_started are shared by successive
 * samples, so a process keeps its start from one to the next.
 */
#include "OrvaneQuonLive/StandIn/StandInActivity.h"

namespace orvane::live {

StandInActivity::StandInActivity(std::shared_ptr<ActivityProviding> reader, MemoryReading memory,
                                 TableReading table)
    : m_reader(std::move(reader))
    , m_memory(std::move(memory))
    , m_table(std::move(table))
{
}

QList<ProcessRow> StandInActivity::rowsOf(const LoadReading &reading, const QString &user,
                                          const std::function<QDateTime(const LoadProcess &)> &started)
{
    QList<ProcessRow> rows;
    rows.reserve(reading.processes.size());
    for (const LoadProcess &process : reading.processes) {
        ProcessRow row;
        row.pid = process.pid;
        row.parent = process.parent;
        row.name = process.command.isEmpty() ? process.name : process.command;
        row.path = process.path;
        row.isOwn = process.isMine;
        row.user = process.isMine ? user : QStringLiteral("root");
        row.kind = process.isMine ? ProcessKind::background : ProcessKind::system;
        // A matching pid marks the app's own process and ends the search. A matching bundle lends
        // just the name, and the search goes on, as a later app may have this pid. With an app of
        // pid 100, process 101 of the same bundle gets the app's name but keeps its background or
        // system kind.
        for (const LoadApp &app : reading.apps) {
            if (app.pid == process.pid) {
                row.app = app.name;
                row.kind = ProcessKind::app;
                break;
            }
            if (process.app && *process.app == app.bundle)
                row.app = app.name;
        }
        row.cpuPercent = process.cpuPercent;
        row.cpuSeconds = process.cpuSeconds;
        // Only the user's own processes have a footprint; another user's tell their resident size.
        if (process.isMine)
            row.memory = process.memoryBytes;
        row.realMemory = process.memoryBytes;
        row.watts = process.energyWatts;
        row.started = started(process);
        rows.append(std::move(row));
    }
    return rows;
}

QCoro::Task<std::optional<ActivitySample>> StandInActivity::sample(ActivityNeeds needs)
{
    // Copies are held in the coroutine so that nothing after a co_await reads `this`, which may be
    // gone by then. The start times are shared through the pointer, so entries added here are
    // there for the next sample.
    const std::shared_ptr<ActivityProviding> reader = m_reader;
    const MemoryReading memory = m_memory;
    const TableReading table = m_table;
    const std::shared_ptr<QHash<QString, QDateTime>> starts = m_started;
    std::optional<ActivitySample> sample = co_await reader->sample(needs);
    if (!sample)
        co_return std::nullopt;
    // An empty function tests false; the reader's rows and processor figure then stay.
    if (table) {
        const std::optional<LoadReading> load = co_await table();
        // A table that cannot be read lists nothing, never this computer's processes.
        const LoadReading made = load.value_or(LoadReading {});
        QString user;
        // The user's name comes from the reader's first own row, so it must be read before the
        // rows are replaced below. With no own row it stays empty.
        for (const ProcessRow &row : std::as_const(sample->rows))
            if (row.isOwn) {
                user = row.user;
                break;
            }
        const QDateTime at = made.at.isValid() ? made.at : sample->totals.date;
        sample->rows = rowsOf(made, user, [&](const LoadProcess &process) {
            // The start is worked out at the first listing and then reused. A process aged 90 s at
            // 12:00:00 gets 11:58:30 and keeps it, however later ages are rounded. A missing age
            // counts as 0.
            auto found = starts->find(process.id());
            if (found == starts->end())
                found = starts->insert(process.id(), at.addMSecs(-qint64(process.age.value_or(0) * 1000)));
            return *found;
        });
        sample->totals.cpu = made.processor;
        // Must follow the replacement of the rows, so that the counts are of the made-up
        // processes.
        sample->totals.countRows(sample->rows, made.performanceCores + made.efficiencyCores);
    }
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

namespace {

// A made-up process has none of the slower facts: none are read of a process of this computer that
// happens to have its id.
QCoro::Task<ProcessDetails> standInActivityNoDetails()
{
    co_return ProcessDetails {};
}

} // namespace

QCoro::Task<ProcessDetails> StandInActivity::details(ProcessRow row)
{
    // Not a coroutine itself: it hands back the task of the helper or the reader for the caller to
    // await.
    if (m_table)
        return standInActivityNoDetails();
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
