// One running process as the activity reader lists it: identity first, figures filled in after.
// A figure that cannot be read is absent rather than 0; per-second figures stay absent until the
// reader has an earlier reading of the same process.
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace orvane {

// What a process is.
ORVANE_ENUM(ProcessKind, app, background, system)

// "App", "Background", "macOS".
QString title(ProcessKind kind);

struct ProcessRow {
    qint32 pid = 0;
    std::optional<qint32> parent; // absent when the parent id is below 1
    QString name;
    std::optional<QString> app; // the app the process belongs to
    std::optional<QString> path; // its executable
    std::optional<QString> bundleID;
    QString user;
    bool isOwn = false; // runs as the current user
    ProcessKind kind = ProcessKind::background;
    std::optional<QString> agent; // the AI agent it belongs to, set after the row is made
    double cpuPercent = 0; // over the interval, percent of one core; never below 0
    std::optional<double> cpuSeconds; // since the process started
    std::optional<int> threads;
    std::optional<double> idleWakeups; // per second. Linux: always absent
    // The footprint. Linux: Private_Clean + Private_Dirty + SwapPss of /proc/PID/smaps_rollup, for
    // the user's own processes only; absent for the others, which report realMemory alone.
    std::optional<quint64> memory;
    std::optional<quint64> realMemory; // resident size
    std::optional<double> watts; // average over the interval. Linux: always absent
    std::optional<double> energyImpact; // macOS's own figure. Linux: always absent
    bool preventsSleep = false; // holds, or has held for it, a lock that keeps the machine awake
    std::optional<double> diskReadPerSecond;
    std::optional<double> diskWrittenPerSecond;
    std::optional<quint64> diskReadTotal;
    std::optional<quint64> diskWrittenTotal;
    std::optional<double> networkInPerSecond; // only in samples that asked for network figures
    std::optional<double> networkOutPerSecond;
    std::optional<quint64> networkInTotal;
    std::optional<quint64> networkOutTotal;
    std::optional<QDateTime> started;

    qint32 id() const { return pid; }
    // "AI agent" for an agent's process whatever its kind, else the kind's title.
    QString kindLabel() const;
    // The app's name when there is one, else the process's own.
    QString shownName() const { return app.value_or(name); }

    bool operator==(const ProcessRow &) const = default;
};

size_t qHash(const ProcessRow &v, size_t seed = 0);

} // namespace orvane
