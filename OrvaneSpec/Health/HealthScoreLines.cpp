// The words of the health score: titles, symbols and the sentence of each part.
#include "OrvaneCore/LocaleSizes.h"
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Health/HealthScore.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

using Pressure = VitalsSnapshot::Pressure;
using Thermal = VitalsSnapshot::Thermal;
using Kind = HealthScore::Penalty::Kind;

// A share as a whole percentage: held to at most 100 %, 0 when negative or undefined.
QString percentOf(double share)
{
    // NaN has to go before the conversion below, since turning it into an integer is undefined.
    if (std::isnan(share) || share < 0)
        share = 0;
    // Rounds to the nearest whole number, so 0.456 reads 46.
    return QString::number(qint64(std::round(std::min(share, 1.0) * 100.0)));
}

} // namespace

// A value outside the listed grades gives an empty string.
QString HealthScore::title(Grade grade)
{
    switch (grade) {
    case Grade::excellent:
        return QStringLiteral("Excellent");
    case Grade::good:
        return QStringLiteral("Good");
    case Grade::fair:
        return QStringLiteral("Fair");
    case Grade::poor:
        return QStringLiteral("Poor");
    }
    return {};
}

// These are identifiers for icons, not wording shown to the reader, so they must stay exactly as
// spelled.
QString HealthScore::Penalty::symbol(Kind kind)
{
    switch (kind) {
    case Kind::memory:
        return QStringLiteral("memorychip");
    case Kind::swap:
        return QStringLiteral("arrow.left.arrow.right");
    case Kind::processor:
        return QStringLiteral("cpu");
    case Kind::heat:
        return QStringLiteral("thermometer.medium");
    case Kind::disk:
        return QStringLiteral("internaldrive");
    case Kind::battery:
        return QStringLiteral("battery.75percent");
    }
    return {};
}

// Repeats by hand the highest result of each point rule, such as 10 for swap at its limit or 25
// for a disk under 5% free. Nothing ties the two together, so a change to a rule in
// HealthScore.cpp needs the same change here.
int HealthScore::Penalty::mostPoints(Kind kind)
{
    switch (kind) {
    case Kind::memory:
    case Kind::heat:
        return 30;
    case Kind::swap:
        return 10;
    case Kind::processor:
        return 20;
    case Kind::disk:
        return 25;
    case Kind::battery:
        return 5;
    }
    return 0;
}

QString HealthScore::memoryInUse(const Reading &reading)
{
    return localeMemorySize(reading.memoryUsed, QLocale()) + QStringLiteral(" of ")
        + localeMemorySize(reading.memoryTotal, QLocale()) + QStringLiteral(" in use");
}

// The present level wins over the worst one: a warning now after a critical moment reads as under
// pressure. Only when the present is normal does the worst level speak, in the past tense and
// without inUse, because those figures describe the present and would not explain the earlier
// pressure.
QString HealthScore::memoryLine(Pressure pressure, Pressure worst, const QString &inUse)
{
    switch (pressure) {
    case Pressure::warning:
        return QStringLiteral("Memory is under pressure: ") + inUse;
    case Pressure::critical:
        return QStringLiteral("Memory is nearly full: ") + inUse;
    case Pressure::normal:
        break;
    }
    switch (worst) {
    case Pressure::critical:
        return QStringLiteral("Memory was nearly full in the last half minute");
    case Pressure::warning:
        return QStringLiteral("Memory was under pressure in the last half minute");
    case Pressure::normal:
        break;
    }
    return QStringLiteral("Pressure is normal: ") + inUse;
}

// Speaks of the last minute only when the samples cover at least 45 s of it. At 50 s and a share
// of 0.72 it reads "The processor averaged 72% busy over the last minute"; at 20 s, or with no
// seconds at all, it reads "The processor is 72% busy".
QString HealthScore::processorLine(std::optional<double> seconds, bool performanceCores, double share)
{
    const QString subject
        = performanceCores ? QStringLiteral("The performance cores") : QStringLiteral("The processor");
    const QString percent = percentOf(share) + u'%';
    if (seconds && *seconds >= 45)
        return subject + QStringLiteral(" averaged ") + percent
            + QStringLiteral(" busy over the last minute");
    // The verb follows the subject: cores are plural, the processor is singular.
    return subject + (performanceCores ? QStringLiteral(" are ") : QStringLiteral(" is ")) + percent
        + QStringLiteral(" busy");
}

// As with memory, the present level comes first and the worst one matters only once the present is
// nominal.
QString HealthScore::heatLine(Thermal thermal, Thermal worst)
{
    switch (thermal) {
    case Thermal::fair:
        return QStringLiteral("Your computer is warm");
    case Thermal::serious:
        return QStringLiteral("Your computer is hot, so the system is slowing the chip to cool it");
    case Thermal::critical:
        return QStringLiteral("Your computer is very hot, so the system is slowing everything to cool it");
    case Thermal::nominal:
        break;
    }
    if (worst == Thermal::nominal)
        return QStringLiteral("Normal: the chip is running cool");
    // Serious and critical share the word hot in the past tense; only fair reads as warm.
    return QStringLiteral("Your computer was ")
        + (worst == Thermal::fair ? QStringLiteral("warm") : QStringLiteral("hot"))
        + QStringLiteral(" in the last half minute");
}

// Unlike percentOf, this does not stop at 100, so 1.04 reads 104%. The wide clamp only keeps the
// number within what qint64 can hold.
QString HealthScore::batteryLine(double health)
{
    // A health the battery reports as undefined reads 0 rather than converting NaN to an integer.
    const double percent = std::isfinite(health) ? std::clamp(health * 100.0, -1.0e15, 1.0e15) : 0.0;
    return QStringLiteral("The battery holds ") + QString::number(qint64(std::round(percent)))
        + QStringLiteral("% of what it held new");
}

// Starts from the same assess call as fromSnapshot, so these sentences rest on the same averages
// as the penalties. All six kinds get an entry, including parts that could not be read, so a
// caller can look up each one.
QMap<HealthScore::Penalty::Kind, QString> HealthScore::lines(const VitalsSnapshot &snapshot,
                                                             const QList<VitalsSample> &samples)
{
    const Assessment a = assess(snapshot, samples);
    const Reading &r = a.reading;
    QMap<Kind, QString> out;

    const QString inUse = memoryInUse(r);
    out[Kind::memory] = r.pressure != Pressure::normal || a.worstPressure != Pressure::normal
        ? memoryLine(r.pressure, a.worstPressure, inUse)
        : QStringLiteral("Pressure is normal: ") + inUse;

    out[Kind::swap] = r.swapUsed > 0
        ? localeMemorySize(r.swapUsed, QLocale()) + QStringLiteral(" of memory is swapped to the disk")
        : QStringLiteral("Nothing is swapped to the disk");

    // Leads with the whole processor even where the penalty would name the performance cores, and
    // adds those after it: "The processor is 40% busy; its performance cores 75%".
    QString processor = processorLine(a.seconds, false, a.whole.value_or(a.performance));
    if (r.hasCoreKinds)
        processor += QStringLiteral("; its performance cores ") + percentOf(a.performance) + u'%';
    out[Kind::processor] = processor;

    // Heat counts as unreadable only when both the snapshot and the half minute lack a level. An
    // empty optional compares as different from nominal, so a missing present level with a known
    // worst goes to heatLine, where nominal stands in for it and the worst level decides the
    // sentence.
    if (!r.thermal && !a.worstThermal)
        out[Kind::heat] = VitalsSnapshot::noHeatSensorLine();
    else if (r.thermal != Thermal::nominal || a.worstThermal != Thermal::nominal)
        out[Kind::heat]
            = heatLine(r.thermal.value_or(Thermal::nominal), a.worstThermal.value_or(Thermal::nominal));
    else
        out[Kind::heat] = QStringLiteral("Normal: the chip is running cool");

    // Both figures are needed for a percentage, so a reading with just one counts as not read.
    if (r.diskAvailable && r.diskTotal)
        out[Kind::disk] = QString::number(freePercent(*r.diskAvailable, *r.diskTotal))
            + QStringLiteral("% of the disk is free: ") + localeFileSize(*r.diskAvailable, QLocale())
            + QStringLiteral(" of ") + localeFileSize(*r.diskTotal, QLocale());
    else
        out[Kind::disk] = QStringLiteral("The disk was not read");

    out[Kind::battery]
        = r.batteryHealth ? batteryLine(*r.batteryHealth) : QStringLiteral("This computer has no battery");
    return out;
}

} // namespace orvane
