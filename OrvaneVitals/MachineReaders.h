// Small stateless readers, each turning one reading of the platform layer into one plain value: the
// Wi-Fi link, the drives' byte counters, the GPU's busy share, the start-up volume's space, the power
// sources and the thermal state. Each reads afresh on every call and reports failure only as an absent
// result.
#pragma once

#include "OrvaneSpec/Health/VitalsSnapshot.h"
#include "Platform/DiskStats.h"
#include "Platform/GpuBusy.h"
#include "Platform/PowerSupply.h"
#include "Platform/ThermalState.h"
#include "Platform/VolumeSpace.h"
#include "Platform/WirelessLink.h"

#include <QString>

#include <optional>
#include <utility>

namespace orvane::vitals {

struct WiFiReading {
    struct Link {
        QString interface; // "Wi-Fi" when Linux gives no name
        bool isOn = false;
        std::optional<int> rssi; // absent when off or reported as 0
        std::optional<int> noise; // absent when off or reported as 0
        // Absent when off or not above 0; Linux reads it through nl80211.
        std::optional<double> transmitRate;

        bool operator==(const Link &) const = default;
    };

    static std::optional<Link> read(const platform::WirelessReader &reader);
};

size_t qHash(const WiFiReading::Link &link, size_t seed = 0);

struct DiskActivityReader {
    // Cumulative bytes, not rates.
    struct Counters {
        quint64 read = 0;
        quint64 written = 0;
        bool operator==(const Counters &) const = default;
    };

    // Linux: whole physical disks of /proc/diskstats; none when no disk is counted.
    static std::optional<Counters> read(const platform::DiskStatsReader &reader);
};

// The largest busy share any graphics card reports, 0 to 1; none when none reports one.
std::optional<double> readGPUUsage(const platform::GpuBusyReader &reader);

// (total, available) bytes of the volume holding `path`, available cut to the total; none without a total.
std::optional<std::pair<quint64, quint64>> readDiskSpace(const QString &path,
                                                         const platform::VolumeSpaceReader &reader);

// Never absent: without readable power sources, no battery on external power.
VitalsSnapshot::Power readPowerSources(const platform::PowerSupplyReader &reader);

// The platform's level of heat as the snapshot's thermal state; none where no sensor can be read.
std::optional<VitalsSnapshot::Thermal> readThermal(platform::ThermalReader &reader);

} // namespace orvane::vitals
