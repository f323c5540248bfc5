/*
 * Turns the raw numbers of the activity views into text and chart axes. The formatters are free
 * functions without shared state. An absent value becomes a dash, or a sentence of its own in the
 * agents line, so a caller can hand over an empty optional as it is. Size and rate texts end in
 * OrvaneFormat, while clock times and counts are built here without the locale. The axis functions
 * build on each other: the byte rate axis first makes a plain axis to learn its rounded top, then
 * makes the final one in the unit that top reaches.
 */
#include "OrvaneMachineUI/Checkup/CheckupWords.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneDesign/Format/OrvaneFormat.h"
#include "OrvaneSpec/Health/RunningAgents.h"

#include <cmath>
#include <limits>

namespace orvane::machineui {

using design::OrvaneFormat;

namespace {

// Half away from zero, as a plain integer text (no grouping).
QString checkupWordsWhole(double value)
{
    // std::round takes halves away from zero, so 12.5 gives 13 and -2.5 gives -3.
    const double whole = std::round(value);
    // qint64 ends near 9.22e18 and casting a larger double is undefined, so such values, and NaN,
    // which fails the comparison, are printed from the double instead.
    if (std::abs(whole) < 9.0e18)
        return QString::number(qint64(whole));
    return QString::number(whole, 'f', 0);
}

// Pads but never cuts: 5 gives "05", and a value of three digits would keep all three. Callers
// pass remainders below 100.
QString checkupWordsTwoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

// The step is the smallest of 1, 2, 5 or 10 times a power of ten that is at least a third of the
// maximum, so about three steps suffice. For 250 the third is 83.3 and the base 10; 10, 20 and 50
// are too small, so the step stays 100 and the ticks are 0, 100, 200, 300.
ChartAxis makeNiceAxis(const QString &unit, double maximum, double scale)
{
    // Written as a negation so that NaN is caught along with zero and negatives; the logarithm
    // below needs a positive number.
    if (!(maximum > 0))
        return { unit, { 0, 1 }, scale };
    const double third = maximum / 3;
    const double base = std::pow(10.0, std::floor(std::log10(third)));
    // The value kept when even 5 times the base falls short of the third. The base is the power of
    // ten at or below the third, so 10 times it is enough.
    double step = 10 * base;
    for (const double factor : { 1.0, 2.0, 5.0 }) {
        if (factor * base >= third) {
            step = factor * base;
            break;
        }
    }
    QList<double> ticks { 0 };
    // The ticks are sums of doubles and may land a hair under the maximum; the tolerance of a
    // billionth of a step prevents an extra tick above a top that is already reached.
    while (ticks.last() < maximum - 0.000000001 * step)
        ticks.append(ticks.last() + step);
    return { unit, ticks, scale };
}

ChartAxis makeByteRateAxis(double bytesPerSecond)
{
    const ChartAxis plain = makeNiceAxis(QString(), bytesPerSecond, 1);
    const double top = plain.ticks.isEmpty() ? 1 : plain.ticks.last();
    static const std::pair<double, const char *> units[]
        = { { 1000000000.0, "GB/s" }, { 1000000.0, "MB/s" }, { 1000.0, "KB/s" }, { 1.0, "bytes/s" } };
    // The units must stay sorted from largest to smallest, because the first that fits is taken.
    for (const auto &[size, text] : units) {
        if (size <= top)
            return makeNiceAxis(QString::fromLatin1(text), bytesPerSecond / size, size);
    }
    // Reached when the top is under 1: a rate of 0.5 has ticks up to 0.6, which not even the
    // smallest unit fits.
    return makeNiceAxis(QStringLiteral("bytes/s"), bytesPerSecond, 1);
}

// The value is printed as given, so it must already be in the axis's units, that is, divided by
// its scale.
QString formatAxisLabel(const ChartAxis &axis, double value, const QLocale &locale)
{
    int digits = 0;
    if (axis.ticks.size() >= 2) {
        const double step = axis.ticks[1] - axis.ticks[0];
        // The step decides the digits so that neighbouring ticks read differently: a step of 50
        // needs none, 0.5 needs one, 0.05 needs two.
        digits = step >= 1 ? 0 : step >= 0.1 ? 1 : 2;
    }
    return OrvaneFormat::figure(value, digits, locale) + u' ' + axis.unit;
}

namespace CheckupWords {

// Builds a fresh list on each call. Titles are unique only within a tab: "Memory" stands in both
// the memory and the agents tab, with different explanations.
QList<Metric> metrics(ActivityTab tab, int cores)
{
    // There is no default case, so a compiler that checks switches over enums can point out a tab
    // added later without words; until then it would get the empty list at the end.
    switch (tab) {
    case ActivityTab::cpu:
        return {
            { "% of the computer",
              "How much of the whole processor it used over the last few seconds, as the chart above counts "
              "it: 100% is every core busy.",
              "The same figure as Health's CPU and the menu bar's: what it takes from everything else." },
            { "% of one core",
              "The same use as the system monitor counts it, per process: 100% is one whole core, "
              "so "
              "a busy program can show several hundred. This computer has "
                  + QString::number(cores) + " cores.",
              "An app near 100% or above for long keeps the computer warm, drains the battery and slows "
              "other "
              "apps." },
            { "CPU time", "All the processor time it has used since it started.",
              "A large figure on something you barely use means it works hard in the background." },
            { "Threads", "How many tasks it runs side by side.",
              "Mostly a curiosity: thousands can point to an app that misbehaves." },
            { "Idle wake-ups", "How often a second it wakes the processor from rest.",
              "Every wake-up costs energy: many of them stop a laptop's processor resting, even when the app "
              "looks idle." },
            { "Kind",
              "An app you opened, something in the background for an app or for you, or part of the system.",
              "Background items and apps are yours to quit; the system's parts are left alone." },
        };
    // From here on the core count is not used; only the processor tab quotes it.
    case ActivityTab::memory:
        return {
            { "Memory",
              "The memory it holds now, as the system counts it (its footprint): what the system monitor "
              "shows "
              "as "
              "Memory.",
              "When the apps you have open hold more than the computer has, the system squeezes and swaps, "
              "and "
              "everything slows." },
            { "Real memory", "The part of its memory that sits in the computer's memory chips right now.",
              "Shared and squeezed memory make it differ from Memory; for most choices, Memory is the figure "
              "to watch." },
            { "Compressed",
              "Memory the system squeezed to make room. The system reports it for the whole computer, not "
              "each app.",
              "A lot of it means memory is tight." },
            { "Swap", "Memory written to the disk because it did not fit.",
              "The disk is far slower than memory: a lot of swap slows the computer." },
        };
    case ActivityTab::energy:
        return {
            { "Energy impact",
              "The system's own measure of the energy an app uses, as the system monitor shows it: lower is "
              "better.",
              "On a laptop, high figures drain the battery; on any computer, they mean heat and fan noise." },
            { "Watts",
              "The power its work drew over the last few seconds, as the processor counted it, including "
              "work "
              "the system did for it.",
              "The same thing in real units: a few watts is a lot for one app at rest." },
            { "Prevents sleep",
              "It has asked the system to keep the computer or its display awake, as a video or a download "
              "does.",
              "Fine while it works; an app that holds it for no reason keeps the computer awake for "
              "nothing." },
        };
    case ActivityTab::disk:
        return {
            { "Read and written each second", "What it moved to and from the disk over the last few seconds.",
              "Heavy writing for long wears the drive a little and slows other apps that need the disk." },
            { "Read and written in all", "Everything it has read and written since it started.",
              "Large totals on something quiet point to logging, caching or syncing." },
        };
    case ActivityTab::network:
        return {
            { "Received and sent each second",
              "What it moved over the network over the last few seconds, from the system's own nettop.",
              "A busy app can slow everything else online, and use up a capped plan." },
            { "Received and sent in all", "Everything it moved since the system started counting it.",
              "Large totals show who uses your connection most." },
        };
    // The tenth and the third named in these texts are plain words, not computed here. If the
    // limits that sort agents into light, moderate and heavy change, these sentences must change
    // with them.
    case ActivityTab::agents:
        return {
            { "Cost to the computer",
              "What the AI agents running here take from this computer together: the processor, memory and "
              "energy.",
              "Agents run builds, tests and models: they can take much of the computer while you do "
              "something "
              "else." },
            { "Sessions",
              "Each separate run of an agent, with every process it started: its helpers, language servers "
              "and shells.",
              "Ending a session you forgot gives the computer back what it held." },
            { "Processor",
              "Its share of the whole processor, across every core, now and on average since it started.",
              "Above about a third, the rest of the computer waits its turn." },
            { "Memory", "The memory its processes hold together.",
              "Local models hold gigabytes until they unload." },
            { "Light, moderate, heavy",
              "Light: under a tenth of the processor and of memory. Heavy: a third or more of either. "
              "Moderate: between.",
              "One word for whether the agents are in your way." },
        };
    }
    return {};
}

} // namespace CheckupWords

QString formatBytesOrDash(std::optional<quint64> bytes, const QLocale &locale)
{
    // Only a missing value gives the dash; a known size of 0 is formatted as a size.
    if (!bytes)
        return QStringLiteral("—");
    return OrvaneFormat::memory(*bytes, locale);
}

QString formatRateOrDash(std::optional<double> bytesPerSecond, const QLocale &locale)
{
    if (!bytesPerSecond)
        return QStringLiteral("—");
    // The negated test also sends NaN and negative rates here, before the cast to an unsigned
    // type, which could not hold them.
    if (!(*bytesPerSecond >= 1))
        return QStringLiteral("0 KB/s");
    const double whole = std::trunc(*bytesPerSecond);
    // As a double this limit rounds to 2 to the power of 64, one more than quint64 holds, so
    // anything from there on is set to the largest value instead of being cast out of range.
    const quint64 bytes
        = whole >= 18446744073709551615.0 ? std::numeric_limits<quint64>::max() : quint64(whole);
    return OrvaneFormat::bytes(bytes, locale) + QStringLiteral("/s");
}

QString formatPercentFigure(int digits, double value, const QLocale &locale)
{
    // With one digit asked for, 42.5 keeps its decimal, while 250 is shown without one.
    return OrvaneFormat::figure(value, value >= 100 ? 0 : digits, locale);
}

QString formatCPUTime(std::optional<double> seconds)
{
    if (!seconds)
        return QStringLiteral("—");
    // Truncated, not rounded, so 59.999 seconds reads "0:59.99" and never shows 60 in the seconds
    // place.
    const qint64 s = qint64(std::trunc(*seconds));
    if (s < 3600) {
        const qint64 hundredths = qint64(std::trunc((*seconds - double(s)) * 100));
        return QString::number(s / 60) + u':' + checkupWordsTwoDigits(s % 60) + u'.'
            + checkupWordsTwoDigits(hundredths);
    }
    // The remainder is taken first, then the division: 3725 seconds leave 125 past the hour, which
    // makes 2 minutes, and 5 seconds remain, giving "1:02:05". Fractions are dropped here.
    return QString::number(s / 3600) + u':' + checkupWordsTwoDigits(s % 3600 / 60) + u':'
        + checkupWordsTwoDigits(s % 60);
}

QString formatTimeSince(const std::optional<QDateTime> &date, const QDateTime &now)
{
    if (!date)
        return QStringLiteral("—");
    // Positive when the date lies before now. A date in the future gives a negative interval,
    // which the next test turns into "under a minute".
    const double interval = double(date->msecsTo(now)) / 1000.0;
    if (!(interval >= 60))
        return QStringLiteral("under a minute");
    // Whole minutes are passed on, so 7500 seconds go in as 125.
    if (interval < 86400)
        return shortMinutesText(qint64(interval / 60), WholeHours::withMinutes);
    // Only full days count: 47 hours are still "1 day".
    const qint64 days = qint64(interval / 86400);
    return days == 1 ? QStringLiteral("1 day") : QString::number(days) + QStringLiteral(" days");
}

QString formatAgentsLine(const std::optional<AgentsReading> &reading, const QLocale &locale)
{
    // No reading yet and a reading without agents are different states: the first says the search
    // is still going on, the second that it found nothing.
    if (!reading)
        return QStringLiteral("Looking for AI agents…");
    if (reading->agents.isEmpty())
        return QStringLiteral("No AI agents are running.");
    const qsizetype count = reading->agents.size();
    return (count == 1 ? QStringLiteral("1 agent running")
                       : QString::number(count) + QStringLiteral(" agents running"))
        + QStringLiteral(", using ") + shareText(reading->processorShare, locale)
        + QStringLiteral(" of your processor and ") + formatBytesOrDash(reading->memory, locale)
        + QStringLiteral(" of memory.");
}

QString shareText(double share, const QLocale &locale)
{
    // The choice of digits is made on the percentage, not the fraction: 0.0734 becomes "7.3%" and
    // 0.256 becomes "26%".
    const double x = share * 100;
    return (x < 10 ? OrvaneFormat::figure(x, 1, locale) : checkupWordsWhole(x)) + u'%';
}

QString processesText(qint64 count)
{
    // Only exactly 1 takes the singular, so zero reads "0 processes".
    return count == 1 ? QStringLiteral("1 process") : QString::number(count) + QStringLiteral(" processes");
}

} // namespace orvane::machineui
