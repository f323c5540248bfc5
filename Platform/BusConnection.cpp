#include "Platform/BusConnection.h"

#include <QUuid>

namespace orvane::platform {

namespace {

QDBusConnection busConnectionOpen(QDBusConnection::BusType type, const std::optional<QString> &address)
{
    if (!address)
        return type == QDBusConnection::SystemBus ? QDBusConnection::systemBus()
                                                  : QDBusConnection::sessionBus();
    // Each private connection has a name of its own, so that closing it closes nobody else's.
    return QDBusConnection::connectToBus(*address,
                                         QStringLiteral("orvane-bus-") + QUuid::createUuid().toString());
}

} // namespace

BusConnection::BusConnection(QDBusConnection::BusType type, const std::optional<QString> &address)
    : m_bus(busConnectionOpen(type, address))
    , m_private(address.has_value())
{
}

BusConnection::~BusConnection()
{
    if (m_private)
        QDBusConnection::disconnectFromBus(m_bus.name());
}

} // namespace orvane::platform
