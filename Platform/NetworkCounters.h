// Stands in for getifaddrs' link-level records (if_data's ifi_ibytes and ifi_obytes) of macOS's
// "en" interfaces, its Ethernet and Wi-Fi ports. Linux counts bytes per interface in /proc/net/dev;
// the physical ports are the interfaces with a device behind them (/sys/class/net/NAME/device), which
// leaves out loopback, bridges, tunnels and other virtual links.
#pragma once

#include "Platform/ProcFs.h"

#include <QMap>
#include <QSet>

namespace orvane::platform {

struct LinkBytes {
    quint64 received = 0;
    quint64 sent = 0;

    bool operator==(const LinkBytes &) const = default;
};

// Every interface of /proc/net/dev's text with its received and sent byte counters.
QMap<QString, LinkBytes> parseNetDev(QByteArrayView text);

class NetworkCountersReader {
public:
    virtual ~NetworkCountersReader() = default;
    // The physical interfaces that are up and running; empty when none can be read.
    virtual QMap<QString, LinkBytes> read() const = 0;
};

class LinuxNetworkCounters final : public NetworkCountersReader {
public:
    explicit LinuxNetworkCounters(SystemRoot root = SystemRoot());
    QMap<QString, LinkBytes> read() const override;

    // Up (IFF_UP in "flags") and running (operstate "up"), with a device behind it.
    bool isCountedInterface(const QString &name) const;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform
