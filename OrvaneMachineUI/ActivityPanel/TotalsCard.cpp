#include "OrvaneMachineUI/ActivityPanel/TotalsCard.h"

#include "OrvaneDesign/Format/OrvaneFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

constexpr double totalsCardGiB = 1073741824.0;

QString totalsCardPercent(double fraction)
{
    return QString::number(qint64(std::round(fraction * 100))) + u'%';
}

QString totalsCardPressure(VitalsSnapshot::Pressure pressure)
{
    switch (pressure) {
    case VitalsSnapshot::Pressure::warning:
        return QStringLiteral("High");
    case VitalsSnapshot::Pressure::critical:
        return QStringLiteral("Very high");
    case VitalsSnapshot::Pressure::normal:
        break;
    }
    return QStringLiteral("Normal");
}

// The medium time style: hours, minutes and seconds, without the zone.
QString totalsCardTime(const QDateTime &date, const QLocale &locale)
{
    QString format = locale.timeFormat(QLocale::LongFormat);
    format.remove(u't');
    return locale.toString(date.toLocalTime().time(), format.trimmed());
}

double totalsCardSeconds(const QList<ActivityTotals> &totals, qsizetype index)
{
    return double(totals.first().date.msecsTo(totals[index].date)) / 1000.0;
}

} // namespace

QList<TotalsFigure> totalsFigures(ActivityTab tab, const QList<ActivityTotals> &totals, const QLocale &locale)
{
    if (totals.isEmpty())
        return { { QStringLiteral("Reading"), QStringLiteral("…") } };
    const ActivityTotals &t = totals.last();
    switch (tab) {
    case ActivityTab::cpu:
        return { { QStringLiteral("Yours"), totalsCardPercent(t.cpuUser) },
                 { QStringLiteral("System"), totalsCardPercent(t.cpuSystem) },
                 { QStringLiteral("Idle"), totalsCardPercent(1 - t.cpu) },
                 { QStringLiteral("Processes · threads"),
                   QString::number(t.processes) + QStringLiteral(" · ")
                       + (t.threads ? QString::number(*t.threads) : QStringLiteral("—")) } };
    case ActivityTab::memory:
        return { { QStringLiteral("Pressure"), totalsCardPressure(t.pressure) },
                 { QStringLiteral("Used"),
                   formatBytesOrDash(t.memoryUsed, locale) + QStringLiteral(" of ")
                       + formatBytesOrDash(t.memoryTotal, locale) },
                 { QStringLiteral("Compressed"), formatBytesOrDash(t.compressed, locale) },
                 { QStringLiteral("Swap"), formatBytesOrDash(t.swapUsed, locale) } };
    case ActivityTab::energy:
        return { { QStringLiteral("Your apps draw"),
                   t.watts ? OrvaneFormat::figure(*t.watts, 1, locale) + QStringLiteral(" W")
                           : QStringLiteral("—") } };
    case ActivityTab::disk:
        return { { QStringLiteral("Reading"), formatRateOrDash(t.diskReadPerSecond, locale) },
                 { QStringLiteral("Writing"), formatRateOrDash(t.diskWrittenPerSecond, locale) } };
    case ActivityTab::network:
        return { { QStringLiteral("Receiving"), formatRateOrDash(t.networkInPerSecond, locale) },
                 { QStringLiteral("Sending"), formatRateOrDash(t.networkOutPerSecond, locale) } };
    case ActivityTab::agents:
        break;
    }
    return {};
}

QString totalsCaption(bool paused, const QList<ActivityTotals> &totals, const QLocale &locale)
{
    if (!paused)
        return QStringLiteral("The whole computer, over the last few minutes");
    QString caption = QStringLiteral("Paused while the window is hidden");
    if (!totals.isEmpty())
        caption += QStringLiteral(" · read at ") + totalsCardTime(totals.last().date, locale);
    return caption;
}

