/*
 * Turns the platform layer's raw readings into the values a vitals snapshot holds, dropping or
 * clamping figures that make no sense. The functions share no state and can be called in any
 * order; a missing reading ends most of them early. The power reading alone joins several sources:
 * it picks one battery description, settles whether external power is in use, then passes that
 * description with the smart-battery and adapter readings to batteryDetails.
 */
#include "OrvaneVitals/MachineReaders.h"

#include "OrvaneCore/Hashing.h"
#include "OrvaneCore/VariantNumber.h"
#include "OrvaneVitals/BatteryDetails.h"

#include <algorithm>

namespace orvane::vitals {

// Covers the same five fields the defaulted operator== compares, so equal links hash alike.
size_t qHash(const WiFiReading::Link &link, size_t seed)
{
    return hashFields(seed, link.interface, link.isOn, link.rssi, link.noise, link.transmitRate); // -0 as 0
}

std::optional<WiFiReading::Link> WiFiReading::read(const platform::WirelessReader &reader)
{
    const auto wireless = reader.read();
    if (!wireless)
        return std::nullopt;
    Link link;
    link.interface = wireless->name.isEmpty() ? QStringLiteral("Wi-Fi") : wireless->name;
    link.isOn = wireless->isUp;
    // A link that is off keeps its name but none of the figures below, even if the reader still
    // supplies some.
    if (!link.isOn)
        return link;
    if (wireless->signalDbm && *wireless->signalDbm != 0)
        link.rssi = wireless->signalDbm;
    if (wireless->noiseDbm && *wireless->noiseDbm != 0)
        link.noise = wireless->noiseDbm;
    if (wireless->transmitMbps && *wireless->transmitMbps > 0)
        link.transmitRate = wireless->transmitMbps;
    return link;
}

std::optional<DiskActivityReader::Counters> DiskActivityReader::read(const platform::DiskStatsReader &reader)
{
    const auto bytes = reader.read();
    if (!bytes)
        return std::nullopt;
    return Counters { bytes->read, bytes->written };
}

std::optional<double> readGPUUsage(const platform::GpuBusyReader &reader)
{
    std::optional<double> share;
    // The share stays absent until a first percentage arrives, so an idle card gives 0 rather than
    // none. Readings of 30 and 250 give 0.3, then 1.0.
    for (const qint64 percent : reader.busyPercents())
        share = std::max(share.value_or(0), std::clamp(static_cast<double>(percent) / 100.0, 0.0, 1.0));
    return share;
}

std::optional<std::pair<quint64, quint64>> readDiskSpace(const QString &path,
                                                         const platform::VolumeSpaceReader &reader)
{
    const auto capacity = reader.read(path);
    if (!capacity || capacity->totalBytes == 0)
        return std::nullopt;
    // With the cut, total minus available cannot wrap below zero in these unsigned numbers.
    return std::pair { capacity->totalBytes, std::min(capacity->totalBytes, capacity->availableBytes) };
}

VitalsSnapshot::Power readPowerSources(const platform::PowerSupplyReader &reader)
{
    VitalsSnapshot::Power power;
    const auto info = reader.powerSources();
    if (!info)
        return VitalsSnapshot::Power::unreadable();

    // A description without "Is Present" still counts as a battery; only an explicit false rules
    // it out.
    const auto isInternalBattery = [](const QVariantMap &description) {
        return plist::text(description.value(QStringLiteral("Type"))) == QLatin1String("InternalBattery")
            && plist::boolean(description.value(QStringLiteral("Is Present"))) != false;
    };
    const auto found
        = std::find_if(info->descriptions.cbegin(), info->descriptions.cend(), isInternalBattery);
    const std::optional<QVariantMap> battery
        = found == info->descriptions.cend() ? std::nullopt : std::optional<QVariantMap>(*found);

    // The overall providing type wins over the battery's own state; with neither, external power
    // is assumed. This is settled before the return for machines without a battery, which need it
    // too.
    if (info->providingType)
        power.onAC = *info->providingType == QLatin1String("AC Power");
    else if (const auto state
             = battery ? plist::text(battery->value(QStringLiteral("Power Source State"))) : std::nullopt)
        power.onAC = *state == QLatin1String("AC Power");
    else
        power.onAC = true;

    if (!battery)
        return power;
    power.hasBattery = true;
    const auto current = numberOf(battery->value(QStringLiteral("Current Capacity")));
    const auto max = numberOf(battery->value(QStringLiteral("Max Capacity")));
    // 45 of 60 gives 0.75; a missing or zero maximum leaves the charge unset instead of dividing
    // by it.
    if (current && max && *max > 0)
        power.charge = std::clamp(*current / *max, 0.0, 1.0);
    power.isCharging = plist::boolean(battery->value(QStringLiteral("Is Charging")));
    power.battery = batteryDetails(readSmartBattery(reader), *battery, readPowerAdapter(reader));
    return power;
}

std::optional<VitalsSnapshot::Thermal> readThermal(platform::ThermalReader &reader)
{
    const std::optional<platform::ThermalLevel> level = reader.thermalState();
    if (!level)
        return std::nullopt;
    switch (*level) {
    case platform::ThermalLevel::nominal:
        return VitalsSnapshot::Thermal::nominal;
    case platform::ThermalLevel::fair:
        return VitalsSnapshot::Thermal::fair;
    case platform::ThermalLevel::serious:
        return VitalsSnapshot::Thermal::serious;
    case platform::ThermalLevel::critical:
        return VitalsSnapshot::Thermal::critical;
    }
    // Reached only by a value outside the four levels above, which then reads as nominal, not as
    // absent.
    return VitalsSnapshot::Thermal::nominal;
}

} // namespace orvane::vitals
