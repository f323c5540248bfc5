// Stands in for IOKit's power sources (IOPSCopyPowerSourcesInfo and the description of each source),
// the "AppleSmartBattery" registry entry and IOPSCopyExternalPowerAdapterDetails. Linux describes each
// battery and adapter in /sys/class/power_supply/NAME/uevent; this layer turns those attributes into
// dictionaries with macOS's keys and units, so that the battery rules read them unchanged:
// - units: µV to mV ("Voltage"), µA to mA ("Amperage", "Current"), µAh to mAh (capacities; µWh are
//   turned into mAh through the design voltage), seconds to minutes;
// - charging or not comes from "status", never from the sign of the current, and the current is
//   negative while "status" is Discharging (drivers disagree on its sign);
// - peripheral batteries (scope "Device": mice, headsets) are not the machine's battery.
#pragma once

#include "Platform/ProcFs.h"

#include <QList>
#include <QMap>
#include <QVariantMap>

#include <optional>

namespace orvane::platform {

// One supply's uevent attributes without the "POWER_SUPPLY_" prefix ("TYPE" = "Battery").
using PowerSupplyAttributes = QMap<QByteArray, QByteArray>;

PowerSupplyAttributes parsePowerSupplyUevent(QByteArrayView text);

// What IOPSCopyPowerSourcesInfo, IOPSCopyPowerSourcesList and IOPSGetProvidingPowerSourceType give.
struct PowerSourcesInfo {
    std::optional<QString> providingType; // "AC Power" or "Battery Power"
    QList<QVariantMap> descriptions; // one per source, with the IOPS keys ("Type", "Current Capacity", …)
};

// The machine's own battery (type Battery, scope not Device), the first by name.
std::optional<PowerSupplyAttributes> internalBattery(const QList<PowerSupplyAttributes> &supplies);

PowerSourcesInfo powerSourcesFrom(const QList<PowerSupplyAttributes> &supplies);
std::optional<QVariantMap> smartBatteryFrom(const QList<PowerSupplyAttributes> &supplies);
std::optional<QVariantMap> adapterDetailsFrom(const QList<PowerSupplyAttributes> &supplies);

class PowerSupplyReader {
public:
    virtual ~PowerSupplyReader() = default;
    // None when the power sources cannot be read at all.
    virtual std::optional<PowerSourcesInfo> powerSources() const = 0;
    // The battery's properties with the registry's keys, none without an internal battery.
    virtual std::optional<QVariantMap> smartBattery() const = 0;
    // The online adapter's details ("Watts"), none when no adapter is online.
    virtual std::optional<QVariantMap> adapterDetails() const = 0;
};

class LinuxPowerSupply final : public PowerSupplyReader {
public:
    explicit LinuxPowerSupply(SystemRoot root = SystemRoot());
    std::optional<PowerSourcesInfo> powerSources() const override;
    std::optional<QVariantMap> smartBattery() const override;
    std::optional<QVariantMap> adapterDetails() const override;

    // Every supply in name order; none when the folder cannot be read.
    std::optional<QList<PowerSupplyAttributes>> supplies() const;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform
