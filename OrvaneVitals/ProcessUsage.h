// Per-process rates between two readings of the counters, and the busiest apps built from them.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "OrvaneVitals/ProcessCounters.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace orvane::vitals {

struct ProcessUsage {
    qint32 pid = 0;
    double cpuPercent = 0; // 100 is one core fully busy
    quint64 memoryBytes = 0;
    bool memoryIsResident = false;
    quint64 started = 0;
    std::optional<double> energyWatts;
    std::optional<double> diskReadPerSecond;
    std::optional<double> diskWrittenPerSecond;

    bool operator==(const ProcessUsage &) const = default;

    // One process's usage from its new counters, the previous counters by process id and the seconds
    // between the readings. Rates only when the same process (same start) was read before.
    static ProcessUsage make(qint32 pid, const ProcessCounters &counters,
                             const QMap<qint32, ProcessCounters> &previous, double seconds);

    // One usage per entry of the newer map, in its order (ascending process id).
    static QList<ProcessUsage> rates(const QMap<qint32, ProcessCounters> &from,
                                     const QMap<qint32, ProcessCounters> &to, double seconds);
};

// A process's name and whether it is an app, or none.
using UsageIdentify = std::function<std::optional<std::pair<QString, bool>>(const ProcessUsage &)>;

// The usages grouped by name into apps: the `limit` busiest by processor, by memory, by energy and by
// disk, each app once, ordered by processor from high to low, then by name.
QList<VitalsSnapshot::AppUsage> appUsages(const QList<ProcessUsage> &usages, int limit,
                                          const UsageIdentify &identify);
// The names of the apps appUsages keeps by processor, energy or disk: those it keeps whatever their
// memory.
QSet<QString> appsKeptWhateverTheirMemory(const QList<ProcessUsage> &usages, int limit,
                                          const UsageIdentify &identify);

} // namespace orvane::vitals
