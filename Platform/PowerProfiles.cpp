#include "Platform/PowerProfiles.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <optional>

namespace orvane::platform {

namespace {

std::optional<QString> powerProfilesActive(const QString &service, const QString &path, int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << service << QStringLiteral("ActiveProfile");
    const QDBusMessage reply = bus.call(get, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toString();
}

} // namespace

bool isPowerSaver(const QString &activeProfile)
{
    return activeProfile == u"power-saver";
}

PowerProfilesLowPower::PowerProfilesLowPower(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

bool PowerProfilesLowPower::isOn() const
{
    std::optional<QString> profile
        = powerProfilesActive(QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
                              QStringLiteral("/org/freedesktop/UPower/PowerProfiles"), m_timeoutMs);
    if (!profile)
        profile = powerProfilesActive(QStringLiteral("net.hadess.PowerProfiles"),
                                      QStringLiteral("/net/hadess/PowerProfiles"), m_timeoutMs);
    return profile && isPowerSaver(*profile);
}

} // namespace orvane::platform
