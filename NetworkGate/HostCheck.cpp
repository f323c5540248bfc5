#include "NetworkGate/HostCheck.h"

#include <QStringList>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace orvane::gate {

namespace {

struct Block {
    std::uint32_t address;
    int prefix;
};

constexpr std::uint32_t quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    return (a << 24) | (b << 16) | (c << 8) | d;
}

// Every IPv4 block that is not a public site's address.
constexpr Block nonPublicIPv4[] = {
    { quad(0, 0, 0, 0), 8 }, // this network
    { quad(10, 0, 0, 0), 8 }, // private
    { quad(100, 64, 0, 0), 10 }, // shared address space (carrier-grade NAT)
    { quad(127, 0, 0, 0), 8 }, // loopback
    { quad(169, 254, 0, 0), 16 }, // link-local
    { quad(172, 16, 0, 0), 12 }, // private
    { quad(192, 0, 0, 0), 24 }, // protocol assignments
    { quad(192, 0, 2, 0), 24 }, // documentation
    { quad(192, 88, 99, 0), 24 }, // the retired 6to4 relay anycast block
    { quad(192, 168, 0, 0), 16 }, // private
    { quad(198, 18, 0, 0), 15 }, // benchmarking
    { quad(198, 51, 100, 0), 24 }, // documentation
    { quad(203, 0, 113, 0), 24 }, // documentation
    { quad(224, 0, 0, 0), 3 }, // multicast, reserved and broadcast
};

std::uint32_t embeddedIPv4(const IPv6Bytes &b, int from)
{
    return (std::uint32_t(b[from]) << 24) | (std::uint32_t(b[from + 1]) << 16)
        | (std::uint32_t(b[from + 2]) << 8) | std::uint32_t(b[from + 3]);
}

bool allZero(const IPv6Bytes &b, int from, int to)
{
    for (int i = from; i < to; ++i) {
        if (b[i] != 0)
            return false;
    }
    return true;
}

bool startsWith(const IPv6Bytes &b, std::initializer_list<std::uint8_t> prefix)
{
    int i = 0;
    for (const std::uint8_t byte : prefix) {
        if (b[i++] != byte)
            return false;
    }
    return true;
}

// Endings of names that only mean something on this machine or the local network, in the order
// they are tested.
constexpr const char16_t *localEndings[] = {
    u".localhost", u".local", u".localdomain", u".internal", u".intranet",
    u".lan",       u".home",  u".home.arpa",   u".corp",
};

} // namespace

std::optional<std::uint32_t> parseIPv4(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed = (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || u == u'x' || u == u'.';
        if (!allowed)
            return std::nullopt;
    }
    in_addr address {};
    if (inet_aton(text.toLatin1().constData(), &address) == 0)
        return std::nullopt;
    return ntohl(address.s_addr);
}

