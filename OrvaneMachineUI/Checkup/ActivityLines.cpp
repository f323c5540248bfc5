#include "OrvaneMachineUI/Checkup/ActivityLines.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace orvane::machineui {

namespace {

// The sum of the present figures; none when no member has one.
template <typename T, typename Get> std::optional<T> activityLineSum(const QList<ProcessRow> &rows, Get get)
{
    std::optional<T> sum;
    for (const ProcessRow &row : rows) {
        if (const auto value = get(row))
            sum = sum.value_or(T {}) + T(*value);
    }
    return sum;
}

ActivityLine activityLineOfOne(const ProcessRow &row)
{
    return { "p" + QString::number(row.pid), row.name, row, { row }, {} };
}

// Spaces and tabs at both ends go; line breaks stay part of the query.
QString activityLineQuery(const QString &search)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = search.size();
    while (start < end && blank(search[start]))
        ++start;
    while (end > start && blank(search[end - 1]))
        --end;
    return search.mid(start, end - start).toLower();
}

const ProcessRow &activityLineMain(const QList<ProcessRow> &rows)
{
    for (const ProcessRow &row : rows) {
        if (row.kind == ProcessKind::app)
            return row;
    }
    QSet<qint32> pids;
    for (const ProcessRow &row : rows)
        pids.insert(row.pid);
    for (const ProcessRow &row : rows) {
        if (row.agent && row.parent && !pids.contains(*row.parent))
            return row;
    }
    return *std::min_element(rows.begin(), rows.end(),
                             [](const ProcessRow &a, const ProcessRow &b) { return a.pid < b.pid; });
}

} // namespace

double ActivityLine::cpuPercent() const
{
    double sum = 0;
    for (const ProcessRow &row : members)
        sum += row.cpuPercent;
    return sum;
}

#define ORVANE_ACTIVITY_LINE_SUM(Type, field)                                                                \
    std::optional<Type> ActivityLine::field() const                                                          \
    {                                                                                                        \
        return activityLineSum<Type>(members, [](const ProcessRow &row) { return row.field; });              \
    }

ORVANE_ACTIVITY_LINE_SUM(double, cpuSeconds)
ORVANE_ACTIVITY_LINE_SUM(int, threads)
ORVANE_ACTIVITY_LINE_SUM(double, idleWakeups)
ORVANE_ACTIVITY_LINE_SUM(quint64, memory)
ORVANE_ACTIVITY_LINE_SUM(quint64, realMemory)
ORVANE_ACTIVITY_LINE_SUM(double, watts)
ORVANE_ACTIVITY_LINE_SUM(double, energyImpact)
ORVANE_ACTIVITY_LINE_SUM(double, diskReadPerSecond)
ORVANE_ACTIVITY_LINE_SUM(double, diskWrittenPerSecond)
ORVANE_ACTIVITY_LINE_SUM(quint64, diskReadTotal)
ORVANE_ACTIVITY_LINE_SUM(quint64, diskWrittenTotal)
ORVANE_ACTIVITY_LINE_SUM(double, networkInPerSecond)
ORVANE_ACTIVITY_LINE_SUM(double, networkOutPerSecond)
ORVANE_ACTIVITY_LINE_SUM(quint64, networkInTotal)
ORVANE_ACTIVITY_LINE_SUM(quint64, networkOutTotal)

#undef ORVANE_ACTIVITY_LINE_SUM

bool ActivityLine::preventsSleep() const
{
    return std::any_of(members.begin(), members.end(),
                       [](const ProcessRow &row) { return row.preventsSleep; });
}

QList<ActivityLine> activityLines(const std::optional<ActivitySample> &sample, const QString &search,
                                  bool grouped)
{
    if (!sample)
        return {};
    const QString query = activityLineQuery(search);
    QList<ProcessRow> rows;
    rows.reserve(sample->rows.size());
    for (const ProcessRow &row : sample->rows) {
        if (query.isEmpty() || row.name.toLower().contains(query)
            || (row.app && row.app->toLower().contains(query)) || QString::number(row.pid) == query)
            rows.append(row);
    }

    QList<ActivityLine> lines;
    if (!grouped) {
        lines.reserve(rows.size());
        for (const ProcessRow &row : rows)
            lines.append(activityLineOfOne(row));
        return lines;
    }

    QHash<QString, QList<ProcessRow>> byKey;
    QStringList keys;
    for (const ProcessRow &row : rows) {
        const QString key = row.agent         ? *row.agent
            : row.kind == ProcessKind::system ? "pid-" + QString::number(row.pid)
                                              : row.app.value_or(row.name);
        auto found = byKey.find(key);
        if (found == byKey.end()) {
            keys.append(key);
            found = byKey.insert(key, {});
        }
        found->append(row);
    }
    lines.reserve(keys.size());
    for (const QString &key : keys) {
        const QList<ProcessRow> &members = byKey[key];
        if (members.size() == 1) {
            lines.append(activityLineOfOne(members.first()));
            continue;
        }
        const ProcessRow &main = activityLineMain(members);
        ActivityLine line;
        line.name = key.startsWith(u"pid-") ? main.name : key;
        line.id = "g" + line.name + "-" + QString::number(main.pid);
        line.main = main;
        line.members = members;
        QList<ProcessRow> busiest = members;
        std::stable_sort(busiest.begin(), busiest.end(), [](const ProcessRow &a, const ProcessRow &b) {
            return a.cpuPercent > b.cpuPercent;
        });
        line.children.reserve(size_t(busiest.size()));
        for (const ProcessRow &row : busiest)
            line.children.push_back(activityLineOfOne(row));
        lines.append(std::move(line));
    }
    return lines;
}

} // namespace orvane::machineui
