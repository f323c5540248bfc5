/*
 * Reads and sets NetworkManager's radio switch with blocking D-Bus calls. Both operations open the
 * bus and first look for a Wi-Fi device, since the switch property alone does not tell whether
 * there is any hardware behind it. Reading folds every obstacle into "no answer", while switching
 * keeps them apart as Change values.
 */
#include "Platform/WifiSwitch.h"

#include "Platform/BusConnection.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace orvane::platform {

namespace {

// Serves both as the bus name and as the interface of the manager object, where WirelessEnabled
// and GetDevices live.
const QString networkManagerService = QStringLiteral("org.freedesktop.NetworkManager");
const QString networkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
// The general D-Bus properties interface, used for Get and Set on the manager and for Get on its
// devices.
const QString wifiProperties = QStringLiteral("org.freedesktop.DBus.Properties");
constexpr uint wifiDeviceType = 2; // NM_DEVICE_TYPE_WIFI

// Get wraps its result in a D-Bus variant, which may itself hold another; the loop peels until a
// plain value is left. An invalid value passes through unchanged.
QVariant unwrapped(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// A property of a NetworkManager object; invalid when it cannot be read.
QVariant managerProperty(const QDBusConnection &bus, const QString &path, const QString &interface,
                         const QString &name, int timeoutMs)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(networkManagerService, path, wifiProperties, QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return unwrapped(reply.arguments().constFirst());
}

// `unknown` means that the device list could not be fetched, which `turn` reports differently from
// a list without Wi-Fi.
enum class Devices { none, wifi, unknown };

// Makes one call for the list and one per device until a Wi-Fi device turns up, each with its own
// time limit. With two devices and 5000 ms, this can take up to 15 s in the worst case.
Devices wifiDevices(const QDBusConnection &bus, int timeoutMs)
{
    const QDBusMessage reply
        = bus.call(QDBusMessage::createMethodCall(networkManagerService, networkManagerPath,
                                                  networkManagerService, QStringLiteral("GetDevices")),
                   QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return Devices::unknown;
    // QtDBus hands over an array of object paths still packed, so it has to be streamed out into a
    // typed list.
    const auto list = reply.arguments().constFirst().value<QDBusArgument>();
    QList<QDBusObjectPath> paths;
    list >> paths;
    for (const QDBusObjectPath &path : paths) {
        const QVariant type
            = managerProperty(bus, path.path(), QStringLiteral("org.freedesktop.NetworkManager.Device"),
                              QStringLiteral("DeviceType"), timeoutMs);
        // A device whose type cannot be read is passed over rather than ending the search.
        if (type.isValid() && type.toUInt() == wifiDeviceType)
            return Devices::wifi;
    }
    return Devices::none;
}

} // namespace

NetworkManagerWifi::NetworkManagerWifi(int timeoutMs, std::optional<QString> busAddress)
    : m_timeoutMs(timeoutMs)
    , m_busAddress(std::move(busAddress))
{
}

std::optional<bool> NetworkManagerWifi::isOn()
{
    const BusConnection connection(QDBusConnection::SystemBus, m_busAddress);
    const QDBusConnection &bus = connection.bus();
    if (!bus.isConnected() || wifiDevices(bus, m_timeoutMs) != Devices::wifi)
        return std::nullopt;
    const QVariant on = managerProperty(bus, networkManagerPath, networkManagerService,
                                        QStringLiteral("WirelessEnabled"), m_timeoutMs);
    // An invalid QVariant converts to false, so without this test a failed read would be reported
    // as "off".
    if (!on.isValid())
        return std::nullopt;
    return on.toBool();
}

WifiSwitch::Change NetworkManagerWifi::turn(bool on)
{
    const BusConnection connection(QDBusConnection::SystemBus, m_busAddress);
    const QDBusConnection &bus = connection.bus();
    if (!bus.isConnected())
        return Change::noManager;
    const Devices devices = wifiDevices(bus, m_timeoutMs);
    if (devices == Devices::unknown)
        return Change::noManager;
    if (devices == Devices::none)
        return Change::noDevice;
    QDBusMessage call = QDBusMessage::createMethodCall(networkManagerService, networkManagerPath,
                                                       wifiProperties, QStringLiteral("Set"));
    // Set expects a variant as its third argument; the QDBusVariant wrapper makes the value travel
    // as one instead of as a bare boolean.
    call << networkManagerService << QStringLiteral("WirelessEnabled")
         << QVariant::fromValue(QDBusVariant(on));
    // polkit may ask the user through an agent, so the caller allows for that.
    call.setInteractiveAuthorizationAllowed(true);
    const QDBusMessage reply = bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return Change::done;
    const QString error = reply.errorName();
    // Matching by ending accepts the same refusal from different name spaces, such as
    // "org.freedesktop.DBus.Error.AccessDenied" from the bus itself. Other errors, a time-out
    // among them, end as `failed`.
    if (error.endsWith(QLatin1String(".PermissionDenied")) || error.endsWith(QLatin1String(".AccessDenied"))
        || error == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"))
        return Change::notAuthorized;
    return Change::failed;
}

} // namespace orvane::platform
