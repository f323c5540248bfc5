/*
 * Turns loosely typed battery properties into the battery part of a vitals snapshot. Values come
 * from the registry map, its nested BatteryData map, the power source's map and the adapter's map,
 * and pass through strict type checks, so a missing or wrongly typed value becomes none. Later
 * steps build on earlier ones: health needs the two capacities, and the time and adapter figures
 * depend on the charging and on-battery flags.
 */
#include "OrvaneVitals/BatteryDetails.h"

#include "OrvaneCore/VariantNumber.h"

#include <algorithm>
#include <cmath>

namespace orvane::vitals {

namespace plist {

std::optional<bool> boolean(const QVariant &value)
{
    // The stored type must be a boolean; toBool alone would also convert numbers and strings.
    if (value.metaType().id() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> text(const QVariant &value)
{
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace plist

namespace {

// The value under `key` in the registry properties, else in their "BatteryData" dictionary.
std::optional<double> registryNumber(const std::optional<QVariantMap> &registry, const QString &key)
{
    if (!registry)
        return std::nullopt;
    // A top-level value that is no number counts as missing, so the nested dictionary still gets
    // its turn.
    if (const auto value = numberOf(registry->value(key)))
        return value;
    const QVariant data = registry->value(QStringLiteral("BatteryData"));
    if (data.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return numberOf(data.toMap().value(key));
}

// Property-list integers taken as Int; a real is cut towards zero as an integer read of it would.
std::optional<int> integer(std::optional<double> value)
{
    // Casting a double outside the int range is undefined, so such values, infinities and NaN give
    // none. 4.9 becomes 4 and -4.9 becomes -4.
    if (!value || !std::isfinite(*value) || std::abs(*value) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(*value);
}

} // namespace

bool isBatteryInstalled(const QVariantMap &registry)
{
    // The explicit flag decides alone when it is a boolean, then the pack count. With neither, a
    // battery is assumed, so a registry that lacks both keys is still used.
    if (const auto installed = plist::boolean(registry.value(QStringLiteral("BatteryInstalled"))))
        return *installed;
    if (const auto packs = numberOf(registry.value(QStringLiteral("BatteryPackCount"))))
        return *packs != 0;
    return true;
}

std::optional<QVariantMap> readSmartBattery(const platform::PowerSupplyReader &reader)
{
    const auto registry = reader.smartBattery();
    if (!registry || !isBatteryInstalled(*registry))
        return std::nullopt;
    return registry;
}

std::optional<QVariantMap> readPowerAdapter(const platform::PowerSupplyReader &reader)
{
    return reader.adapterDetails();
}

VitalsSnapshot::Power::Battery batteryDetails(const std::optional<QVariantMap> &registry,
                                              const QVariantMap &source,
                                              const std::optional<QVariantMap> &adapter)
{
    using Condition = VitalsSnapshot::Power::Battery::Condition;
    const auto sourceValue = [&source](const char *key) { return source.value(QString::fromLatin1(key)); };
    const auto reg
        = [&registry](const char *key) { return registryNumber(registry, QString::fromLatin1(key)); };
    VitalsSnapshot::Power::Battery battery;

    // 1. Design capacity.
    if (const auto design = reg("DesignCapacity"); design && *design > 0)
        battery.designCapacity = integer(design);
    else
        battery.designCapacity = integer(numberOf(sourceValue("DesignCapacity")));

    // 2. Full-charge capacity; "MaxCapacity" of 100 or less is a percentage, not a capacity.
    if (const auto raw = reg("AppleRawMaxCapacity"))
        battery.fullChargeCapacity = integer(raw);
    else if (const auto nominal = reg("NominalChargeCapacity"))
        battery.fullChargeCapacity = integer(nominal);
    else if (const auto max = reg("MaxCapacity"); max && *max >= 101)
        battery.fullChargeCapacity = integer(max);

    // 3. Health.
    if (const auto percent = reg("MaximumCapacityPercent"); percent && *percent >= 1 && *percent <= 150) {
        // Readings up to 150 are accepted but capped: 104 gives a health of 1.0, 87 gives 0.87.
        battery.health = std::clamp(*percent / 100.0, 0.0, 1.0);
    } else if (battery.designCapacity && *battery.designCapacity > 0) {
        double full = 0;
        // The nominal capacity goes first here, although the full-charge figure above prefers the
        // raw one. With 4500 nominal and 5000 by design the health is 0.9. A nominal value of 0 or
        // less does not fall back to the full-charge figure and sets no health.
        if (const auto nominal = reg("NominalChargeCapacity"))
            full = *nominal;
        else if (battery.fullChargeCapacity)
            full = *battery.fullChargeCapacity;
        if (full > 0)
            battery.health = std::clamp(full / *battery.designCapacity, 0.0, 1.0);
    }

    // 4. Condition and its words.
    auto healthCondition = plist::text(sourceValue("BatteryHealthCondition"));
    // An empty text counts as absent; otherwise it would recommend service with no words to show.
    if (healthCondition && healthCondition->isEmpty())
        healthCondition.reset();
    const auto health = plist::text(sourceValue("BatteryHealth"));
    const auto failure = reg("PermanentFailureStatus");
    // A missing failure status counts as no failure.
    const bool failed = failure && *failure != 0;
    if (healthCondition) {
        battery.condition = Condition::serviceRecommended;
        battery.conditionWords = healthCondition;
    } else if (failed || health == QLatin1String("Fair") || health == QLatin1String("Poor")
               || health == QLatin1String("Check Battery")) {
        battery.condition = Condition::serviceRecommended;
        // Fair and Poor recommend service too, but set no words.
        if (health == QLatin1String("Check Battery"))
            battery.conditionWords = QStringLiteral("Check Battery");
    } else if (health == QLatin1String("Good")) {
        battery.condition = Condition::normal;
    } else {
        battery.condition = Condition::unknown;
    }

    // 5. Power through the battery, with the sign of the current.
    auto amperage = reg("Amperage");
    // The source's figure is used only when the registry has none; a registry reading of 0 stands.
    if (!amperage)
        amperage = numberOf(sourceValue("Current"));
    auto voltage = reg("Voltage");
    if (!voltage)
        voltage = numberOf(sourceValue("Voltage"));
    // Millivolts and milliamperes make watts: 12000 and -1500 give 12000 × -1.5 / 1000 = -18. A
    // voltage of 0 or less, or a current beyond 99999 either way, leaves the watts unset.
    if (amperage && voltage && *voltage > 0 && std::abs(*amperage) <= 99999)
        battery.watts = *voltage * (*amperage / 1000.0) / 1000.0;

    // 6. Charging, and running on the battery.
    const bool charging = plist::boolean(sourceValue("Is Charging")).value_or(false);
    // A missing or different state compares unequal, so it counts as external power and lets the
    // adapter's rating through below.
    const bool onBattery = plist::text(sourceValue("Power Source State")) == QLatin1String("Battery Power");

    // 7. Cycles.
    battery.cycleCount = integer(reg("CycleCount"));

    // 8. Minutes, only below 6000.
    const auto minutes = [&sourceValue](const char *key) -> std::optional<int> {
        const auto value = numberOf(sourceValue(key));
        // Negative times are dropped here, so a -1 never reaches the snapshot as a duration, while
        // 0 is kept.
        if (!value || *value < 0 || *value > 5999)
            return std::nullopt;
        return integer(value);
    };
    // The two times hang on separate flags, so a battery that is neither discharging as the source
    // nor charging gets neither.
    if (onBattery)
        battery.minutesToEmpty = minutes("Time to Empty");
    if (charging)
        battery.minutesToFull = minutes("Time to Full Charge");

    // 9. The adapter's rating, only on external power.
    if (!onBattery && adapter)
        battery.adapterWatts = integer(numberOf(adapter->value(QStringLiteral("Watts"))));
    return battery;
}

} // namespace orvane::vitals
