/*
 * Turns the kernel's text attributes of batteries and adapters into dictionaries with converted
 * units. LinuxPowerSupply reads the supplies anew for each question, parsePowerSupplyUevent makes
 * a map of each one, and powerSourcesFrom, smartBatteryFrom and adapterDetailsFrom build their
 * answers from that list alone, without touching a file. Both battery dictionaries describe the
 * one battery that internalBattery picks, so the order of the list matters. A number that can be
 * neither read nor derived leaves its key out of the result instead of appearing as 0.
 */
#include "Platform/PowerSupply.h"

#include <algorithm>
#include <cmath>

namespace orvane::platform {

namespace {

// None stands for a missing key as well as for text that is not a whole number. The trimming is
// needed because parseSigned refuses any character beside the number.
std::optional<qint64> number(const PowerSupplyAttributes &supply, const QByteArray &key)
{
    const auto it = supply.constFind(key);
    if (it == supply.cend())
        return std::nullopt;
    return procfs::parseSigned(it.value().trimmed());
}

QByteArray text(const PowerSupplyAttributes &supply, const QByteArray &key)
{
    return supply.value(key).trimmed();
}

bool isBattery(const PowerSupplyAttributes &supply)
{
    return text(supply, "TYPE") == "Battery";
}

// A supply without a readable ONLINE counts as offline; any value above 0 counts as online.
bool isOnlineAdapter(const PowerSupplyAttributes &supply)
{
    return !isBattery(supply) && number(supply, "ONLINE").value_or(0) > 0;
}

bool isDischarging(const PowerSupplyAttributes &battery)
{
    return text(battery, "STATUS") == "Discharging";
}

// The design voltage in µV, which turns µWh into µAh; the present voltage when there is none.
std::optional<qint64> designMicrovolts(const PowerSupplyAttributes &battery)
{
    // The order is the preference: a design voltage stays fixed, while VOLTAGE_NOW moves with the
    // charge and would make a capacity drift. Values of 0 or less are passed over, so callers can
    // divide by the result.
    for (const char *key : { "VOLTAGE_MIN_DESIGN", "VOLTAGE_MAX_DESIGN", "VOLTAGE_NOW" }) {
        if (const auto volts = number(battery, key); volts && *volts > 0)
            return volts;
    }
    return std::nullopt;
}

// A capacity in mAh from CHARGE_<suffix> (µAh) or ENERGY_<suffix> (µWh).
std::optional<qint64> milliampHours(const PowerSupplyAttributes &battery, const QByteArray &suffix)
{
    // The charge wins when both kinds are given, since it needs no voltage. The division drops the
    // remainder: 4500900 µAh gives 4500 mAh.
    if (const auto charge = number(battery, "CHARGE_" + suffix); charge && *charge >= 0)
        return *charge / 1000;
    const auto energy = number(battery, "ENERGY_" + suffix);
    const auto volts = designMicrovolts(battery);
    if (!energy || *energy < 0 || !volts)
        return std::nullopt;
    // µWh divided by volts gives µAh, and a thousandth of that mAh: 57000000 µWh at 11400000 µV is
    // 57000000 / 11.4 / 1000 = 5000 mAh.
    return std::llround(static_cast<double>(*energy) / (static_cast<double>(*volts) / 1e6) / 1000.0);
}

// The current in mA, negative while discharging.
std::optional<qint64> signedMilliamps(const PowerSupplyAttributes &battery)
{
    std::optional<double> microamps;
    // Only the size of the reading is kept, as its sign depends on the driver; STATUS sets the
    // sign below. Without a current it is derived from the power and the present voltage, not the
    // design voltage: 22800000 µW at 11400000 µV is 2000000 µA.
    if (const auto current = number(battery, "CURRENT_NOW"))
        microamps = std::abs(static_cast<double>(*current));
    else if (const auto power = number(battery, "POWER_NOW"), volts = number(battery, "VOLTAGE_NOW");
             power && volts && *volts > 0)
        microamps = std::abs(static_cast<double>(*power)) / (static_cast<double>(*volts) / 1e6);
    if (!microamps)
        return std::nullopt;
    const qint64 milliamps = std::llround(*microamps / 1000.0);
    // Continuing that example, the result is -2000 while discharging and 2000 in any other state.
    return isDischarging(battery) ? -milliamps : milliamps;
}

// Minutes from a *_NOW time in seconds, else from the energy (or charge) left to go and the rate.
std::optional<qint64> minutes(const PowerSupplyAttributes &battery, const char *timeKey, bool towardsFull)
{
    // A time of 0 is taken as no answer and falls through to the estimate. Whole minutes are kept:
    // 5430 seconds give 90.
    if (const auto seconds = number(battery, timeKey); seconds && *seconds > 0)
        return *seconds / 60;
    // Each row keeps to one kind of unit, µWh with µW or µAh with µA, so that amount / rate comes
    // out in hours. 30000000 µWh left at 15000000 µW is 2 hours, so 120 minutes. Mixing the rows
    // would give a meaningless time.
    for (const auto &[now, full, rate] : { std::tuple { "ENERGY_NOW", "ENERGY_FULL", "POWER_NOW" },
                                           std::tuple { "CHARGE_NOW", "CHARGE_FULL", "CURRENT_NOW" } }) {
        const auto left = number(battery, now);
        const auto top = number(battery, full);
        const auto flow = number(battery, rate);
        // A rate of 0 would divide by zero. The full value is required only when counting towards
        // full.
        if (!left || !flow || *flow == 0 || (towardsFull && !top))
            continue;
        const double amount = towardsFull ? static_cast<double>(*top - *left) : static_cast<double>(*left);
        // Now above full leaves a negative amount to charge; this row then gives no time and the
        // next one is tried.
        if (amount < 0)
            continue;
        return std::llround(amount / std::abs(static_cast<double>(*flow)) * 60.0);
    }
    return std::nullopt;
}

bool onExternalPower(const QList<PowerSupplyAttributes> &supplies)
{
    // An online adapter settles the matter even when the battery reports that it is discharging.
    if (std::any_of(supplies.begin(), supplies.end(), isOnlineAdapter))
        return true;
    const auto battery = internalBattery(supplies);
    // Every supply whose TYPE is not Battery counts as an adapter here. A mouse's battery
    // therefore neither lists an adapter nor, with scope Device, stands for the machine's battery.
    const bool adaptersListed = std::any_of(supplies.begin(), supplies.end(),
                                            [](const PowerSupplyAttributes &s) { return !isBattery(s); });
    if (battery && isDischarging(*battery))
        return false;
    // Adapters that are all offline mean the battery carries the machine; a machine that lists no
    // adapter at all (a desktop, or a laptop whose firmware lists none) is on external power unless
    // its battery says it discharges.
    return !adaptersListed || !battery;
}

} // namespace

PowerSupplyAttributes parsePowerSupplyUevent(QByteArrayView text)
{
    PowerSupplyAttributes attributes;
    for (const QByteArrayView line : procfs::lines(text)) {
        const qsizetype equals = line.indexOf('=');
        // Lines without a key or without the prefix are skipped. The prefix holds no "=", so past
        // this check the key's length below cannot be negative.
        if (equals <= 0 || !line.startsWith("POWER_SUPPLY_"))
            continue;
        const qsizetype prefix = qsizetype(sizeof("POWER_SUPPLY_") - 1);
        // "POWER_SUPPLY_CAPACITY=87" becomes "CAPACITY" = "87"; a further "=" stays in the value.
        // The copies are needed because the views point into the caller's text.
        attributes.insert(line.sliced(prefix, equals - prefix).toByteArray(),
                          line.sliced(equals + 1).toByteArray());
    }
    return attributes;
}

std::optional<PowerSupplyAttributes> internalBattery(const QList<PowerSupplyAttributes> &supplies)
{
    for (const PowerSupplyAttributes &supply : supplies) {
        // A battery without a SCOPE counts as the machine's own. The first match wins, so the
        // caller's order decides between two batteries.
        if (isBattery(supply) && text(supply, "SCOPE") != "Device")
            return supply;
    }
    return std::nullopt;
}

// The providing type is always set, whereas the descriptions stay empty without an internal
// battery and otherwise hold exactly one entry.
PowerSourcesInfo powerSourcesFrom(const QList<PowerSupplyAttributes> &supplies)
{
    PowerSourcesInfo info;
    const bool external = onExternalPower(supplies);
    info.providingType = external ? QStringLiteral("AC Power") : QStringLiteral("Battery Power");
    const auto battery = internalBattery(supplies);
    if (!battery)
        return info;
    QVariantMap description;
    description.insert(QStringLiteral("Type"), QStringLiteral("InternalBattery"));
    if (const auto present = number(*battery, "PRESENT"))
        description.insert(QStringLiteral("Is Present"), *present != 0);
    // The kernel's own percentage is preferred. Otherwise it is worked out from energy, then
    // charge: 45000000 now of 50000000 full gives 90.
    std::optional<qint64> percent = number(*battery, "CAPACITY");
    if (!percent) {
        for (const char *kind : { "ENERGY", "CHARGE" }) {
            const auto now = number(*battery, QByteArray(kind) + "_NOW");
            const auto full = number(*battery, QByteArray(kind) + "_FULL");
            if (now && full && *full > 0) {
                percent = std::llround(static_cast<double>(*now) * 100.0 / static_cast<double>(*full));
                break;
            }
        }
    }
    if (percent) {
        description.insert(QStringLiteral("Current Capacity"), *percent);
        // The current capacity is a percentage, so its maximum is 100 and not a value in mAh.
        description.insert(QStringLiteral("Max Capacity"), qint64(100));
    }
    // Only the exact word counts: "Full" and "Not charging" both give false here, even on external
    // power.
    const bool charging = text(*battery, "STATUS") == "Charging";
    description.insert(QStringLiteral("Is Charging"), charging);
    description.insert(QStringLiteral("Power Source State"),
                       external ? QStringLiteral("AC Power") : QStringLiteral("Battery Power"));
    if (const auto milliamps = signedMilliamps(*battery))
        description.insert(QStringLiteral("Current"), *milliamps);
    if (const auto volts = number(*battery, "VOLTAGE_NOW"); volts && *volts > 0)
        description.insert(QStringLiteral("Voltage"), *volts / 1000);
    // At most one of the two times is given, as a battery that is neither discharging nor charging
    // has none.
    if (isDischarging(*battery)) {
        if (const auto left = minutes(*battery, "TIME_TO_EMPTY_NOW", false))
            description.insert(QStringLiteral("Time to Empty"), *left);
    }
    if (charging) {
        if (const auto left = minutes(*battery, "TIME_TO_FULL_NOW", true))
            description.insert(QStringLiteral("Time to Full Charge"), *left);
    }
    if (const auto design = milliampHours(*battery, "FULL_DESIGN"))
        description.insert(QStringLiteral("DesignCapacity"), *design);
    // The kernel's health words that mean the pack has failed; others ("Overheat", "Cold") are passing
    // states, not the battery's condition.
    const QByteArray health = text(*battery, "HEALTH");
    // Any other word, or no HEALTH at all, leaves the key out.
    if (health == "Good")
        description.insert(QStringLiteral("BatteryHealth"), QStringLiteral("Good"));
    else if (health == "Dead" || health == "Unspecified failure")
        description.insert(QStringLiteral("BatteryHealth"), QStringLiteral("Check Battery"));
    info.descriptions.append(description);
    return info;
}

// None means that there is no internal battery; a battery that gives no usable attribute yields an
// empty map instead.
std::optional<QVariantMap> smartBatteryFrom(const QList<PowerSupplyAttributes> &supplies)
{
    const auto battery = internalBattery(supplies);
    if (!battery)
        return std::nullopt;
    QVariantMap registry;
    if (const auto present = number(*battery, "PRESENT"))
        registry.insert(QStringLiteral("BatteryInstalled"), *present != 0);
    if (const auto cycles = number(*battery, "CYCLE_COUNT"); cycles && *cycles >= 0)
        registry.insert(QStringLiteral("CycleCount"), *cycles);
    if (const auto design = milliampHours(*battery, "FULL_DESIGN"))
        registry.insert(QStringLiteral("DesignCapacity"), *design);
    if (const auto full = milliampHours(*battery, "FULL"))
        registry.insert(QStringLiteral("NominalChargeCapacity"), *full);
    if (const auto volts = number(*battery, "VOLTAGE_NOW"); volts && *volts > 0)
        registry.insert(QStringLiteral("Voltage"), *volts / 1000);
    if (const auto milliamps = signedMilliamps(*battery))
        registry.insert(QStringLiteral("Amperage"), *milliamps);
    // The kernel gives tenths of a degree Celsius, the registry's "Temperature" hundredths.
    if (const auto tenths = number(*battery, "TEMP"))
        registry.insert(QStringLiteral("Temperature"), *tenths * 10);
    return registry;
}

std::optional<QVariantMap> adapterDetailsFrom(const QList<PowerSupplyAttributes> &supplies)
{
    // The first online adapter in the list answers, even if a later one has a rating. An empty map
    // means an adapter is online but its rating is unknown.
    for (const PowerSupplyAttributes &supply : supplies) {
        if (!isOnlineAdapter(supply))
            continue;
        QVariantMap details;
        // A USB Power Delivery contract gives its voltage and current; other adapters give no rating.
        const auto volts = number(supply, "VOLTAGE_MAX");
        const auto amps = number(supply, "CURRENT_MAX");
        // µV times µA is 1e-12 watt: 20000000 µV and 3250000 µA give 65 W. The product is formed
        // in double, where such large values cannot overflow.
        if (volts && amps && *volts > 0 && *amps > 0)
            details.insert(QStringLiteral("Watts"),
                           std::llround(static_cast<double>(*volts) * static_cast<double>(*amps) / 1e12));
        return details;
    }
    return std::nullopt;
}

LinuxPowerSupply::LinuxPowerSupply(SystemRoot root)
    : m_root(std::move(root))
{
}

std::optional<QList<PowerSupplyAttributes>> LinuxPowerSupply::supplies() const
{
    const QByteArray folder = m_root.path("sys/class/power_supply/");
    // A missing folder gives none, but an empty one gives an empty list, which powerSourcesFrom
    // reports as "AC Power".
    if (!procfs::exists(folder))
        return std::nullopt;
    QByteArrayList names = procfs::folderEntries(folder);
    // folderEntries gives no fixed order; without sorting, the battery chosen could change from
    // one reading to the next.
    std::sort(names.begin(), names.end());
    QList<PowerSupplyAttributes> result;
    for (const QByteArray &name : names) {
        // A supply whose file cannot be read, for example because it was unplugged after the
        // listing, is left out and the others still count.
        if (const auto uevent = procfs::readFile(folder + name + "/uevent"))
            result.append(parsePowerSupplyUevent(*uevent));
    }
    return result;
}

std::optional<PowerSourcesInfo> LinuxPowerSupply::powerSources() const
{
    const auto all = supplies();
    if (!all)
        return std::nullopt;
    return powerSourcesFrom(*all);
}

std::optional<QVariantMap> LinuxPowerSupply::smartBattery() const
{
    const auto all = supplies();
    return all ? smartBatteryFrom(*all) : std::nullopt;
}

std::optional<QVariantMap> LinuxPowerSupply::adapterDetails() const
{
    const auto all = supplies();
    return all ? adapterDetailsFrom(*all) : std::nullopt;
}

} // namespace orvane::platform
