// Batteries and adapters of /sys/class/power_supply turned into the dictionaries the battery rules read.
#include "Platform/PowerSupply.h"

#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>

using namespace orvane::platform;
using orvane::testing::HomeBuilder;

namespace {

// Builds attributes in the form parsePowerSupplyUevent gives: keys without the POWER_SUPPLY_
// prefix, and numbers still as text.
PowerSupplyAttributes supply(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    PowerSupplyAttributes attributes;
    for (const auto &[key, value] : pairs)
        attributes.insert(QByteArray(key), QByteArray(value));
    return attributes;
}

QString supplyText(const char *text)
{
    return QString::fromUtf8(text);
}

// A laptop battery that reports energy (µWh) and power (µW), as many ACPI batteries do.
const PowerSupplyAttributes energyBattery = supply({ { "TYPE", "Battery" },
                                                     { "PRESENT", "1" },
                                                     { "STATUS", "Discharging" },
                                                     { "CAPACITY", "80" },
                                                     { "VOLTAGE_MIN_DESIGN", "11400000" },
                                                     { "VOLTAGE_NOW", "12000000" },
                                                     { "POWER_NOW", "18000000" },
                                                     { "ENERGY_FULL_DESIGN", "57000000" },
                                                     { "ENERGY_FULL", "45600000" },
                                                     { "ENERGY_NOW", "36000000" },
                                                     { "CYCLE_COUNT", "321" },
                                                     { "TEMP", "312" } });

const PowerSupplyAttributes mainsOnline = supply({ { "TYPE", "Mains" }, { "ONLINE", "1" } });
const PowerSupplyAttributes mainsOffline = supply({ { "TYPE", "Mains" }, { "ONLINE", "0" } });

} // namespace

TEST(PowerSupply, UeventAttributes)
{
    // Only the first "=" separates key from value, so the model name keeps its own "=13". DEVTYPE
    // lacks the prefix and is dropped.
    const auto attributes = parsePowerSupplyUevent("POWER_SUPPLY_NAME=BAT0\nPOWER_SUPPLY_TYPE=Battery\n"
                                                   "POWER_SUPPLY_MODEL_NAME=5B10W=13\nDEVTYPE=x\n");
    EXPECT_EQ(attributes.value("NAME"), QByteArray("BAT0"));
    EXPECT_EQ(attributes.value("TYPE"), QByteArray("Battery"));
    EXPECT_EQ(attributes.value("MODEL_NAME"), QByteArray("5B10W=13"));
    EXPECT_FALSE(attributes.contains("DEVTYPE"));
}

// Follows one battery through both outputs: the power source description and the smart battery
// registry. The kernel's micro-units become milli-units, and energy has to be turned into charge
// because this battery reports no charge or current.
TEST(PowerSupply, DischargingBatteryInMacUnits)
{
    const auto sources = powerSourcesFrom({ energyBattery, mainsOffline });
    EXPECT_EQ(sources.providingType, supplyText("Battery Power"));
    ASSERT_EQ(sources.descriptions.size(), 1);
    const QVariantMap &battery = sources.descriptions.front();
    EXPECT_EQ(battery.value(supplyText("Type")).toString(), supplyText("InternalBattery"));
    // The capacity is a percentage, which is why the maximum is 100 and not a charge.
    EXPECT_EQ(battery.value(supplyText("Current Capacity")).toLongLong(), 80);
    EXPECT_EQ(battery.value(supplyText("Max Capacity")).toLongLong(), 100);
    EXPECT_FALSE(battery.value(supplyText("Is Charging")).toBool());
    EXPECT_EQ(battery.value(supplyText("Power Source State")).toString(), supplyText("Battery Power"));
    EXPECT_EQ(battery.value(supplyText("Voltage")).toLongLong(), 12000); // mV
    EXPECT_EQ(battery.value(supplyText("Current")).toLongLong(), -1500); // 18 W at 12 V, discharging
    EXPECT_EQ(battery.value(supplyText("Time to Empty")).toLongLong(), 120); // 36 Wh at 18 W
    // The time that does not fit the direction is left out altogether, not given as zero.
    EXPECT_FALSE(battery.contains(supplyText("Time to Full Charge")));

    const auto registry = smartBatteryFrom({ energyBattery });
    ASSERT_TRUE(registry);
    EXPECT_TRUE(registry->value(supplyText("BatteryInstalled")).toBool());
    EXPECT_EQ(registry->value(supplyText("CycleCount")).toLongLong(), 321);
    // The design voltage is the divisor here, not the present one: 57 Wh at 12 V would give 4750
    // mAh. The current above does use the present voltage.
    EXPECT_EQ(registry->value(supplyText("DesignCapacity")).toLongLong(), 5000); // 57 Wh at 11.4 V
    // The full energy is divided by the same design voltage: 45.6 Wh at 11.4 V is 4 Ah.
    EXPECT_EQ(registry->value(supplyText("NominalChargeCapacity")).toLongLong(), 4000);
    EXPECT_EQ(registry->value(supplyText("Amperage")).toLongLong(), -1500);
    // The kernel gives tenths of a degree, so 312 is multiplied by ten.
    EXPECT_EQ(registry->value(supplyText("Temperature")).toLongLong(), 3120); // 31.2 °C in hundredths
    // With the only adapter offline there are no details at all, as opposed to an empty set of
    // them.
    EXPECT_FALSE(adapterDetailsFrom({ energyBattery, mainsOffline }));
}

// The sign of the reported current is dropped and set again from STATUS. A discharging battery
// that reports 2000000 or -2000000 µA comes out as -2000 mA both times.
TEST(PowerSupply, ChargingFollowsStatusNotTheSignOfTheCurrent)
{
    const struct {
        const char *status;
        const char *current;
        bool charging;
        qint64 amperage;
    } rows[] = {
        { "Charging", "2000000", true, 2000 },
        { "Charging", "-2000000", true, 2000 }, // a driver that signs the other way
        { "Discharging", "2000000", false, -2000 },
        { "Discharging", "-2000000", false, -2000 },
        { "Full", "0", false, 0 },
    };
    for (const auto &row : rows) {
        // This battery reports charge and current directly, so no voltage is needed to work out
        // the amperage.
        const PowerSupplyAttributes battery = supply({ { "TYPE", "Battery" },
                                                       { "STATUS", row.status },
                                                       { "CURRENT_NOW", row.current },
                                                       { "VOLTAGE_NOW", "12000000" },
                                                       { "CHARGE_FULL", "4000000" },
                                                       { "CHARGE_NOW", "1000000" } });
        const auto sources = powerSourcesFrom({ battery, mainsOnline });
        const QVariantMap &description = sources.descriptions.front();
        EXPECT_EQ(description.value(supplyText("Is Charging")).toBool(), row.charging)
            << row.status << row.current;
        EXPECT_EQ(description.value(supplyText("Current")).toLongLong(), row.amperage)
            << row.status << row.current;
        // The registry must agree with the description on size and sign.
        EXPECT_EQ(smartBatteryFrom({ battery })->value(supplyText("Amperage")).toLongLong(), row.amperage);
    }
    // CAPACITY is left out so that the percentage has to come from the charge: 1000000 of 4000000
    // is 25. What is still to be filled, 3000000 µAh at 1500000 µA, takes two hours, given as 120
    // minutes.
    const PowerSupplyAttributes charging = supply({ { "TYPE", "Battery" },
                                                    { "STATUS", "Charging" },
                                                    { "CURRENT_NOW", "1500000" },
                                                    { "CHARGE_FULL", "4000000" },
                                                    { "CHARGE_NOW", "1000000" } });
    const QVariantMap description = powerSourcesFrom({ charging, mainsOnline }).descriptions.front();
    EXPECT_EQ(description.value(supplyText("Current Capacity")).toLongLong(),
              25); // no CAPACITY: from the charge
    EXPECT_EQ(description.value(supplyText("Time to Full Charge")).toLongLong(), 120); // 3 Ah at 1.5 A
    EXPECT_FALSE(description.contains(supplyText("Time to Empty")));
}

