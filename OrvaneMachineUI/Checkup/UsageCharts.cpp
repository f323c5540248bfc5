/*
 * Computes chart geometry as plain point lists and draws nothing itself. Both functions spread
 * their readings evenly across the width and flip the vertical axis, since y grows downwards.
 */
#include "OrvaneMachineUI/Checkup/UsageCharts.h"

#include <QHash>
#include <QMap>

#include <algorithm>

namespace orvane::machineui {

QList<QPointF> sparklinePoints(const QList<double> &values, double width, double height)
{
    if (values.size() < 2)
        return {};
    // The floor of 10 keeps a nearly idle item from filling the height and rules out division by
    // zero. Values 0, 5, 20 in a box of 100 by 40 give (0, 40), (50, 30), (100, 0).
    const double top = std::max(10.0, *std::max_element(values.begin(), values.end()));
    const double last = double(values.size() - 1);
    QList<QPointF> points;
    points.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append(QPointF(double(i) * width / last, height - values[i] / top * height));
    return points;
}

QList<StackedArea> stackedShareAreas(const QList<GroupPoint> &points, double width, double height)
{
    // The map sorts the dates, so the points may come in any order.
    QMap<QDateTime, QHash<UsageGroup, double>> byDate;
    for (const GroupPoint &point : points)
        byDate[point.date][point.group] = point.share;
    if (byDate.size() < 2)
        return {};
    const QList<QDateTime> dates = byDate.keys();
    const double last = double(dates.size() - 1);
    const auto place = [&](qsizetype i, double total) {
        // Only the drawn position is capped; the sums themselves go on uncapped.
        return QPointF(double(i) * width / last, (1 - std::min(total, 1.0)) * height);
    };
    QList<double> running(dates.size(), 0.0);
    QList<StackedArea> areas;
    // The enum's order is the stacking order, bottom first.
    for (const UsageGroup group : allCases<UsageGroup>()) {
        QList<double> totals = running;
        // A group without a reading at a date counts as 0 there, so its band closes to nothing.
        for (qsizetype i = 0; i < dates.size(); ++i)
            totals[i] += byDate[dates[i]].value(group, 0.0);
        StackedArea area { group, {} };
        for (qsizetype i = 0; i < dates.size(); ++i)
            area.outline.append(place(i, totals[i]));
        for (qsizetype i = dates.size() - 1; i >= 0; --i)
            area.outline.append(place(i, running[i]));
        area.outline.append(area.outline.first());
        areas.append(area);
        // Must follow both outline loops, which still need the old totals as the lower edge. With
        // 0.5 below and a share of 0.3, the band runs from 0.5 to 0.8.
        running = totals;
    }
    return areas;
}

} // namespace orvane::machineui
