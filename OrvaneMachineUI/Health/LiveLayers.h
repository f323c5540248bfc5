// The geometry of the live views: the core bars (groups, cells and the least width), the fill of one
// bar, the scrolling network lines (their path, their top and how long each slide lasts) and the
// battery bar's count. The views only draw what these give and glide between them.
#pragma once

#include "OrvaneMachineUI/Health/HealthFigures.h"
#include "OrvaneMachineUI/Health/VitalsWords.h"

#include <QList>
#include <QString>

#include <optional>

namespace orvane::machineui {

namespace CoreBars {

// A bar (id: its place among the cells) or, before every group but the first, a gap (id: minus the
// index of the group after it).
struct Cell {
    int id = 0;
    bool isGap = false;
    double load = 0;
    bool operator==(const Cell &) const = default;
};

QList<Cell> cells(const VitalsSnapshot::CPU &cpu);
// 16 points a core and 24 a gap.
double minimumWidth(const VitalsSnapshot::CPU &cpu);
// "Performance cores", "Efficiency cores", "Other cores"; the single group of all cores reads "Cores".
QString groupLabel(const VitalsWords::CoreGroup &group);
// Each core's load as a whole percent: "37 percent, 4 percent".
QString groupValue(const VitalsWords::CoreGroup &group);

} // namespace CoreBars

namespace GlidingFill {

// The share a bar shows: not a number or infinite counts as 0, then held to 0.04…1.
double target(double share);

} // namespace GlidingFill

namespace ScrollingLines {

// The value at the chart's top edge: the largest throughput of the points, at least 1024.
double top(const QList<NetworkPoint> &points);
// The path of one line over values spread across `width`, as SVG path data with y growing downwards:
// values over `top` (fractions when `top` is 1 or less), capped at 1, with a 1-point margin at the
// top and bottom; each point joined to the next by a curve that leaves and reaches it level. Empty
// below 2 values.
QString linePath(const QList<double> &values, double top, double width, double height);
// The step between values on a view `width` wide, for `count` values of which the first is hidden
// left of the view; 0 when fewer than 3 values or no width.
double step(int count, double width);
// How long the strip slides for the next reading: 0.96 s for the first; else 96 % of the time since the
// previous slide, up to 5 s, or 0.48 s when that was under 0.5 s.
double slideSeconds(std::optional<double> sincePrevious);

} // namespace ScrollingLines

namespace BatteryBar {

// The charge in thousandths of a full charge, the fraction cut off; not a number or negative is 0.
quint64 thousandths(double charge);

} // namespace BatteryBar

} // namespace orvane::machineui