TEST(PowerSupply, WhichSourceCarriesTheMachine)
{
    // SCOPE "Device" marks the battery of a peripheral. Were it counted, the desktop row would
    // gain a battery that is discharging and seem to run on it.
    const PowerSupplyAttributes mouse = supply(
        { { "TYPE", "Battery" }, { "SCOPE", "Device" }, { "STATUS", "Discharging" }, { "CAPACITY", "5" } });
    // The rating is the product of the two maxima: 20 V times 3.25 A is 65 W.
    const PowerSupplyAttributes usbPd = supply({ { "TYPE", "USB" },
                                                 { "ONLINE", "1" },
                                                 { "VOLTAGE_MAX", "20000000" },
                                                 { "CURRENT_MAX", "3250000" } });
    // An online adapter outweighs the battery's own status: energyBattery says "Discharging" in
    // each laptop row, yet the one on mains has AC Power. With no adapter listed the battery
    // decides, and with no battery of its own the machine counts as on AC.
    const struct {
        const char *name;
        QList<PowerSupplyAttributes> supplies;
        const char *providing;
        bool battery;
    } rows[] = {
        { "desktop", {}, "AC Power", false },
        { "desktop with a mouse", { mouse }, "AC Power", false },
        { "laptop on mains", { energyBattery, mainsOnline }, "AC Power", true },
        { "laptop unplugged", { energyBattery, mainsOffline }, "Battery Power", true },
        { "laptop listing no adapter", { energyBattery }, "Battery Power", true },
    };
    for (const auto &row : rows) {
        const auto sources = powerSourcesFrom(row.supplies);
        EXPECT_EQ(sources.providingType, supplyText(row.providing)) << row.name;
        EXPECT_EQ(sources.descriptions.size(), row.battery ? 1 : 0) << row.name;
        // Both functions must agree on whether the machine has a battery, or one reader would show
        // what the other denies.
        EXPECT_EQ(smartBatteryFrom(row.supplies).has_value(), row.battery) << row.name;
    }
    EXPECT_EQ(adapterDetailsFrom({ usbPd })->value(supplyText("Watts")).toLongLong(), 65);
    // The result holds a value, but an empty map: an adapter is connected, though nothing is known
    // of its power.
    EXPECT_TRUE(adapterDetailsFrom({ mainsOnline })->isEmpty()); // online, rating unknown
}

TEST(PowerSupply, ReadsTheFolderAndThisMachine)
{
    // Lays out a small copy of the sysfs folder below a temporary root, with one uevent file for
    // each supply.
    HomeBuilder tree;
    tree.file(supplyText("sys/class/power_supply/AC/uevent"),
              QByteArray("POWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=1\n"))
        .file(supplyText("sys/class/power_supply/BAT0/uevent"),
              QByteArray(
                  "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Charging\nPOWER_SUPPLY_CAPACITY=55\n"));
    // The root is put in front of the system paths, so the reader sees this tree and not the
    // machine running the test.
    const LinuxPowerSupply reader { SystemRoot(tree.root()) };
    const auto sources = reader.powerSources();
    ASSERT_TRUE(sources);
    EXPECT_EQ(sources->providingType, supplyText("AC Power"));
    EXPECT_EQ(sources->descriptions.front().value(supplyText("Current Capacity")).toLongLong(), 55);
    // A missing folder gives no value, unlike an empty list of supplies, which means a desktop on
    // AC Power.
    EXPECT_FALSE(LinuxPowerSupply(SystemRoot(supplyText("/nonexistent"))).powerSources());

    // This machine: a providing type is always named; a battery, if any, is described.
    if (const auto here = LinuxPowerSupply().powerSources()) {
        // What is found here depends on the machine, so only statements that hold with or without
        // a battery are checked. Where the folder cannot be read, the block is passed over.
        ASSERT_TRUE(here->providingType);
        for (const QVariantMap &description : here->descriptions)
            EXPECT_EQ(description.value(supplyText("Type")).toString(), supplyText("InternalBattery"));
    }
}
