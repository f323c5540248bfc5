/*
 * Turns two sets of process counters into rates, then sums the rates by name into one row for each
 * app. ProcessUsage::rates pairs the sets by pid, and its result is what appUsages and
 * appsKeptWhateverTheirMemory can group and cut down. Both go through appRows and keptRows, and
 * differ in whether the memory ranking takes part. The kept rows are pointers into the grouped
 * map, which must stay alive and unchanged while they are used.
 */
#include "OrvaneVitals/ProcessUsage.h"

#include "OrvaneSpec/Health/FigureOrder.h"

#include <QSet>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace orvane::vitals {

ProcessUsage ProcessUsage::make(qint32 pid, const ProcessCounters &counters,
                                const QMap<qint32, ProcessCounters> &previous, double seconds)
{
    ProcessUsage usage;
    usage.pid = pid;
    usage.memoryBytes = counters.memoryBytes;
    usage.memoryIsResident = counters.memoryIsResident;
    usage.started = counters.started;
    const auto before = previous.constFind(pid);
    // Rates need an earlier reading of the same process: a different start means the pid has been
    // taken by another one. The test is written as !(seconds > 0) so that a NaN is refused too.
    // Memory is a level, not a rate, and is already set by here.
    if (!(seconds > 0) || before == previous.cend() || before->started != counters.started)
        return usage;
    // A counter that went back gives 0, not a negative or wrapped difference. 3,000,000,000 ns
    // over 2 s gives 150, so a process busy on several cores goes above 100.
    usage.cpuPercent = counters.cpuNanoseconds < before->cpuNanoseconds
        ? 0
        : double(counters.cpuNanoseconds - before->cpuNanoseconds) / (1'000'000'000.0 * seconds) * 100.0;
    if (counters.energy && before->energy && counters.energy->own >= before->energy->own
        && counters.energy->billed >= before->energy->billed
        && counters.energy->serviced >= before->energy->serviced) {
        // The difference is in billionths of a joule until it is divided below. Growth of 5e9 own,
        // 1e9 billed and 2e9 serviced over 2 s leaves 4e9, which is 2 W. Serviced energy can
        // outgrow the other two, hence the floor at 0.
        const double joules = double(counters.energy->own - before->energy->own)
            + double(counters.energy->billed - before->energy->billed)
            - double(counters.energy->serviced - before->energy->serviced);
        usage.energyWatts = std::max(0.0, joules) / 1'000'000'000.0 / seconds;
    }
    // Reads and writes are judged apart, and a missing or reversed counter leaves its rate unset,
    // which the grouping tells from a rate of 0.
    if (counters.diskRead && before->diskRead && *counters.diskRead >= *before->diskRead)
        usage.diskReadPerSecond = double(*counters.diskRead - *before->diskRead) / seconds;
    if (counters.diskWritten && before->diskWritten && *counters.diskWritten >= *before->diskWritten)
        usage.diskWrittenPerSecond = double(*counters.diskWritten - *before->diskWritten) / seconds;
    return usage;
}

QList<ProcessUsage> ProcessUsage::rates(const QMap<qint32, ProcessCounters> &from,
                                        const QMap<qint32, ProcessCounters> &to, double seconds)
{
    QList<ProcessUsage> usages;
    usages.reserve(to.size());
    // Processes found only in `from` have ended and are dropped; those found only in `to` are
    // listed without rates. The result is in ascending pid order.
    for (auto it = to.cbegin(); it != to.cend(); ++it)
        usages.append(make(it.key(), it.value(), from, seconds));
    return usages;
}

namespace {

struct Row {
    VitalsSnapshot::AppUsage app;
    quint64 startKey = 0;
};

// The `limit` rows with the largest key, ties by name ascending.
template <typename Key> QList<const Row *> largest(const QList<const Row *> &rows, int limit, Key key)
{
    QList<const Row *> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), [&key](const Row *a, const Row *b) {
        const auto ka = key(*a);
        const auto kb = key(*b);
        int order = 0;
        // std::sort needs a consistent order, which a plain < does not give once a NaN is among
        // the keys, so floating keys are compared by compareFigures.
        if constexpr (std::is_floating_point_v<decltype(ka)>)
            order = compareFigures(ka, kb);
        else
            order = ka < kb ? -1 : (kb < ka ? 1 : 0);
        if (order != 0)
            return order > 0;
        // Names are unique among the rows, so this settles every tie and the cut below is the same
        // each time.
        return a->app.name < b->app.name;
    });
    if (sorted.size() > limit)
        sorted.resize(limit);
    return sorted;
}

} // namespace

