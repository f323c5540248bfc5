/*
 * Reshapes what the platform readers, passed in by the caller, report about processes, sleep
 * inhibitors and memory into the forms the rest of the namespace uses. A failed or unusable
 * reading comes out as an empty optional or, for the keep-awake holders, an empty set. The
 * inhibitor overload converts its reading to assertion records first and then shares the filtering
 * of the other overload, which relies on the strict integer conversion at the end of the file.
 */
#include "OrvaneVitals/Activity/ProcessProbes.h"

#include "OrvaneCore/VariantNumber.h"
#include "OrvaneSpec/Health/LoadPlan.h"
#include "OrvaneVitals/BatteryDetails.h"

namespace orvane::vitals {

std::optional<QString> processPath(qint32 pid, const platform::ProcessTableReader &table)
{
    return table.executablePath(pid);
}

bool isSystemPath(const QString &path, const platform::DesktopAppIndex &apps)
{
    // The folder test runs first, so the app index is asked only about paths that already lie in a
    // system folder.
    return LoadPlan::isSystemPath(path) && !apps.isAppExecutable(path);
}

std::optional<quint32> userID(qint32 pid, const platform::ProcessFactsReader &facts)
{
    return facts.effectiveUid(pid);
}

QSet<qint32> keepAwakePids(const std::optional<PowerAssertions> &assertions)
{
    QSet<qint32> holders;
    if (!assertions)
        return holders;
    for (auto it = assertions->cbegin(); it != assertions->cend(); ++it) {
        for (const QVariantMap &record : it.value()) {
            // AssertionTrueType wins whenever the key is present. If its value is not a string the
            // record is skipped, without a second try through AssertType.
            const QVariant type = record.contains(QStringLiteral("AssertionTrueType"))
                ? record.value(QStringLiteral("AssertionTrueType"))
                : record.value(QStringLiteral("AssertType"));
            if (type.typeId() != QMetaType::QString)
                continue;
            const QString text = type.toString();
            if (!systemSleepAssertionTypes().contains(text) && !displaySleepAssertionTypes().contains(text))
                continue;
            const auto level
                = int64FromProperty(record.contains(QStringLiteral("AssertLevel"))
                                        ? std::optional(record.value(QStringLiteral("AssertLevel")))
                                        : std::nullopt);
            // Only a readable level of 0 drops the record; a missing or non-numeric level counts
            // as held.
            if (level && *level == 0)
                continue;
            const auto behalf = int64FromProperty(record.contains(QStringLiteral("AssertionOnBehalfOfPID"))
                                                      ? std::optional(record.value("AssertionOnBehalfOfPID"))
                                                      : std::nullopt);
            // The bounds come before the cast because narrowing could name another process:
            // 4294967297 would turn into pid 1. Outside them the process that owns the record is
            // taken, and a holder of several records appears once.
            holders.insert(behalf && *behalf > 0 && *behalf <= 0x7FFFFFFF ? static_cast<qint32>(*behalf)
                                                                          : it.key());
        }
    }
    return holders;
}

QSet<qint32> keepAwakePids(const platform::InhibitorReader &reader)
{
    return keepAwakePids(powerAssertionsByProcess(reader));
}

std::optional<VitalsSnapshot::Memory> readMemory(const platform::MemoryReader &reader)
{
    const auto figures = reader.read();
    if (!figures)
        return std::nullopt;
    VitalsSnapshot::Memory memory;
    memory.totalBytes = figures->totalBytes;
    memory.appBytes = figures->appBytes;
    memory.wiredBytes = figures->wiredBytes;
    memory.compressedBytes = figures->compressedBytes;
    memory.usedBytes = figures->usedBytes();
    memory.swapUsedBytes = figures->swapUsedBytes;
    switch (figures->pressure) {
    case platform::MemoryPressureLevel::normal:
        memory.pressure = VitalsSnapshot::Pressure::normal;
        break;
    case platform::MemoryPressureLevel::warning:
        memory.pressure = VitalsSnapshot::Pressure::warning;
        break;
    case platform::MemoryPressureLevel::critical:
        memory.pressure = VitalsSnapshot::Pressure::critical;
        break;
    }
    return memory;
}

const Timebase &machTimebase()
{
    static const Timebase timebase;
    return timebase;
}

__extension__ using Wide = unsigned __int128;

quint64 scaledTicks(quint64 ticks, quint64 numerator, quint64 denominator)
{
    const Wide product = static_cast<Wide>(ticks) * numerator;
    // A high half at or above the denominator means the quotient needs more than 64 bits. With
    // 2^63 ticks and numerator 4 the high half is 2: denominator 2 gives the maximum, denominator
    // 3 still divides. A zero denominator always returns here, before the division.
    if (static_cast<quint64>(product >> 64) >= denominator)
        return std::numeric_limits<quint64>::max();
    return static_cast<quint64>(product / denominator);
}

std::optional<qint64> sysctlInteger(const QString &name, const platform::SystemRoot &root)
{
    if (name.isEmpty() || name.contains(u'/') || name.contains(QLatin1String("..")))
        return std::nullopt;
    // "vm.swappiness" becomes proc/sys/vm/swappiness under the given root.
    QString relative = name;
    relative.replace(u'.', u'/');
    return platform::procfs::readInteger(root.path("proc/sys/" + relative.toUtf8()));
}

std::optional<qint64> int64FromProperty(const std::optional<QVariant> &value)
{
    // Read as the integer itself, not through the double, which holds only 53 bits.
    if (!value || !numberOf(*value))
        return std::nullopt;
    // numberOf serves above only as the test for a number. Taking its double would turn
    // 9007199254740993 into 9007199254740992.
    return value->toLongLong();
}

} // namespace orvane::vitals
