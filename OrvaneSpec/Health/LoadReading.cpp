/*
 * Supplies the working parts of the load records: writing and strictly parsing process keys, the
 * lifetime processor average, finding the front app, and the hashes. parseProcessKey splits the
 * text, reads both pieces through loadReadingDecimal and then applies the range of each type.
 * fromLoad reduces a LoadReading to the input of the health score, replacing absent figures with
 * neutral ones.
 */
#include "OrvaneSpec/Health/LoadReading.h"

#include "OrvaneCore/Hashing.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

// Decimal digits after an optional sign; the magnitude and whether it was negative.
std::optional<std::pair<quint64, bool>> loadReadingDecimal(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.sliced(1);
    }
    // Rejects empty text and a sign standing alone.
    if (text.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const quint64 digit = quint64(c.unicode() - u'0');
        // Tests before multiplying, so the value never wraps: after 1844674407370955161 a digit 5
        // still fits, giving the largest quint64, while a 6 is refused.
        if (value > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return std::pair { value, negative };
}

} // namespace

QString processKey(qint32 pid, quint64 started)
{
    return QString::number(pid) + u':' + QString::number(started);
}

std::optional<std::pair<qint32, quint64>> parseProcessKey(const QString &text)
{
    const QStringList pieces = text.split(u':', Qt::SkipEmptyParts);
    // "512" and "1:2:3" both fail here.
    if (pieces.size() != 2)
        return std::nullopt;
    const auto pid = loadReadingDecimal(pieces[0]);
    const auto started = loadReadingDecimal(pieces[1]);
    if (!pid || !started)
        return std::nullopt;
    const auto [pidMagnitude, pidNegative] = *pid;
    // The negative range of qint32 reaches one further than the positive: 2147483648 is accepted
    // only with a minus sign.
    const quint64 pidLimit = pidNegative ? quint64(std::numeric_limits<qint32>::max()) + 1
                                         : quint64(std::numeric_limits<qint32>::max());
    if (pidMagnitude > pidLimit)
        return std::nullopt;
    const auto [startMagnitude, startNegative] = *started;
    // "-0" still reads as 0. Signs and leading zeros mean that different texts can give one pair,
    // so compare parsed pairs rather than raw text.
    if (startNegative && startMagnitude != 0)
        return std::nullopt;
    // Negated in 64 bits, because the magnitude 2147483648 does not fit a qint32 until it has its
    // sign.
    const qint64 signedPid = pidNegative ? -qint64(pidMagnitude) : qint64(pidMagnitude);
    return std::pair { qint32(signedPid), startMagnitude };
}

std::optional<double> LoadProcess::averageCpuPercent() const
{
    // The negated comparison refuses an age of 0 and one that is not a number. Otherwise 90
    // processor seconds over an age of 600 give 15 percent.
    if (!cpuSeconds || !age || !(*age > 0))
        return std::nullopt;
    return *cpuSeconds / *age * 100.0;
}

std::optional<LoadApp> LoadReading::frontApp() const
{
    for (const LoadApp &app : apps)
        if (app.isFront)
            return app;
    return std::nullopt;
}

HealthScore::Reading HealthScore::Reading::fromLoad(const LoadReading &load)
{
    Reading r;
    // Without core kinds, the share of the whole processor stands in, and hasCoreKinds records
    // which was used.
    const double share = load.performance.value_or(load.processor);
    // std::clamp would pass a not-a-number value through, so it is turned into 0 first.
    r.performance = std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
    r.hasCoreKinds = load.performance.has_value();
    r.pressure = load.pressure;
    r.memoryUsed = load.memoryUsed;
    r.memoryTotal = load.memoryTotal;
    r.swapUsed = load.swapUsed.value_or(0);
    r.thermal = load.thermal.value_or(VitalsSnapshot::Thermal::nominal);
    // A disk with a total of 0 counts as not measured and leaves the defaults of the result in
    // place.
    if (load.disk && load.disk->totalBytes != 0) {
        r.diskAvailable = load.disk->availableBytes;
        r.diskTotal = load.disk->totalBytes;
    }
    r.batteryHealth = load.batteryHealth;
    return r;
}

size_t qHash(const LoadProcess &v, size_t seed)
{
    return hashFields(seed, v.pid, v.started, v.name, v.command, v.path, v.app, v.isMine, v.cpuPercent,
                      v.memoryBytes, v.energyWatts, v.isBackground, v.parent, v.isLaunchdJob, v.cpuSeconds,
                      v.age);
}

size_t qHash(const LoadApp &v, size_t seed)
{
    return hashFields(seed, v.name, v.pid, v.started, v.bundle, v.bundleIdentifier, v.isFront,
                      v.unusedMinutes, v.memoryBytes, v.cpuPercent, v.keepsAwake);
}

size_t qHash(const LoadReading &v, size_t seed)
{
    return hashFields(seed, v.at, v.seconds, v.performance, v.efficiency, v.processor, v.performanceCores,
                      v.efficiencyCores, v.memoryUsed, v.memoryTotal, v.pressure, v.processes, v.apps,
                      v.orvane, v.swapUsed, v.thermal, v.disk, v.batteryHealth);
}

} // namespace orvane
