/*
 * Decides whether the machine is offline from two sources, asked in order. A blocking D-Bus
 * property read comes first, and its failures collapse into an empty optional, which sends
 * isOffline on to the routing tables. Those are read afresh on each such call and passed as plain
 * text to the parsers, so hasDefaultRoute can run on any text without touching the system.
 */
#include "Platform/Connectivity.h"

#include "Platform/BusConnection.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QVariant>

#include <optional>

namespace orvane::platform {

namespace {

constexpr unsigned routeUp = 0x0001; // RTF_UP
constexpr unsigned routeReject = 0x0200; // RTF_REJECT

// /proc/net/route: "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", numbers in hex.
bool hasIPv4Default(const QByteArray &table)
{
    const QList<QByteArray> lines = table.split('\n');
    // Starts at 1 because row 0 holds the column titles.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        if (fields.size() < 8)
            continue;
        bool flagsRead = false;
        const unsigned flags = fields.at(3).toUInt(&flagsRead, 16);
        if (!flagsRead || fields.at(0) == "lo")
            continue;
        if (fields.at(1) == "00000000" && fields.at(7) == "00000000" && (flags & routeUp) != 0
            && (flags & routeReject) == 0)
            return true;
    }
    return false;
}

// /proc/net/ipv6_route: "destination prefix source prefix next-hop metric refcnt use flags iface".
bool hasIPv6Default(const QByteArray &table)
{
    // This table has no title row, so parsing begins with the first line; the empty piece after
    // the last newline fails the field count.
    for (const QByteArray &line : table.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 10)
            continue;
        bool flagsRead = false;
        const unsigned flags = fields.at(8).toUInt(&flagsRead, 16);
        if (!flagsRead || fields.at(9) == "lo")
            continue;
        if (fields.at(0) == QByteArray(32, '0') && fields.at(1) == "00" && (flags & routeUp) != 0
            && (flags & routeReject) == 0)
            return true;
    }
    return false;
}

QByteArray readTable(const QString &path)
{
    QFile file(path);
    // An unreadable table counts as one without routes, so if neither can be opened, isOffline
    // answers true.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

std::optional<NetworkManagerConnectivity> askNetworkManager(const std::optional<QString> &busAddress)
{
    const BusConnection connection(QDBusConnection::SystemBus, busAddress);
    const QDBusConnection &bus = connection.bus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("org.freedesktop.NetworkManager") << QStringLiteral("Connectivity");
    // Holds the calling thread for up to 2000 ms; a timeout gives an invalid reply, handled like
    // an absent service.
    const QDBusReply<QDBusVariant> reply = bus.call(call, QDBus::Block, 2000);
    if (!reply.isValid())
        return std::nullopt; // NetworkManager does not run here
    bool read = false;
    const uint state = reply.value().variant().toUInt(&read);
    // Keeps the cast below within the enum's named values, 0 to 4.
    if (!read || state > 4)
        return std::nullopt;
    return NetworkManagerConnectivity(state);
}

} // namespace

LinuxConnectivity::LinuxConnectivity(std::optional<QString> busAddress, QString routeFolder)
    : m_busAddress(std::move(busAddress))
    , m_routeFolder(std::move(routeFolder))
{
}

bool LinuxConnectivity::isOffline() const
{
    const std::optional<NetworkManagerConnectivity> state = askNetworkManager(m_busAddress);
    // An unknown state falls through to the routes. Portal and limited return false here, as only
    // none means offline.
    if (state && *state != NetworkManagerConnectivity::unknown)
        return *state == NetworkManagerConnectivity::none;
    return !hasDefaultRoute(readTable(m_routeFolder + QStringLiteral("/route")),
                            readTable(m_routeFolder + QStringLiteral("/ipv6_route")));
}

Connectivity &Connectivity::system()
{
    static LinuxConnectivity connectivity;
    return connectivity;
}

bool hasDefaultRoute(const QByteArray &ipv4Routes, const QByteArray &ipv6Routes)
{
    return hasIPv4Default(ipv4Routes) || hasIPv6Default(ipv6Routes);
}

} // namespace orvane::platform
