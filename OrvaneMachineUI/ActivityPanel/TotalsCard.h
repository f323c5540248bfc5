// What the totals card above each process tab shows of the whole machine: the latest figures of the
// tab's subject, the caption that says whether the readings run, and the chart of the recent readings
// in the axis's own units (the view maps them onto its box).
#pragma once

#include "OrvaneMachineUI/Checkup/CheckupWords.h"
#include "OrvaneSpec/Health/ActivitySample.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QString>

namespace orvane::machineui {

struct TotalsFigure {
    QString label;
    QString value;

    bool operator==(const TotalsFigure &) const = default;
};

// The latest reading's figures for `tab`; "Reading" with "…" before any reading; none on the Agents tab.
QList<TotalsFigure> totalsFigures(ActivityTab tab, const QList<ActivityTotals> &totals,
                                  const QLocale &locale);

// "The whole Mac, over the last few minutes", or, paused, "Paused while the window is hidden" and the
// time of the last reading.
QString totalsCaption(bool paused, const QList<ActivityTotals> &totals, const QLocale &locale);

struct TotalsChart {
    // A reading more than this many seconds after the one before it begins a new run of the chart, which
    // leaves the stretch between them empty: readings come every 2 s (every 5 s to save power) while the
    // panel is shown, and none while it is not.
    static constexpr double gapSeconds = 15;

    // One run of marks: points of (seconds after the first reading, value in axis units).
    struct Mark {
        QString series;
        QList<QPointF> points;
        bool filled = false; // an area down to the baseline (or down to `floor`, stacked)
        QList<QPointF> floor; // the area's lower edge when it is stacked on another; empty for 0
        QString color; // a colour's name: "blue", "red", "green", "yellow", "purple", "orange", "teal"
        double opacity = 1;

        bool operator==(const Mark &) const = default;
    };

    ChartAxis axis;
    QStringList tickLabels; // one per tick
    double spanSeconds = 0; // from the first reading to the last
    QList<Mark> marks;

    double top() const { return axis.ticks.isEmpty() ? 1 : axis.ticks.last(); }
    bool operator==(const TotalsChart &) const = default;
};

// The chart of `tab` over every reading; none on the Agents tab.
std::optional<TotalsChart> totalsChart(ActivityTab tab, const QList<ActivityTotals> &totals,
                                       const QLocale &locale);

} // namespace orvane::machineui
