#include "OrvaneDesign/Chart/ChartKit.h"

#include <algorithm>
#include <cmath>

namespace orvane::design::Chart {

double Scale::operator()(double value) const
{
    const double length = domainTo - domainFrom;
    if (length == 0 || !std::isfinite(length))
        return rangeFrom;
    return rangeFrom + (value - domainFrom) / length * (rangeTo - rangeFrom);
}

namespace {

bool chartKitDrawable(const Sample &sample)
{
    return std::isfinite(sample.x) && std::isfinite(sample.y);
}

// One point widened into a level stroke `lone` long, towards the range's end where there is room.
QList<QPointF> chartKitLone(const QPointF &point, const Scale &x, double lone)
{
    const double end = std::max(x.rangeFrom, x.rangeTo);
    const double from = point.x() + lone <= end ? point.x() : point.x() - lone;
    return { QPointF(from, point.y()), QPointF(from + lone, point.y()) };
}

} // namespace

QList<QPointF> polyline(const QList<Sample> &samples, const Scale &x, const Scale &y, double lone)
{
    QList<QPointF> points;
    for (const Sample &sample : samples)
        if (chartKitDrawable(sample))
            points.append(QPointF(x(sample.x), y(sample.y)));
    if (points.size() == 1 && lone > 0)
        return chartKitLone(points.first(), x, lone);
    return points;
}

QList<QPointF> area(const QList<Sample> &samples, const Scale &x, const Scale &y, double baseline,
                    double lone)
{
    QList<QPointF> points = polyline(samples, x, y, lone);
    if (points.size() < 2)
        return {};
    const double base = y(baseline);
    const double firstX = points.first().x();
    points.append(QPointF(points.last().x(), base));
    points.append(QPointF(firstX, base));
    points.append(points.first());
    return points;
}

QList<QPointF> band(const QList<Sample> &top, const QList<Sample> &floor, const Scale &x, const Scale &y,
                    double lone)
{
    QList<QPointF> upper;
    QList<QPointF> lower;
    for (qsizetype i = 0; i < top.size() && i < floor.size(); ++i) {
        if (!chartKitDrawable(top[i]) || !chartKitDrawable(floor[i]))
            continue;
        upper.append(QPointF(x(top[i].x), y(top[i].y)));
        lower.append(QPointF(x(floor[i].x), y(floor[i].y)));
    }
    if (upper.size() == 1 && lone > 0) {
        upper = chartKitLone(upper.first(), x, lone);
        lower = { QPointF(upper[0].x(), lower.first().y()), QPointF(upper[1].x(), lower.first().y()) };
    }
    if (upper.size() < 2)
        return {};
    QList<QPointF> outline = upper;
    for (auto point = lower.crbegin(); point != lower.crend(); ++point)
        outline.append(*point);
    outline.append(outline.first());
    return outline;
}

QList<Run> runs(const QList<Sample> &samples, double gap)
{
    QList<Run> found;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        if (!chartKitDrawable(samples[i]))
            continue;
        const bool continues = !found.isEmpty() && found.last().last == i - 1
            && (gap <= 0 || samples[i].x - samples[i - 1].x <= gap);
        if (continues)
            found.last().last = i;
        else
            found.append({ i, i });
    }
    return found;
}

QList<Sample> samplesOf(const QList<Sample> &samples, const Run &run)
{
    if (run.first < 0 || run.last < run.first || run.last >= samples.size())
        return {};
    return samples.mid(run.first, run.last - run.first + 1);
}

QList<QList<Sample>> stacked(const QList<QList<Sample>> &series)
{
    QList<QList<Sample>> out = series;
    for (qsizetype s = 1; s < out.size(); ++s)
        for (qsizetype i = 0; i < out[s].size() && i < out[s - 1].size(); ++i)
            out[s][i].y += out[s - 1][i].y;
    return out;
}

QList<QDateTime> timeMarks(const QDateTime &from, const QDateTime &to, TimeStep step, const QTimeZone &zone)
{
    QList<QDateTime> marks;
    if (!from.isValid() || !to.isValid() || from > to || step.count < 1)
        return marks;
    const QDateTime local = from.toTimeZone(zone);
    QDateTime mark;
    if (step.unit == TimeStep::Unit::day) {
        qint64 day = local.date().toJulianDay();
        day -= ((day % step.count) + step.count) % step.count;
        mark = QDateTime(QDate::fromJulianDay(day), QTime(0, 0), zone);
        while (mark.isValid() && mark <= to) {
            if (mark >= from)
                marks.append(mark);
            day += step.count;
            mark = QDateTime(QDate::fromJulianDay(day), QTime(0, 0), zone);
        }
        return marks;
    }
    const int minutesPerStep = step.unit == TimeStep::Unit::hour ? 60 * step.count : step.count;
    const int minuteOfDay = local.time().hour() * 60 + local.time().minute();
    int start = minuteOfDay - minuteOfDay % minutesPerStep;
    QDate date = local.date();
    while (true) {
        if (start >= 24 * 60) {
            start = 0;
            date = date.addDays(1);
        }
        mark = QDateTime(date, QTime(start / 60, start % 60), zone);
        if (!mark.isValid() || mark > to)
            break;
        if (mark >= from && (marks.isEmpty() || marks.last() != mark))
            marks.append(mark);
        start += minutesPerStep;
    }
    return marks;
}

} // namespace orvane::design::Chart
