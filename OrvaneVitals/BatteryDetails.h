// The battery's details for the power reading: charge cycles, capacities, health, the service advice,
// the power through the battery, the minutes to empty or full and the adapter's rating. Built from
// the battery's registry properties, the internal battery's power-source description and the
// adapter's details; on Linux the power-supply layer fills those dictionaries with macOS's keys.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "Platform/PowerSupply.h"

#include <QVariantMap>

#include <optional>

namespace orvane::vitals {

// The battery's registry properties, or none when there is no installed battery.
std::optional<QVariantMap> readSmartBattery(const platform::PowerSupplyReader &reader);
// The attached adapter's details, or none.
std::optional<QVariantMap> readPowerAdapter(const platform::PowerSupplyReader &reader);

// Whether the registry properties describe an installed battery: "BatteryInstalled" when it is a
// Boolean, else "BatteryPackCount" other than 0, else installed.
bool isBatteryInstalled(const QVariantMap &registry);

VitalsSnapshot::Power::Battery batteryDetails(const std::optional<QVariantMap> &registry,
                                              const QVariantMap &source,
                                              const std::optional<QVariantMap> &adapter);

namespace plist {

// A property list's Boolean and text, none for another kind (its numbers: `numberOf`).
std::optional<bool> boolean(const QVariant &value);
std::optional<QString> text(const QVariant &value);

} // namespace plist

} // namespace orvane::vitals
