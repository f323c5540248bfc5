// The machine's network throughput: the byte counters of its "en" interfaces (on Linux the physical
// ports that are up and running, from /proc/net/dev), kept as 32-bit counters that wrap as macOS's
// do, and the bytes per second between two readings.
//
// The per-process network stream ("/usr/bin/nettop" through "/usr/bin/script") is absent on Linux:
// there is no such monitor, and per-process byte counts would need privileges the application lacks.
#pragma once

#include "Platform/NetworkCounters.h"

#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace orvane::vitals {

struct InterfaceCounters {
    quint32 bytesIn = 0;
    quint32 bytesOut = 0;

    bool operator==(const InterfaceCounters &) const = default;

    // Every counted interface by name; empty when none can be read.
    static QMap<QString, InterfaceCounters> readAll(const platform::NetworkCountersReader &reader);

    // (bytes in per second, bytes out per second) from the older map to the newer one.
    static std::pair<double, double> rates(const QMap<QString, InterfaceCounters> &older,
                                           const QMap<QString, InterfaceCounters> &newer, double seconds);
};

} // namespace orvane::vitals
