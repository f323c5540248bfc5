// Which hosts the gate may reach at all: names that stay on this machine or the local network, and
// addresses that are not public, are refused. The same address tests decide, for every address a name
// resolves to, whether the transport may open a connection to it.
#pragma once

#include "NetworkGate/EgressRefusal.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

struct sockaddr;

namespace orvane::gate {

using IPv6Bytes = std::array<std::uint8_t, 16>;

// An IPv4 address text in any form inet_aton reads (dotted quads, shorter dotted forms, one number;
// each part decimal, octal with a leading 0 or hexadecimal with 0x), as a number in host order.
std::optional<std::uint32_t> parseIPv4(const QString &text);
// An IPv6 address text without brackets; an interface zone after "%" is dropped.
std::optional<IPv6Bytes> parseIPv6(const QString &text);

bool isPublicIPv4(std::uint32_t address);
bool isPublicIPv6(const IPv6Bytes &address);

// The host of an address, without percent-encoding: nothing when the gate may send to it.
std::optional<EgressRefusal> checkHost(const QString &host);

// One resolved address, as the transport meets it before connecting.
struct IpAddress {
    bool isV6 = false;
    IPv6Bytes bytes {}; // IPv4 in the first four bytes, network order

    static std::optional<IpAddress> fromSockaddr(const sockaddr *address);
    static IpAddress v4(std::uint32_t hostOrder);
    static IpAddress v6(const IPv6Bytes &bytes);

    bool isPublic() const;
    QString text() const; // "10.0.0.5", "fd00::1"

    bool operator==(const IpAddress &) const = default;
};

} // namespace orvane::gate