std::optional<TotalsChart> totalsChart(ActivityTab tab, const QList<ActivityTotals> &totals,
                                       const QLocale &locale)
{
    if (tab == ActivityTab::agents)
        return std::nullopt;
    TotalsChart chart;
    if (!totals.isEmpty())
        chart.spanSeconds = totalsCardSeconds(totals, totals.size() - 1);
    // The values of one figure over the readings, divided into the axis's units.
    const auto series = [&](auto value) {
        QList<QPointF> points;
        for (qsizetype i = 0; i < totals.size(); ++i)
            points.append({ totalsCardSeconds(totals, i), value(totals[i]) / chart.axis.scale });
        return points;
    };
    switch (tab) {
    case ActivityTab::cpu: {
        chart.axis = { QStringLiteral("%"), { 0, 50, 100 }, 1 };
        chart.tickLabels = { QStringLiteral("0%"), QStringLiteral("50%"), QStringLiteral("100%") };
        const QList<QPointF> yours = series([](const ActivityTotals &t) { return t.cpuUser * 100; });
        QList<QPointF> both = series([](const ActivityTotals &t) { return t.cpuSystem * 100; });
        for (qsizetype i = 0; i < both.size(); ++i)
            both[i].ry() += yours[i].y();
        chart.marks = { { QStringLiteral("Yours"), yours, true, {}, QStringLiteral("blue"), 1 },
                        { QStringLiteral("System"), both, true, yours, QStringLiteral("red"), 0.8 } };
        return chart;
    }
    case ActivityTab::memory: {
        const double maximum = (totals.isEmpty() ? 1.0 : double(totals.last().memoryTotal)) / totalsCardGiB;
        chart.axis = makeNiceAxis(QStringLiteral("GB"), maximum, totalsCardGiB);
        const QList<QPointF> used = series([](const ActivityTotals &t) { return double(t.memoryUsed); });
        // Each stretch between two readings takes the colour of the later reading's pressure; stretches
        // of one pressure in a row make one mark, so that a new reading lengthens the last mark. No
        // stretch spans minutes without readings.
        // (A flag beside the pressure rather than an optional one, which GCC 12 takes for read unset.)
        bool lengthening = false;
        VitalsSnapshot::Pressure lengthened = VitalsSnapshot::Pressure::normal;
        for (qsizetype i = 1; i < used.size(); ++i) {
            const VitalsSnapshot::Pressure pressure = totals[i].pressure;
            if (used[i].x() - used[i - 1].x() > TotalsChart::gapSeconds) {
                lengthening = false;
                continue;
            }
            if (lengthening && lengthened == pressure) {
                chart.marks.last().points.append(used[i]);
                continue;
            }
            lengthening = true;
            lengthened = pressure;
            const bool normal = pressure == VitalsSnapshot::Pressure::normal;
            chart.marks.append({ QStringLiteral("Used"),
                                 { used[i - 1], used[i] },
                                 true,
                                 {},
                                 normal ? QStringLiteral("green")
                                     : pressure == VitalsSnapshot::Pressure::warning
                                     ? QStringLiteral("yellow")
                                     : QStringLiteral("red"),
                                 normal ? 0.55 : 0.6 });
        }
        chart.marks.append({ QStringLiteral("Compressed"),
                             series([](const ActivityTotals &t) { return double(t.compressed); }),
                             false,
                             {},
                             QStringLiteral("purple"),
                             1 });
        break;
    }
    case ActivityTab::energy: {
        double largest = 0;
        for (const ActivityTotals &t : totals)
            largest = std::max(largest, t.watts.value_or(0));
        chart.axis = makeNiceAxis(QStringLiteral("W"), largest, 1);
        chart.marks = { { QStringLiteral("W"),
                          series([](const ActivityTotals &t) { return t.watts.value_or(0); }),
                          true,
                          {},
                          QStringLiteral("orange"),
                          0.5 } };
        break;
    }
    case ActivityTab::disk:
    case ActivityTab::network: {
        const bool disk = tab == ActivityTab::disk;
        const auto in
            = [disk](const ActivityTotals &t) { return disk ? t.diskReadPerSecond : t.networkInPerSecond; };
        const auto out = [disk](const ActivityTotals &t) {
            return disk ? t.diskWrittenPerSecond : t.networkOutPerSecond;
        };
        double peak = 0;
        for (const ActivityTotals &t : totals)
            peak = std::max({ peak, in(t), out(t) });
        chart.axis = makeByteRateAxis(peak);
        chart.marks = { { disk ? QStringLiteral("Read") : QStringLiteral("Received"),
                          series(in),
                          false,
                          {},
                          QStringLiteral("blue"),
                          1 },
                        { disk ? QStringLiteral("Written") : QStringLiteral("Sent"),
                          series(out),
                          false,
                          {},
                          QStringLiteral("orange"),
                          1 } };
        break;
    }
    case ActivityTab::agents:
        break;
    }
    for (const double tick : chart.axis.ticks)
        chart.tickLabels.append(formatAxisLabel(chart.axis, tick, locale));
    return chart;
}

} // namespace orvane::machineui
