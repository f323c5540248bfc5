// Stands in for CoreWLAN's default Wi-Fi interface (power, RSSI, noise, transmit rate). Linux lists
// its Wi-Fi interfaces in /sys/class/net (those with a "phy80211" link) and gives signal and noise
// levels in dBm in /proc/net/wireless; the transmit rate needs nl80211 and is not read here.
#pragma once

#include "Platform/ProcFs.h"

#include <QString>

#include <optional>

namespace orvane::platform {

struct WirelessInterface {
    QString name;
    bool isUp = false;
    std::optional<int> signalDbm; // /proc/net/wireless "level"
    std::optional<int> noiseDbm; // /proc/net/wireless "noise"
    std::optional<double> transmitMbps;

    bool operator==(const WirelessInterface &) const = default;
};

// The level and noise of `name` in /proc/net/wireless' text, when it is listed.
struct WirelessLevels {
    std::optional<int> signalDbm;
    std::optional<int> noiseDbm;
};
WirelessLevels parseWirelessLevels(QByteArrayView text, QByteArrayView name);

class WirelessReader {
public:
    virtual ~WirelessReader() = default;
    // The first Wi-Fi interface by name, or none on a machine without Wi-Fi.
    virtual std::optional<WirelessInterface> read() const = 0;
};

class LinuxWireless final : public WirelessReader {
public:
    explicit LinuxWireless(SystemRoot root = SystemRoot());
    std::optional<WirelessInterface> read() const override;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform
