// The geometry of every chart of the application, drawn by Qt Quick Shapes: linear scales, a polyline
// and a closed area polygon per series segment (linear interpolation between samples), the runs a series
// falls into where it has no samples, stacked series, and time marks that fall on local boundaries.
// Views draw the points these give and nothing else.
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

// The samples' points, in order; samples whose x or y is not a number are left out. With `lone` above 0,
// a single drawable sample is drawn as a level stroke that many units of the range long, from its point
// towards the range's end (towards its start where the end is nearer), so that a run of one reading
// shows; otherwise one sample gives one point, which draws nothing.
QList<QPointF> polyline(const QList<Sample> &samples, const Scale &x, const Scale &y, double lone = 0);
// The area under the samples down to `baseline` (a domain value): the line, then back along the
// baseline, closed; empty below 2 drawable samples (or 1 with `lone`, as polyline widens it).
QList<QPointF> area(const QList<Sample> &samples, const Scale &x, const Scale &y, double baseline,
                    double lone = 0);
// The band between `top` and `floor`, two series of the same length whose samples stand at the same x
// (a stacked series on the one below it): along the top, then back along the floor, closed; empty below
// 2 drawable pairs (or 1 with `lone`).
QList<QPointF> band(const QList<Sample> &top, const QList<Sample> &floor, const Scale &x, const Scale &y,
                    double lone = 0);

// One unbroken run of a series: the places of its first and last samples.
struct Run {
    qsizetype first = 0;
    qsizetype last = 0;
    bool operator==(const Run &) const = default;
};
// Where a series (its samples in order of x) has samples: a run ends where the next sample lies more than
// `gap` further along x, and at a sample whose x or y is not a number, which belongs to no run. A chart
// draws each run on its own, so that minutes without a reading stay empty instead of being bridged by a
// straight line, as if the figure had moved evenly across them. A gap of 0 or less splits only at
// samples that are not numbers.
QList<Run> runs(const QList<Sample> &samples, double gap);
// The samples of one run.
QList<Sample> samplesOf(const QList<Sample> &samples, const Run &run);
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
