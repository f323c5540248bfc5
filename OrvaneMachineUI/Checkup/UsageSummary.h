// What is running now, from one activity sample: an item per AI agent session, per app, per background
// helper and per macOS process name, in four groups, each with a load level and one sentence; each
// group's share of the processor and its memory; and a verdict and a detail line for the machine.
// A pure value: the builder reads nothing but its inputs and the clock it is given.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Health/ActivitySample.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane::machineui {

ORVANE_ENUM(UsageGroup, apps, agents, background, macOS)
ORVANE_ENUM(UsageLoad, light, moderate, heavy)

// "Apps you use", "AI agents", "Background helpers", "macOS itself".
QString title(UsageGroup group);
// The symbol name of the group.
QString symbol(UsageGroup group);
// "Light", "Moderate", "Heavy".
QString word(UsageLoad load);
// Heavy from 80 % of one core or 6 GiB, moderate from 20 % or 2 GiB, else light.
UsageLoad loadLevel(double cpu, quint64 memory);

struct UsageItem {
    QString id; // "agent-" and the root pid for a session, else the grouping key
    QString name;
    UsageGroup group = UsageGroup::apps;
    ProcessRow main;
    QList<ProcessRow> processes;
    std::optional<AgentSession> session;
    std::optional<QString> agentName;
    double cpu = 0; // percent of one core
    quint64 memory = 0;
    UsageLoad load = UsageLoad::light;
    QString sentence;

    bool operator==(const UsageItem &) const = default;
};

struct UsageGroupTotal {
    UsageGroup group = UsageGroup::apps;
    double share = 0; // of the whole processor, 0 to 1
    quint64 memory = 0;
    int count = 0; // items, not processes

    bool operator==(const UsageGroupTotal &) const = default;
};

struct UsageSummary {
    QString verdict;
    QString detail;
    UsageLoad mood = UsageLoad::light;
    QList<UsageGroupTotal> totals; // always the four groups in order
    QHash<UsageGroup, QList<UsageItem>> items; // only groups with items

    // The summary of a sample with `cores` active cores (below 1 counts as 1); `now` dates the
    // agent sessions' running time.
    static UsageSummary of(const ActivitySample &sample, int cores, const QDateTime &now,
                           const QLocale &locale);

    QList<UsageItem> itemsOf(UsageGroup group) const { return items.value(group); }

    bool operator==(const UsageSummary &) const = default;
};

} // namespace orvane::machineui
