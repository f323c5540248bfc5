// NetworkManager's Wi-Fi switch against a stand-in NetworkManager on a private bus: the radio read and
// turned where a Wi-Fi device exists, and each refusal told apart.
#include "Platform/WifiSwitch.h"

#include "tests/Support/PrivateBus.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

const QString wifiTestManager = QStringLiteral("org.freedesktop.NetworkManager");
// The manager answers at this path, and its devices lie below it, the first at /Devices/0.
const QString wifiTestPath = QStringLiteral("/org/freedesktop/NetworkManager");

// NetworkManager with the devices the test gives (by NetworkManager's device type numbers) and its radio
// switch; a change may be refused with the error the test names.
class StandInNetworkManager final : public QDBusVirtualObject {
public:
    // A type's index in the list is also the number of its device in the object paths.
    StandInNetworkManager(QList<uint> deviceTypes, QString refusal)
        : m_deviceTypes(std::move(deviceTypes))
        , m_refusal(std::move(refusal))
    {
    }

    // The object describes no interfaces; calls are answered by handleMessage alone.
    QString introspect(const QString &) const override { return {}; }

    // Returning true means a reply was sent; on false Qt answers the caller with an error. The
    // interface of a call is not checked, only its member and, where it matters, its path and
    // property name.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        QDBusConnection bus = connection;
        const QString member = message.member();
        const QList<QVariant> arguments = message.arguments();
        if (member == QLatin1String("GetDevices") && message.path() == wifiTestPath) {
            QList<QDBusObjectPath> devices;
            for (qsizetype i = 0; i < m_deviceTypes.size(); ++i)
                devices.append(
                    QDBusObjectPath(wifiTestPath + QStringLiteral("/Devices/") + QString::number(i)));
            bus.send(message.createReply(QVariant::fromValue(devices)));
            return true;
        }
        // The arguments of Get are the interface and then the property name, hence index 1.
        if (member == QLatin1String("Get")) {
            const QString name = arguments.value(1).toString();
            QVariant value;
            if (message.path() == wifiTestPath && name == QLatin1String("WirelessEnabled")) {
                const QMutexLocker lock(&m_mutex);
                value = m_enabled;
            } else if (name == QLatin1String("DeviceType")) {
                // Turns the path back into the list index: with { ethernet, wifi }, /Devices/1
                // gives index 1 and so type 2.
                value = m_deviceTypes.value(message.path().section(QLatin1Char('/'), -1).toInt());
            }
            // A value left invalid means that no branch knew the property. A found one is wrapped
            // in QDBusVariant, since the reply to Get must carry a D-Bus variant.
            bus.send(value.isValid() ? message.createReply(QVariant::fromValue(QDBusVariant(value)))
                                     : message.createErrorReply(QDBusError::UnknownProperty,
                                                                QStringLiteral("no such property")));
            return true;
        }
        if (member == QLatin1String("Set")
            && arguments.value(1).toString() == QLatin1String("WirelessEnabled")) {
            const QMutexLocker lock(&m_mutex);
            // Noted before the refusal is sent, so the refused cases can check it too.
            m_askedInteractively = message.isInteractiveAuthorizationAllowed();
            if (!m_refusal.isEmpty()) {
                bus.send(message.createErrorReply(m_refusal, QStringLiteral("not allowed")));
                return true;
            }
            // The third argument of Set arrives as a D-Bus variant and is unwrapped before it is
            // read as a bool.
            m_enabled = arguments.value(2).value<QDBusVariant>().variant().toBool();
            bus.send(message.createReply());
            return true;
        }
        return false;
    }

    bool enabled() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_enabled;
    }
    bool askedInteractively() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_askedInteractively;
    }

private:
    const QList<uint> m_deviceTypes;
    const QString m_refusal;
    // Held for each use of the two flags below, which bus messages change and the test reads. The
    // lists above are const and need no lock.
    mutable QMutex m_mutex;
    // The radio starts on, so turn(false) asks for a real change and a refused one can be seen as
    // still true.
    bool m_enabled = true;
    bool m_askedInteractively = false;
};

TEST(WifiSwitchTest, TurnsTheRadioWhereAWifiDeviceExistsAndTellsEachRefusalApart)
{
    constexpr uint ethernet = 1;
    constexpr uint wifi = 2;
    using Change = WifiSwitch::Change;
    // on is what isOn() gives before the change, empty when there is no Wi-Fi device; enabledAfter
    // is the manager's own state once turn(false) has returned.
    struct Case {
        const char *what;
        QList<uint> devices;
        QString refusal;
        std::optional<bool> on;
        Change turned;
        bool enabledAfter;
    };
    const Case cases[] = {
        { "a Wi-Fi device beside a wired one", { ethernet, wifi }, {}, true, Change::done, false },
        { "only a wired device", { ethernet }, {}, std::nullopt, Change::noDevice, true },
        { "polkit refuses",
          { wifi },
          QStringLiteral("org.freedesktop.NetworkManager.PermissionDenied"),
          true,
          Change::notAuthorized,
          true },
        { "the bus refuses",
          { wifi },
          QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
          true,
          Change::notAuthorized,
          true },
        { "the change fails",
          { wifi },
          QStringLiteral("org.freedesktop.NetworkManager.Failed"),
          true,
          Change::failed,
          true },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        // A new bus for each case, so no state carries over. It is declared before the service and
        // the radio and therefore outlives both.
        testing::PrivateBus bus;
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        auto *manager = new StandInNetworkManager(each.devices, each.refusal);
        testing::BusService service(bus.address, wifiTestManager, { { wifiTestPath, manager } });
        ASSERT_TRUE(service.registered);
        NetworkManagerWifi radio(5000, bus.address);
        EXPECT_EQ(radio.isOn(), each.on);
        EXPECT_EQ(radio.turn(false), each.turned);
        EXPECT_EQ(manager->enabled(), each.enabledAfter);
        // Without a Wi-Fi device no change is expected to reach the manager, so there is no
        // request whose flag could be checked.
        if (each.turned != Change::noDevice) {
            EXPECT_TRUE(manager->askedInteractively()) << "polkit may ask the user";
        }
        if (each.turned == Change::done) {
            // Read back over the bus, so the switch must report the new state and not the one it
            // read before.
            EXPECT_EQ(radio.isOn(), false);
        }
    }

    // No NetworkManager on the bus, or no bus at all.
    testing::PrivateBus empty;
    // This bus runs but nobody owns NetworkManager's name; the next switch has an address where no
    // bus listens. Both must end in noManager, not in failed.
    NetworkManagerWifi none(5000, empty.address);
    EXPECT_EQ(none.isOn(), std::nullopt);
    EXPECT_EQ(none.turn(true), Change::noManager);
    NetworkManagerWifi unreachable(5000, QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_EQ(unreachable.turn(true), Change::noManager);
}

} // namespace
} // namespace orvane::platform
