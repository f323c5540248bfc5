// The geometry of the small charts of what is running now, in the points of the box they are drawn in:
// an item's recent processor figures as one line, and the groups' shares of the processor over the
// readings as areas stacked apps at the bottom, macOS on top.
#pragma once

#include "OrvaneMachineUI/Checkup/UsageSlices.h"

#include <QList>
#include <QPointF>
#include <QPolygonF>

namespace orvane::machineui {

// Value i of n at x = i·w/(n−1), y = h − value/top·h with top the larger of 10 and the largest value;
// nothing for fewer than two values.
QList<QPointF> sparklinePoints(const QList<double> &values, double width, double height);

struct StackedArea {
    UsageGroup group = UsageGroup::apps;
    QPolygonF outline; // along the new totals, then back along the totals below
};

// One closed area per group over the distinct dates of the points, evenly spaced; totals above the
// whole machine are cut at the top edge; nothing for fewer than two dates. A later point of the same
// date and group wins.
QList<StackedArea> stackedShareAreas(const QList<GroupPoint> &points, double width, double height);

} // namespace orvane::machineui
