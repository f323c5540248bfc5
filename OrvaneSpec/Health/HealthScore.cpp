/*
 * Turns machine readings into a 0 to 100 score in two stages: samples and a snapshot are first
 * averaged into an Assessment, then fromAssessment charges points for each part and builds the
 * penalties. A lone Reading skips the averaging but ends in the same fromAssessment, so both
 * routes share one set of point rules and sentences. The point rules return fractions; these are
 * rounded part by part for the shown value and summed unrounded for exact. Nothing is kept between
 * calls, and samples must arrive oldest first.
 */
#include "OrvaneSpec/Health/HealthScore.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/LocaleSizes.h"
#include "OrvaneCore/Wording.h"

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

using Pressure = VitalsSnapshot::Pressure;
using Thermal = VitalsSnapshot::Thermal;
using Kind = HealthScore::Penalty::Kind;

// Negative when to is earlier than from; assess relies on the sign to drop samples dated after the
// snapshot.
double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

// Halves away from zero.
int rounded(double points)
{
    return int(std::round(points));
}

double unitShare(double share)
{
    // NaN is tested first because clamp's comparisons are all false for it and would hand it back
    // unchanged.
    return std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
}

} // namespace

// Takes value and penalties as given: they are neither clamped, sorted nor checked against each
// other, so the caller answers for the range and the order.
HealthScore HealthScore::make(int value, QList<Penalty> penalties, std::optional<double> exact)
{
    return HealthScore { value, std::move(penalties), exact.value_or(double(value)) };
}

// Each bound belongs to the better grade: 90 is excellent, 89 is good, 49 is poor.
HealthScore::Grade HealthScore::gradeOf(int value)
{
    if (value >= 90)
        return Grade::excellent;
    if (value >= 75)
        return Grade::good;
    if (value >= 50)
        return Grade::fair;
    return Grade::poor;
}

// Memory and processor penalties both offer balance, so a repeat is skipped and the fix keeps the
// place of its costliest penalty.
QList<HealthScore::Fix> HealthScore::fixes() const
{
    QList<Fix> out;
    for (const Penalty &penalty : penalties)
        if (penalty.fix && !out.contains(*penalty.fix))
            out.append(*penalty.fix);
    return out;
}

HealthScore::Reading HealthScore::Reading::fromSnapshot(const VitalsSnapshot &snapshot)
{
    Reading r;
    r.performance = snapshot.cpu.performanceShare();
    r.whole = unitShare(snapshot.cpu.total);
    r.hasCoreKinds = snapshot.cpu.kinds.contains(VitalsSnapshot::CoreKind::performance);
    r.pressure = snapshot.memory.pressure;
    r.memoryUsed = snapshot.memory.usedBytes;
    r.memoryTotal = snapshot.memory.totalBytes;
    r.swapUsed = snapshot.memory.swapUsedBytes;
    r.thermal = snapshot.thermal;
    // A total of 0 means there is no disk reading. Both fields then stay absent together, which
    // makes fromAssessment skip the part instead of treating the disk as full.
    if (snapshot.disk.totalBytes != 0) {
        r.diskAvailable = snapshot.disk.availableBytes;
        r.diskTotal = snapshot.disk.totalBytes;
    }
    if (snapshot.power.hasBattery && snapshot.power.battery)
        r.batteryHealth = snapshot.power.battery->health;
    return r;
}

// Averages processor shares over the longer window, and points, not levels, for pressure and heat
// over the shorter one. With one critical and two normal pressure samples the result is 30 / 3 =
// 10 points, so a short spike costs less than a lasting one. The worst levels are kept beside the
// averages so that a sentence can explain points whose cause has already passed.
HealthScore::Assessment HealthScore::assess(const VitalsSnapshot &snapshot,
                                            const QList<VitalsSample> &samples)
{
    const QDateTime &now = snapshot.at;
    QList<VitalsSample> recent;
    for (const VitalsSample &sample : samples) {
        const double age = secondsBetween(sample.at, now);
        // Samples dated after the snapshot are left out, and one exactly 60 s old still counts.
        if (age >= 0 && age <= window)
            recent.append(sample);
    }
    // The snapshot always counts, and a sample already made from it is not counted twice.
    if (recent.isEmpty() || recent.last().at != now)
        recent.append(VitalsSample::fromSnapshot(snapshot));

    Assessment a;
    a.reading = Reading::fromSnapshot(snapshot);
    double performanceSum = 0;
    double cpuSum = 0;
    for (const VitalsSample &sample : std::as_const(recent)) {
        // A sample without a performance figure contributes its whole-processor share, so both
        // sums cover the same samples and can share one divisor.
        performanceSum += sample.performance.value_or(sample.cpu);
        cpuSum += sample.cpu;
    }
    a.performance = performanceSum / double(recent.size());
    a.whole = cpuSum / double(recent.size());
    // The first sample is the oldest one kept, so this is the time really covered, which may be
    // far below a minute. It is 0 when the snapshot stands alone.
    a.seconds = secondsBetween(recent.first().at, now);

    double pressureSum = 0;
    double heatSum = 0;
    int halfMinute = 0;
    int heated = 0; // the samples whose heat could be read
    a.worstPressure = a.reading.pressure;
    a.worstThermal = a.reading.thermal;
    bool first = true;
    for (const VitalsSample &sample : std::as_const(recent)) {
        if (secondsBetween(sample.at, now) > recentWindow)
            continue;
        const Pressure pressure = sample.pressure.value_or(a.reading.pressure);
        pressureSum += pressurePoints(pressure);
        // The first sample in the half minute replaces the starting value instead of being
        // compared with it; from then on the worst comes from the samples.
        a.worstPressure = first ? pressure : std::max(a.worstPressure, pressure);
        // A sample without a heat level borrows the snapshot's. When neither has one, the sample
        // is left out of the heat average and does not pull it down as if it were cool.
        if (const std::optional<Thermal> thermal = sample.thermal ? sample.thermal : a.reading.thermal) {
            heatSum += heatPoints(*thermal);
            // The stored worst is dereferenced only once heated is above 0, when an earlier pass
            // has already set it.
            a.worstThermal = heated == 0 ? *thermal : std::max(*a.worstThermal, *thermal);
            ++heated;
        }
        first = false;
        ++halfMinute;
    }
    if (halfMinute > 0)
        a.pressurePoints = pressureSum / halfMinute;
    if (heated > 0)
        a.heatPoints = heatSum / heated;
    return a;
}

// Uses the reading's levels directly as averages and worsts. The seconds stay absent, so
// processorLine speaks of the present and not of the last minute.
HealthScore HealthScore::fromReading(const Reading &reading)
{
    Assessment a;
    a.reading = reading;
    a.performance = reading.performance;
    a.whole = reading.whole;
    a.pressurePoints = pressurePoints(reading.pressure);
    a.worstPressure = reading.pressure;
    a.heatPoints = reading.thermal ? heatPoints(*reading.thermal) : 0;
    a.worstThermal = reading.thermal;
    return fromAssessment(a);
}

HealthScore HealthScore::fromSnapshot(const VitalsSnapshot &snapshot, const QList<VitalsSample> &samples)
{
    return fromAssessment(assess(snapshot, samples));
}

