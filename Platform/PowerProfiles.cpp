/*
 * Tells whether the power-saver profile is active by reading one property over the system bus.
 * isOn opens a connection for the call and tries two service names in turn through the same helper
 * function. When neither answers, or the bus is not connected, the result is off.
 */
#include "Platform/PowerProfiles.h"

#include "Platform/BusConnection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <optional>

namespace orvane::platform {

namespace {

std::optional<QString> powerProfilesActive(const QDBusConnection &bus, const QString &service,
                                           const QString &path, int timeoutMs)
{
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    // The service name also serves as the interface name, so a caller can only pass a service
    // where the two are equal.
    get << service << QStringLiteral("ActiveProfile");
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

} // namespace

bool isPowerSaver(const QString &activeProfile)
{
    // An exact match: "balanced" or an empty text gives false.
    return activeProfile == u"power-saver";
}

PowerProfilesLowPower::PowerProfilesLowPower(int timeoutMs, std::optional<QString> busAddress)
    : m_timeoutMs(timeoutMs)
    , m_busAddress(std::move(busAddress))
{
}

bool PowerProfilesLowPower::isOn() const
{
    const BusConnection connection(QDBusConnection::SystemBus, m_busAddress);
    std::optional<QString> profile
        = powerProfilesActive(connection.bus(), QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
                              QStringLiteral("/org/freedesktop/UPower/PowerProfiles"), m_timeoutMs);
    // Asked only when the first gave no answer; a first answer of "balanced" settles it. Two
    // silent services can hold the caller for twice the time limit.
    if (!profile)
        profile = powerProfilesActive(connection.bus(), QStringLiteral("net.hadess.PowerProfiles"),
                                      QStringLiteral("/net/hadess/PowerProfiles"), m_timeoutMs);
    return profile && isPowerSaver(*profile);
}

} // namespace orvane::platform
