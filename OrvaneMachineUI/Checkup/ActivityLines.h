// The lines of the activity table: every process of a sample, or, grouped, the processes of one AI
// agent, one app or one named program folded into a line that opens onto them, while each process of
// the system keeps a line of its own. A line's figures are sums over its processes; its sort keys give
// a missing rate or count -1 (below a real zero) and a missing byte figure 0.
#pragma once

#include "OrvaneSpec/Health/ActivitySample.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace orvane::machineui {

struct ActivityLine {
    QString id; // "p" and the pid, or "g", the name, "-" and the main process's pid
    QString name;
    ProcessRow main; // stands for the line: icon, pid, user, kind; quit and details act on it
    QList<ProcessRow> members; // in the sample's order
    std::vector<ActivityLine> children; // a group's members, busiest first; empty for one process

    bool isGroup() const { return !children.empty(); }

    double cpuPercent() const;
    std::optional<double> cpuSeconds() const;
    std::optional<int> threads() const;
    std::optional<double> idleWakeups() const;
    std::optional<quint64> memory() const;
    std::optional<quint64> realMemory() const;
    std::optional<double> watts() const;
    std::optional<double> energyImpact() const;
    bool preventsSleep() const;
    std::optional<double> diskReadPerSecond() const;
    std::optional<double> diskWrittenPerSecond() const;
    std::optional<quint64> diskReadTotal() const;
    std::optional<quint64> diskWrittenTotal() const;
    std::optional<double> networkInPerSecond() const;
    std::optional<double> networkOutPerSecond() const;
    std::optional<quint64> networkInTotal() const;
    std::optional<quint64> networkOutTotal() const;

    qint32 pid() const { return main.pid; }
    QString user() const { return main.user; }
    // "AI agent" for an agent's process, else "App", "Background" or "macOS".
    QString kindLabel() const { return main.kindLabel(); }

    double cpuSecondsOrder() const { return cpuSeconds().value_or(-1); }
    int threadsOrder() const { return threads().value_or(-1); }
    double idleWakeupsOrder() const { return idleWakeups().value_or(-1); }
    quint64 memoryOrder() const { return memory().value_or(realMemory().value_or(0)); }
    quint64 realMemoryOrder() const { return realMemory().value_or(0); }
    double energyImpactOrder() const { return energyImpact().value_or(-1); }
    double wattsOrder() const { return watts().value_or(-1); }
    int preventsSleepOrder() const { return preventsSleep() ? 1 : 0; }
    double diskReadPerSecondOrder() const { return diskReadPerSecond().value_or(-1); }
    double diskWrittenPerSecondOrder() const { return diskWrittenPerSecond().value_or(-1); }
    quint64 diskReadTotalOrder() const { return diskReadTotal().value_or(0); }
    quint64 diskWrittenTotalOrder() const { return diskWrittenTotal().value_or(0); }
    double networkInPerSecondOrder() const { return networkInPerSecond().value_or(-1); }
    double networkOutPerSecondOrder() const { return networkOutPerSecond().value_or(-1); }
    quint64 networkInTotalOrder() const { return networkInTotal().value_or(0); }
    quint64 networkOutTotalOrder() const { return networkOutTotal().value_or(0); }

    bool operator==(const ActivityLine &) const = default;
};

// The lines of a sample's rows that match `search` (trimmed of spaces and tabs, compared in lower
// case with the name, the app name, or exactly the pid), one per process or grouped; none without a
// sample.
QList<ActivityLine> activityLines(const std::optional<ActivitySample> &sample, const QString &search,
                                  bool grouped);

} // namespace orvane::machineui
