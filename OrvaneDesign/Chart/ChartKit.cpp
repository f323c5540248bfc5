#include "OrvaneDesign/Chart/ChartKit.h"

#include <cmath>

namespace orvane::design::Chart {

double Scale::operator()(double value) const
{
    const double length = domainTo - domainFrom;
    if (length == 0 || !std::isfinite(length))
        return rangeFrom;
    return rangeFrom + (value - domainFrom) / length * (rangeTo - rangeFrom);
}

QList<QPointF> polyline(const QList<Sample> &samples, const Scale &x, const Scale &y)
{
    QList<QPointF> points;
    for (const Sample &sample : samples)
        if (std::isfinite(sample.x) && std::isfinite(sample.y))
            points.append(QPointF(x(sample.x), y(sample.y)));
    return points;
}

QList<QPointF> area(const QList<Sample> &samples, const Scale &x, const Scale &y, double baseline)
{
    QList<QPointF> points = polyline(samples, x, y);
    if (points.size() < 2)
        return {};
    const double base = y(baseline);
    const double firstX = points.first().x();
    points.append(QPointF(points.last().x(), base));
    points.append(QPointF(firstX, base));
    points.append(points.first());
    return points;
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
