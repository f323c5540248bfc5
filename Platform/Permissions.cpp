/*
 * Turns permissions into names and back, and reads or switches on the desktop's accessibility
 * support through blocking D-Bus property calls. Each call builds its own BusConnection from the
 * stored address, so AccessibilityBus keeps nothing between calls but that address and the time
 * limit. SystemPermissions holds a reference to an AccessibilitySupport, which must outlive it,
 * and folds its three answers (on, off, none) into two statuses.
 */
#include "Platform/Permissions.h"

#include "Platform/BusConnection.h"

#include <QDBusMessage>
#include <QDBusVariant>

namespace orvane::platform {

namespace {

const QString accessibilityService = QStringLiteral("org.a11y.Bus");
const QString accessibilityPath = QStringLiteral("/org/a11y/bus");
const QString accessibilityStatus = QStringLiteral("org.a11y.Status");
const QString permissionsProperties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

QString toString(Permission permission)
{
    switch (permission) {
    case Permission::filesAndFolders:
        return QStringLiteral("filesAndFolders");
    case Permission::fullDiskAccess:
        return QStringLiteral("fullDiskAccess");
    case Permission::accessibility:
        break;
    }
    return QStringLiteral("accessibility");
}

std::optional<Permission> permissionFromString(const QString &text)
{
    // Searching through toString keeps both directions in step. The match is exact, so
    // "FullDiskAccess" finds nothing.
    for (Permission permission : allPermissions)
        if (toString(permission) == text)
            return permission;
    return std::nullopt;
}

AccessibilityBus::AccessibilityBus(int timeoutMs, std::optional<QString> busAddress)
    : m_timeoutMs(timeoutMs)
    , m_busAddress(std::move(busAddress))
{
}

std::optional<bool> AccessibilityBus::isEnabled()
{
    const BusConnection connection(QDBusConnection::SessionBus, m_busAddress);
    if (!connection.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(accessibilityService, accessibilityPath,
                                                       permissionsProperties, QStringLiteral("Get"));
    call << accessibilityStatus << QStringLiteral("IsEnabled");
    const QDBusMessage reply = connection.bus().call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariant value = reply.arguments().constFirst();
    // Get wraps the property in a D-Bus variant; the loop peels every layer, so a bool wrapped
    // twice is still read.
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // Checked before toBool, which would turn a text such as "off" into true.
    if (value.userType() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

bool AccessibilityBus::enable()
{
    const BusConnection connection(QDBusConnection::SessionBus, m_busAddress);
    if (!connection.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(accessibilityService, accessibilityPath,
                                                       permissionsProperties, QStringLiteral("Set"));
    // Set expects its value as a variant: a bare bool would change the call's signature.
    call << accessibilityStatus << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(true));
    // An error reply or a timeout gives false; the property is not read back.
    return connection.bus().call(call, QDBus::Block, m_timeoutMs).type() == QDBusMessage::ReplyMessage;
}

SystemPermissions::SystemPermissions(AccessibilitySupport &accessibility)
    : m_accessibility(accessibility)
{
}

PermissionStatus SystemPermissions::status(Permission permission)
{
    // Answered without touching the bus, so only accessibility can block.
    if (permission != Permission::accessibility)
        return PermissionStatus::allowed;
    return m_accessibility.isEnabled().value_or(false) ? PermissionStatus::allowed
                                                       : PermissionStatus::notAllowed;
}

} // namespace orvane::platform