HealthScore HealthScore::fromAssessment(const Assessment &a)
{
    const Reading &r = a.reading;
    double unroundedSum = 0;
    QList<Penalty> penalties;
    // Adds the fraction to the sum first, then builds a penalty only if it rounds to at least 1.
    // So 0.4 points leave no penalty but still lower exact, while 0.5 gives a penalty of 1. The
    // describe callback runs only in the second case, and the 0 points it fills in are replaced
    // here.
    const auto part = [&](Kind kind, double points, auto describe) {
        unroundedSum += points;
        const int whole = rounded(points);
        if (whole >= 1) {
            Penalty penalty = describe();
            penalty.kind = kind;
            penalty.points = whole;
            penalties.append(penalty);
        }
    };

    part(Kind::memory, a.pressurePoints, [&] {
        return Penalty { Kind::memory, 0, memoryLine(r.pressure, a.worstPressure, memoryInUse(r)),
                         QStringLiteral("Balance the load asks before quitting apps you aren't using."),
                         Fix::balance };
    });

    part(Kind::swap, swapPoints(r.swapUsed, r.memoryTotal), [&] {
        return Penalty { Kind::swap, 0,
                         localeMemorySize(r.swapUsed, QLocale())
                             + QStringLiteral(" of memory is swapped to the disk"),
                         QStringLiteral("Quitting apps you aren't using lets the system free it over time."),
                         std::nullopt };
    });

    const double byPerformance = performancePoints(a.performance);
    // The whole-processor rule applies only beside separate performance cores. A negative share is
    // refused here; NaN gets through but wholePoints turns it into 0.
    const bool wholeCounts = r.hasCoreKinds && a.whole && !(*a.whole < 0);
    const double byWhole = wholeCounts ? wholePoints(*a.whole) : 0;
    // Only the larger of the two results is charged, so one load is not counted twice. With both
    // shares at 0.7, the performance rule gives 5 and the whole rule 8: 8 points are lost and the
    // sentence speaks of the whole processor. A tie keeps the performance sentence.
    part(Kind::processor, std::max(byPerformance, byWhole), [&] {
        const QString line = byWhole > byPerformance
            ? processorLine(a.seconds, false, *a.whole)
            : processorLine(a.seconds, r.hasCoreKinds, a.performance);
        const QString help = r.hasCoreKinds
            ? QStringLiteral("Balance the load moves background work to the efficiency cores.")
            : QStringLiteral("Balance the load gives background work a lower priority.");
        return Penalty { Kind::processor, 0, line, help, Fix::balance };
    });

    // Heat that cannot be read is left out of the score.
    if (r.thermal || a.worstThermal)
        part(Kind::heat, a.heatPoints, [&] {
            return Penalty { Kind::heat, 0,
                             heatLine(r.thermal.value_or(Thermal::nominal),
                                      a.worstThermal.value_or(Thermal::nominal)),
                             std::nullopt, std::nullopt };
        });

    if (r.diskAvailable && r.diskTotal) {
        const quint64 available = *r.diskAvailable;
        const quint64 total = *r.diskTotal;
        part(Kind::disk, diskPoints(available, total), [&] {
            const double free = double(std::min(available, total)) / double(total == 0 ? 1 : total);
            // "Only" starts below a tenth free, where diskPoints steps from 5 to 15: 12% free
            // costs 5 without the word, 8% costs 15 with it.
            const QString line = (free < 0.1 ? QStringLiteral("Only ") : QString())
                + QString::number(freePercent(available, total)) + QStringLiteral("% of the disk is free: ")
                + localeFileSize(available, QLocale()) + QStringLiteral(" of ")
                + localeFileSize(total, QLocale());
            return Penalty { Kind::disk, 0, line, QStringLiteral("Storage shows what fills it."),
                             Fix::storage };
        });
    }

    if (r.batteryHealth) {
        part(Kind::battery, batteryPoints(r.batteryHealth), [&] {
            return Penalty { Kind::battery, 0, batteryLine(*r.batteryHealth),
                             QStringLiteral("Balancing can't change that: only a new battery can."),
                             std::nullopt };
        });
    }

    // Kind decides between equal points, so the same readings give the same order and comparing
    // two scores does not see a change that isn't there.
    std::stable_sort(penalties.begin(), penalties.end(), [](const Penalty &x, const Penalty &y) {
        return x.points != y.points ? x.points > y.points : x.kind < y.kind;
    });
    int lost = 0;
    for (const Penalty &penalty : std::as_const(penalties))
        lost += penalty.points;
    const double exact = 100.0 - unroundedSum;
    // The six parts can cost up to 120 points together, hence the floor at 0. The two results may
    // differ: 15 for memory and 2.5 for swap lose 15 + 3, giving value 82 and exact 82.5. NaN is
    // tested apart because max would not reliably remove it.
    return HealthScore { std::max(0, 100 - lost), penalties, std::isnan(exact) ? 0 : std::max(0.0, exact) };
}

