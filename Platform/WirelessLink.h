// Stands in for CoreWLAN's default Wi-Fi interface (power, RSSI, noise, transmit rate). Linux lists
// its Wi-Fi interfaces in /sys/class/net (those with a "phy80211" link), gives signal and noise levels
// in dBm in /proc/net/wireless, and the transmit rate of the station the interface is joined to
// through nl80211 (generic netlink, with libnl).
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

// The transmit rate in Mbit/s of one station of nl80211's GET_STATION answer, given the attributes
// after its generic netlink header; none without a rate above 0 or when the attributes do not parse.
std::optional<double> transmitRateOfStation(QByteArrayView attributes);
// The transmit rate of the station `interface` is joined to, asked of the kernel; none when the
// interface is joined to none or nl80211 does not answer.
std::optional<double> readTransmitRate(const QByteArray &interface);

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
