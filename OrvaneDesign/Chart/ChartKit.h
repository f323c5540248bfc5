// The geometry of every chart of the application, drawn by Qt Quick Shapes: linear scales, a polyline
// and a closed area polygon per series segment (linear interpolation between samples), stacked series,
// and time marks that fall on local boundaries. Views draw the points these give and nothing else.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QTimeZone>

namespace orvane::design::Chart {

// Maps a domain onto a range linearly (a range may run downwards, as y does on screen).
struct Scale {
    double domainFrom = 0;
    double domainTo = 1;
    double rangeFrom = 0;
    double rangeTo = 1;

    // A domain of no length maps everything to the range's start.
    double operator()(double value) const;
};

struct Sample {
    double x = 0;
    double y = 0;
    bool operator==(const Sample &) const = default;
};

// The samples' points, in order; samples whose x or y is not a number are left out.
QList<QPointF> polyline(const QList<Sample> &samples, const Scale &x, const Scale &y);
// The area under the samples down to `baseline` (a domain value): the line, then back along the
// baseline, closed; empty below 2 drawable samples.
QList<QPointF> area(const QList<Sample> &samples, const Scale &x, const Scale &y, double baseline);
// Each series lifted by the ones before it (at the same index); the first stays as it is.
QList<QList<Sample>> stacked(const QList<QList<Sample>> &series);

// Where time marks fall: every `count` minutes, hours or days, on boundaries of local time.
struct TimeStep {
    enum class Unit { minute, hour, day };
    Unit unit = Unit::hour;
    int count = 1;
    bool operator==(const TimeStep &) const = default;
};

// The marks from `from` to `to` (both included) on the step's local boundaries in `zone`: minutes and
// hours whose count in the day divides by the step; days whose number since the epoch does.
QList<QDateTime> timeMarks(const QDateTime &from, const QDateTime &to, TimeStep step, const QTimeZone &zone);

} // namespace orvane::design::Chart
