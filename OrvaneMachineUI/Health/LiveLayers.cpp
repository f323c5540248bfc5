/*
 * Computes the numbers behind the live views, from core bars and bar fills to network lines and
 * battery count. The functions are pure, so the same reading gives the same geometry. For the
 * network chart, top() sets the scale that linePath() divides by, while step() and slideSeconds()
 * give the distance and time of the scroll. Figures that are not numbers are replaced before they
 * reach a path or a label.
 */
#include "OrvaneMachineUI/Health/LiveLayers.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace orvane::machineui {

namespace CoreBars {

QList<Cell> cells(const VitalsSnapshot::CPU &cpu)
{
    QList<Cell> out;
    const QList<VitalsWords::CoreGroup> groups = VitalsWords::coreGroups(cpu);
    for (qsizetype index = 0; index < groups.size(); ++index) {
        // Gap ids are negative and bar ids are not, so they cannot clash. Groups of 2 and 3 cores
        // give 0, 1, gap -1, 3, 4, 5; the gap takes up place 2.
        if (index > 0)
            out.append({ -int(index), true, 0 });
        for (double load : groups.at(index).loads)
            out.append({ int(out.size()), false, load });
    }
    return out;
}

double minimumWidth(const VitalsSnapshot::CPU &cpu)
{
    const QList<VitalsWords::CoreGroup> groups = VitalsWords::coreGroups(cpu);
    // Without this return, no groups would count as minus one gap and give -24. Two groups of 4
    // cores need 16 * 8 + 24 = 152.
    if (groups.isEmpty())
        return 0;
    qsizetype cores = 0;
    for (const VitalsWords::CoreGroup &group : groups)
        cores += group.loads.size();
    return 16.0 * double(cores) + 24.0 * double(groups.size() - 1);
}

QString groupLabel(const VitalsWords::CoreGroup &group)
{
    // Avoids "Cores cores" for the single group.
    if (group.title == QStringLiteral("Cores"))
        return group.title;
    return group.title + QStringLiteral(" cores");
}

QString groupValue(const VitalsWords::CoreGroup &group)
{
    QStringList loads;
    // A load that is not finite is read as 0, since converting it to an integer is undefined.
    // 0.366 gives "37 percent".
    for (double load : group.loads)
        loads.append(QString::number(std::isfinite(load) ? qint64(std::round(load * 100)) : 0)
                     + QStringLiteral(" percent"));
    return loads.join(QStringLiteral(", "));
}

} // namespace CoreBars

namespace GlidingFill {

double target(double share)
{
    // The floor of 0.04 keeps a sliver of the bar visible at no load.
    return std::clamp(std::isfinite(share) ? share : 0.0, 0.04, 1.0);
}

} // namespace GlidingFill

namespace ScrollingLines {

double top(const QList<NetworkPoint> &points)
{
    // Starting at 1024 keeps a nearly idle network from filling the chart: 256 reaches only a
    // quarter of the height.
    double most = 1024;
    for (const NetworkPoint &point : points)
        most = std::max(
            { most, std::isnan(point.down) ? 0 : point.down, std::isnan(point.up) ? 0 : point.up });
    return most;
}

QString linePath(const QList<double> &values, double top, double width, double height)
{
    // Two points are the least that make a line, and this also keeps the division below from being
    // by zero.
    if (values.size() < 2)
        return {};
    const double step = width / double(values.size() - 1);
    const auto yOf = [&](double value) {
        double share = top > 1 ? value / top : value;
        share = std::min(std::isnan(share) ? 0.0 : share, 1.0);
        // With a height of 40, share 0 lands at y 39 and share 1 at y 1.
        return height - (share * (height - 2) + 1);
    };
    const auto number = [](double value) { return QString::number(value, 'f', 2); };
    QString path = QStringLiteral("M ") + number(0) + QLatin1Char(' ') + number(yOf(values.first()));
    for (qsizetype i = 1; i < values.size(); ++i) {
        const double x0 = step * double(i - 1);
        const double x1 = step * double(i);
        // Both control points sit halfway across, one at the height of each end, which makes the
        // curve level at both points.
        const double middle = (x0 + x1) / 2;
        path += QStringLiteral(" C ") + number(middle) + QLatin1Char(' ') + number(yOf(values.at(i - 1)))
            + QLatin1Char(' ') + number(middle) + QLatin1Char(' ') + number(yOf(values.at(i)))
            + QLatin1Char(' ') + number(x1) + QLatin1Char(' ') + number(yOf(values.at(i)));
    }
    return path;
}

double step(int count, double width)
{
    if (count < 3 || !(width > 0))
        return 0;
    // One value is hidden on the left, so count - 1 values span the view with count - 2 steps: 12
    // values on a width of 100 are 10 apart.
    return width / double(count - 2);
}

double slideSeconds(std::optional<double> sincePrevious)
{
    if (!sincePrevious)
        return 0.96;
    if (*sincePrevious < 0.5)
        return 0.48;
    // A gap of 2 s slides for 1.92 s, and the cap holds any longer slide to 4.8 s.
    return 0.96 * std::min(*sincePrevious, 5.0);
}

} // namespace ScrollingLines

namespace BatteryBar {

quint64 thousandths(double charge)
{
    // Cutting instead of rounding means 0.9996 gives 999, so 1000 appears only at a full charge.
    return VitalsWords::wholeCount(std::trunc(charge * 1000));
}

} // namespace BatteryBar

} // namespace orvane::machineui