std::optional<IPv6Bytes> parseIPv6(const QString &text)
{
    const QStringList pieces = text.split(u'%', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    in6_addr address {};
    if (inet_pton(AF_INET6, pieces.first().toLatin1().constData(), &address) != 1)
        return std::nullopt;
    IPv6Bytes bytes {};
    std::memcpy(bytes.data(), &address, bytes.size());
    return bytes;
}

bool isPublicIPv4(std::uint32_t address)
{
    for (const Block &block : nonPublicIPv4) {
        const std::uint32_t mask = block.prefix == 0 ? 0 : ~std::uint32_t(0) << (32 - block.prefix);
        if ((address & mask) == block.address)
            return false;
    }
    return true;
}

bool isPublicIPv6(const IPv6Bytes &b)
{
    if (allZero(b, 0, 10)) {
        if (b[10] == 0 && b[11] == 0) {
            // :: and ::1, else an IPv4-compatible address
            if (b[12] == 0 && b[13] == 0 && b[14] == 0)
                return false;
            return isPublicIPv4(embeddedIPv4(b, 12));
        }
        if (b[10] == 0xFF && b[11] == 0xFF)
            return isPublicIPv4(embeddedIPv4(b, 12)); // IPv4-mapped
    }
    // 64:ff9b::/96, the well-known IPv4/IPv6 translation prefix
    if (startsWith(b, { 0x00, 0x64, 0xFF, 0x9B }) && allZero(b, 4, 12))
        return isPublicIPv4(embeddedIPv4(b, 12));
    // 64:ff9b:1::/48, translation prefixes for local use: they lead into a private network
    if (startsWith(b, { 0x00, 0x64, 0xFF, 0x9B, 0x00, 0x01 }))
        return false;
    // 100::/64, the discard-only block
    if (startsWith(b, { 0x01, 0x00 }) && allZero(b, 2, 8))
        return false;
    // 2002::/16, 6to4: the IPv4 address of the far end follows
    if (startsWith(b, { 0x20, 0x02 }))
        return isPublicIPv4(embeddedIPv4(b, 2));
    // 2001::/32, Teredo: the far end's IPv4 address is hidden in it, so it cannot be judged
    if (startsWith(b, { 0x20, 0x01, 0x00, 0x00 }))
        return false;
    if (startsWith(b, { 0x20, 0x01, 0x0D, 0xB8 }))
        return false; // documentation
    if ((b[0] & 0xFE) == 0xFC)
        return false; // unique local, fc00::/7
    if (b[0] == 0xFF)
        return false; // multicast
    if (b[0] == 0xFE && (b[1] & 0x80) != 0)
        return false; // fe80::/9: link-local and the old site-local range
    return true;
}

std::optional<EgressRefusal> checkHost(const QString &host)
{
    QString name = host.toLower();
    while (name.endsWith(u'.'))
        name.chop(1);
    if (name.isEmpty())
        return EgressRefusal::noHost();

    if (name.contains(u':')) {
        const std::optional<IPv6Bytes> address = parseIPv6(name);
        if (!address)
            return EgressRefusal::noHost();
        if (!isPublicIPv6(*address))
            return EgressRefusal::privateAddress(name);
        return std::nullopt;
    }
    if (const std::optional<std::uint32_t> address = parseIPv4(name)) {
        if (!isPublicIPv4(*address))
            return EgressRefusal::privateAddress(name);
        return std::nullopt;
    }

    if (name == u"localhost" || !name.contains(u'.'))
        return EgressRefusal::localName(name);
    for (const char16_t *ending : localEndings) {
        if (name.endsWith(QStringView(ending)))
            return EgressRefusal::localName(name);
    }
    // A name passes here; every address it resolves to is checked by the transport before connecting.
    return std::nullopt;
}

std::optional<IpAddress> IpAddress::fromSockaddr(const sockaddr *address)
{
    if (address == nullptr)
        return std::nullopt;
    if (address->sa_family == AF_INET) {
        sockaddr_in v4 {};
        std::memcpy(&v4, address, sizeof v4);
        return IpAddress::v4(ntohl(v4.sin_addr.s_addr));
    }
    if (address->sa_family == AF_INET6) {
        sockaddr_in6 v6 {};
        std::memcpy(&v6, address, sizeof v6);
        IPv6Bytes bytes {};
        std::memcpy(bytes.data(), &v6.sin6_addr, bytes.size());
        return IpAddress::v6(bytes);
    }
    return std::nullopt;
}

IpAddress IpAddress::v4(std::uint32_t hostOrder)
{
    IpAddress address;
    address.bytes[0] = std::uint8_t(hostOrder >> 24);
    address.bytes[1] = std::uint8_t(hostOrder >> 16);
    address.bytes[2] = std::uint8_t(hostOrder >> 8);
    address.bytes[3] = std::uint8_t(hostOrder);
    return address;
}

IpAddress IpAddress::v6(const IPv6Bytes &bytes)
{
    IpAddress address;
    address.isV6 = true;
    address.bytes = bytes;
    return address;
}

bool IpAddress::isPublic() const
{
    return isV6 ? isPublicIPv6(bytes) : isPublicIPv4(embeddedIPv4(bytes, 0));
}

QString IpAddress::text() const
{
    char buffer[INET6_ADDRSTRLEN] = {};
    if (inet_ntop(isV6 ? AF_INET6 : AF_INET, bytes.data(), buffer, sizeof buffer) == nullptr)
        return QString();
    return QString::fromLatin1(buffer);
}

} // namespace orvane::gate