double HealthScore::pressurePoints(Pressure pressure)
{
    switch (pressure) {
    case Pressure::normal:
        return 0;
    case Pressure::warning:
        return 15;
    case Pressure::critical:
        return 30;
    }
    return 0;
}

double HealthScore::heatPoints(Thermal thermal)
{
    switch (thermal) {
    case Thermal::nominal:
        return 0;
    case Thermal::fair:
        return 5;
    case Thermal::serious:
        return 15;
    case Thermal::critical:
        return 30;
    }
    return 0;
}

// Grows evenly until swap reaches a quarter of the memory, then stays at 10. With 16 GB of memory,
// 1 GB swapped is a quarter of the 4 GB limit and costs 2.5. An unknown memory size costs nothing
// and avoids dividing by 0.
double HealthScore::swapPoints(quint64 swapUsed, quint64 memoryTotal)
{
    if (swapUsed == 0 || memoryTotal == 0)
        return 0;
    return 10.0 * std::min(double(swapUsed) / (double(memoryTotal) * 0.25), 1.0);
}

// Free up to 0.6, then a straight climb to 20 at full load: 0.8 gives about 10.
double HealthScore::performancePoints(double share)
{
    if (std::isnan(share) || share <= 0.6)
        return 0;
    if (share >= 1)
        return 20;
    return (share - 0.6) * 20.0 / 0.4;
}

// Starts earlier than the performance rule, at 0.5, and reaches the same 20: 0.75 gives 10.
double HealthScore::wholePoints(double share)
{
    if (std::isnan(share) || share <= 0.5)
        return 0;
    if (share >= 1)
        return 20;
    return (share - 0.5) * 40.0;
}

double HealthScore::diskPoints(quint64 available, quint64 total)
{
    if (total == 0)
        return 0;
    const double free = double(std::min(available, total)) / double(total);
    if (free >= 0.2)
        return 0;
    if (free >= 0.1)
        return 5;
    if (free >= 0.05)
        return 15;
    return 25;
}

double HealthScore::batteryPoints(std::optional<double> health)
{
    return health && *health < 0.8 ? 5 : 0;
}

// Rounding down keeps the text in line with diskPoints: 9.9% free reads 9, not a 10 that would
// seem to belong to the cheaper step.
int HealthScore::freePercent(quint64 available, quint64 total)
{
    if (total == 0)
        return 0;
    // In long double, so that 29 of 100 reads 29 and not the 28 that 0.29 × 100 would round down to.
    const long double share
        = static_cast<long double>(std::min(available, total)) * 100.0L / static_cast<long double>(total);
    return int(std::floor(share));
}

// The three hashes cover the fields that the defaulted comparisons use. A field added to a struct
// belongs here too, and one left out of the comparison must not be hashed, or equal values could
// hash differently.
size_t qHash(const HealthScore::Penalty &v, size_t seed)
{
    return hashFields(seed, v.kind, v.points, v.line, v.help, v.fix);
}

size_t qHash(const HealthScore::Reading &v, size_t seed)
{
    return hashFields(seed, v.performance, v.whole, v.hasCoreKinds, v.pressure, v.memoryUsed, v.memoryTotal,
                      v.swapUsed, v.thermal, v.diskAvailable, v.diskTotal, v.batteryHealth);
}

size_t qHash(const HealthScore &v, size_t seed)
{
    return hashFields(seed, v.value, v.penalties, v.exact);
}

} // namespace orvane
