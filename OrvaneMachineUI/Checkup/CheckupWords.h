// The words of the activity views: a tidy axis for the totals charts with its labels, the explanation
// of each figure of the process tables tab by tab, and the formatters of the table cells and summary
// lines. Numbers follow the locale the caller passes; the texts are English.
#pragma once

#include "OrvaneSpec/Health/Checkup.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace orvane {
struct AgentsReading;
}

namespace orvane::machineui {

// An axis in its own units: raw values are divided by `scale` before they are plotted.
struct ChartAxis {
    QString unit;
    QList<double> ticks; // ascending, the first 0
    double scale = 1;

    bool operator==(const ChartAxis &) const = default;
};

// Ticks on steps of 1, 2 or 5 times a power of ten, from 0 to the first that reaches `maximum`;
// 0 and 1 when the maximum is not above 0.
ChartAxis makeNiceAxis(const QString &unit, double maximum, double scale);
// An axis of a byte rate in the decimal unit the rounded axis's top reaches.
ChartAxis makeByteRateAxis(double bytesPerSecond);
// The value with the fraction digits its axis's step needs, a space and the unit.
QString formatAxisLabel(const ChartAxis &axis, double value, const QLocale &locale);

namespace CheckupWords {

// What one figure of a process table is, and why it matters.
struct Metric {
    QString title;
    QString meaning;
    QString why;

    bool operator==(const Metric &) const = default;
};

// The figures of a tab in the order the table shows them; `cores` is the machine's active cores.
QList<Metric> metrics(ActivityTab tab, int cores);

} // namespace CheckupWords

// "—" when absent, else the memory size (1024 bytes a kilobyte).
QString formatBytesOrDash(std::optional<quint64> bytes, const QLocale &locale);
// "—" when absent, "0 KB/s" below one byte a second, else the file size of the whole bytes and "/s".
QString formatRateOrDash(std::optional<double> bytesPerSecond, const QLocale &locale);
// The value with `digits` fraction digits, none from 100 on; no percent sign.
QString formatPercentFigure(int digits, double value, const QLocale &locale);
// "—", "1:05.43" below an hour, "1:02:05" from an hour.
QString formatCPUTime(std::optional<double> seconds);
// "—", "under a minute", "5 min", "2 h 5 min", "1 day", "3 days".
QString formatTimeSince(const std::optional<QDateTime> &date, const QDateTime &now);
// One sentence on the AI agents of a sample; "Looking for AI agents…" without a reading.
QString formatAgentsLine(const std::optional<AgentsReading> &reading, const QLocale &locale);
// A share of the whole machine (0 to 1) as a percentage: one decimal below 10, whole from 10 on.
QString shareText(double share, const QLocale &locale);
// "1 process", else the count and " processes".
QString processesText(qint64 count);

} // namespace orvane::machineui