namespace {

// The usages grouped by name into apps, by name.
QMap<QString, Row> appRows(const QList<ProcessUsage> &usages, const UsageIdentify &identify)
{
    // When no process shows energy above 0, energy is left unset in all rows, which keeps a
    // ranking of mere zeros from choosing any.
    const bool energyCounts = std::any_of(usages.cbegin(), usages.cend(), [](const ProcessUsage &u) {
        return u.energyWatts && *u.energyWatts > 0;
    });
    QMap<QString, Row> rows;
    const auto addTo = [](std::optional<double> &sum, std::optional<double> value) {
        // The sum stays unset until a first value comes, so an app has no figure only when none of
        // its processes has one.
        if (value)
            sum = sum.value_or(0) + *value;
    };
    for (const ProcessUsage &usage : usages) {
        const auto identity = identify(usage);
        if (!identity)
            continue;
        // A start of 0 is treated as unknown and sorts last, so such a process lends its pid only
        // where no other in the group has a known start.
        const quint64 startKey = usage.started == 0 ? std::numeric_limits<quint64>::max() : usage.started;
        const std::optional<double> energy = energyCounts ? usage.energyWatts : std::nullopt;
        const auto found = rows.find(identity->first);
        if (found == rows.end()) {
            VitalsSnapshot::AppUsage app;
            app.name = identity->first;
            app.pid = usage.pid;
            app.isApp = identity->second;
            app.processes = 1;
            app.cpuPercent = usage.cpuPercent;
            app.memoryBytes = usage.memoryBytes;
            app.memoryIsResident = usage.memoryIsResident;
            app.energyWatts = energy;
            app.diskReadPerSecond = usage.diskReadPerSecond;
            app.diskWrittenPerSecond = usage.diskWrittenPerSecond;
            rows.insert(app.name, Row { app, startKey });
            continue;
        }
        Row &row = found.value();
        row.app.processes += 1;
        row.app.cpuPercent += usage.cpuPercent;
        row.app.memoryBytes += usage.memoryBytes;
        row.app.memoryIsResident = row.app.memoryIsResident || usage.memoryIsResident;
        row.app.isApp = row.app.isApp || identity->second;
        addTo(row.app.energyWatts, energy);
        addTo(row.app.diskReadPerSecond, usage.diskReadPerSecond);
        addTo(row.app.diskWrittenPerSecond, usage.diskWrittenPerSecond);
        // The row's pid is that of its earliest process, then the lowest pid. Pids 40, 90 and 70
        // with starts 500, 300 and 300 give 70, whatever order they come in.
        if (startKey < row.startKey || (startKey == row.startKey && usage.pid < row.app.pid)) {
            row.app.pid = usage.pid;
            row.startKey = startKey;
        }
    }
    return rows;
}

// The rows kept: the `limit` busiest by processor, by memory (where `byMemory`), by energy and by disk,
// each once, in that order.
QList<const Row *> keptRows(const QMap<QString, Row> &rows, int limit, bool byMemory)
{
    QList<const Row *> all;
    for (const Row &row : rows)
        all.append(&row);
    QList<const Row *> withEnergy;
    QList<const Row *> withDisk;
    for (const Row *row : all) {
        // The energy key below dereferences energyWatts, so rows without it must be left out here.
        if (row->app.energyWatts)
            withEnergy.append(row);
        if (row->app.diskReadPerSecond || row->app.diskWrittenPerSecond)
            withDisk.append(row);
    }
    // The limit holds for each ranking, not for the result: a limit of 3 can keep up to 12 rows,
    // or 9 without memory.
    QSet<QString> chosen;
    QList<const Row *> kept;
    const auto take = [&](const QList<const Row *> &picked) {
        for (const Row *row : picked) {
            if (!chosen.contains(row->app.name)) {
                chosen.insert(row->app.name);
                kept.append(row);
            }
        }
    };
    take(largest(all, limit, [](const Row &r) { return r.app.cpuPercent; }));
    if (byMemory)
        take(largest(all, limit, [](const Row &r) { return r.app.memoryBytes; }));
    take(largest(withEnergy, limit, [](const Row &r) { return *r.app.energyWatts; }));
    take(largest(withDisk, limit, [](const Row &r) {
        return r.app.diskReadPerSecond.value_or(0) + r.app.diskWrittenPerSecond.value_or(0);
    }));
    return kept;
}

} // namespace

QList<VitalsSnapshot::AppUsage> appUsages(const QList<ProcessUsage> &usages, int limit,
                                          const UsageIdentify &identify)
{
    if (limit < 1)
        return {};
    // The map needs a name of its own here, as the rows kept point into it throughout the loop.
    const QMap<QString, Row> rows = appRows(usages, identify);
    QList<VitalsSnapshot::AppUsage> result;
    for (const Row *row : keptRows(rows, limit, true))
        result.append(row->app);
    // keptRows gives the rows ranking by ranking, so they are put into one order here.
    std::sort(result.begin(), result.end(), &VitalsSnapshot::busiestAppFirst);
    return result;
}

// Names the apps that the processor, energy or disk ranking keeps by itself. An app that is kept
// only for its memory is not among them.
QSet<QString> appsKeptWhateverTheirMemory(const QList<ProcessUsage> &usages, int limit,
                                          const UsageIdentify &identify)
{
    if (limit < 1)
        return {};
    const QMap<QString, Row> rows = appRows(usages, identify);
    QSet<QString> names;
    for (const Row *row : keptRows(rows, limit, false))
        names.insert(row->app.name);
    return names;
}

} // namespace orvane::vitals
