// The permissions of this computer: the accessibility support read and turned on through a stand-in
// accessibility bus on a private session bus, and each permission's status from it.
#include "Platform/Permissions.h"

#include "tests/Support/PrivateBus.h"

#include <QDBusError>
#include <QDBusVariant>
#include <QMutex>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

// org.a11y.Bus's status object: `IsEnabled` as the test sets it (absent: the property is refused), or a
// value of the wrong type; Set may be refused.
class StandInAccessibilityStatus final : public QDBusVirtualObject {
public:
    // An invalid QVariant stands for a property that cannot be read; refusesSet works
    // independently of it.
    StandInAccessibilityStatus(QVariant enabled, bool refusesSet)
        : m_enabled(std::move(enabled))
        , m_refusesSet(refusesSet)
    {
    }

    QString introspect(const QString &) const override { return {}; }

    // Answers the Get and Set calls of the standard D-Bus properties interface. Returning true
    // tells Qt the message has been dealt with, here after a reply or an error was sent; false
    // leaves it unhandled.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        QDBusConnection bus = connection;
        const QList<QVariant> arguments = message.arguments();
        // Both calls begin with the interface name and then the property name. value() yields an
        // invalid QVariant for a missing argument, so a short message compares unequal instead of
        // reading past the list.
        const bool isStatus = arguments.value(0).toString() == QLatin1String("org.a11y.Status")
            && arguments.value(1).toString() == QLatin1String("IsEnabled");
        // Guards m_enabled, which Get reads and Set replaces; the lock is released on each return
        // path.
        const QMutexLocker lock(&m_mutex);
        if (message.member() == QLatin1String("Get")) {
            // Get returns its value wrapped in a D-Bus variant, hence QDBusVariant. Asking for
            // some other property gets the same error as an absent value.
            bus.send(isStatus && m_enabled.isValid()
                         ? message.createReply(QVariant::fromValue(QDBusVariant(m_enabled)))
                         : message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("none")));
            return true;
        }
        if (message.member() == QLatin1String("Set") && isStatus) {
            // The refusal comes before the assignment, so a later Get still reports the old value.
            if (m_refusesSet) {
                bus.send(message.createErrorReply(QDBusError::AccessDenied, QStringLiteral("no")));
                return true;
            }
            // The third argument is the new value inside a variant. Keeping it lets the status
            // read after enable() see the change.
            m_enabled = arguments.value(2).value<QDBusVariant>().variant();
            bus.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    QMutex m_mutex;
    QVariant m_enabled;
    bool m_refusesSet;
};

TEST(PermissionsTest, AccessibilityFollowsTheAccessibilityBusAndTheRestAreAllowed)
{
    struct Case {
        const char *what;
        QVariant enabled; // invalid: the property is refused
        bool refusesSet;
        // No value means nothing usable could be read, which differs from a clear false; the
        // status is notAllowed for both.
        std::optional<bool> read;
        PermissionStatus status;
        bool enables;
        PermissionStatus statusAfter;
    };
    const Case cases[] = {
        { "on", true, false, true, PermissionStatus::allowed, true, PermissionStatus::allowed },
        { "off, then turned on", false, false, false, PermissionStatus::notAllowed, true,
          PermissionStatus::allowed },
        { "off, and the bus refuses the change", false, true, false, PermissionStatus::notAllowed, false,
          PermissionStatus::notAllowed },
        { "the property is refused", QVariant(), true, std::nullopt, PermissionStatus::notAllowed, false,
          PermissionStatus::notAllowed },
        { "a value that is no truth value", QStringLiteral("yes"), true, std::nullopt,
          PermissionStatus::notAllowed, false, PermissionStatus::notAllowed },
    };
    // Each row gets its own bus and service, so a value set in one row cannot reach the next.
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        testing::PrivateBus bus;
        // The skip returns from the whole test, so the remaining rows and the unreachable bus
        // below are not tried either.
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        testing::BusService service(bus.address, QStringLiteral("org.a11y.Bus"),
                                    { { QStringLiteral("/org/a11y/bus"),
                                        new StandInAccessibilityStatus(each.enabled, each.refusesSet) } });
        // Without this, a service that failed to register could pass for a refused property.
        ASSERT_TRUE(service.registered);
        AccessibilityBus accessibility(5000, bus.address);
        SystemPermissions permissions(accessibility);
        EXPECT_EQ(accessibility.isEnabled(), each.read);
        EXPECT_EQ(permissions.status(Permission::accessibility), each.status);
        // These two are allowed in each row, whatever the accessibility bus answers.
        EXPECT_EQ(permissions.status(Permission::filesAndFolders), PermissionStatus::allowed);
        EXPECT_EQ(permissions.status(Permission::fullDiskAccess), PermissionStatus::allowed);
        // The order matters: status is read before and after enable() on the same object. In the
        // second row it goes from notAllowed to allowed, so the first answer must not be
        // remembered. Where accessibility is already on, enable() still reports true.
        EXPECT_EQ(accessibility.enable(), each.enables);
        EXPECT_EQ(permissions.status(Permission::accessibility), each.statusAfter);
    }

    // No accessibility bus at all: not allowed, and nothing to turn on.
    AccessibilityBus unreachable(5000, QStringLiteral("unix:path=/nonexistent/bus"));
    EXPECT_EQ(unreachable.isEnabled(), std::nullopt);
    EXPECT_FALSE(unreachable.enable());
    EXPECT_EQ(SystemPermissions(unreachable).status(Permission::accessibility), PermissionStatus::notAllowed);
}

// Names match exactly, including case, so "Accessibility" and an empty text give no permission.
TEST(PermissionsTest, RawValuesAreTheCaseNames)
{
    const std::pair<const char *, std::optional<Permission>> cases[] = {
        { "filesAndFolders", Permission::filesAndFolders },
        { "fullDiskAccess", Permission::fullDiskAccess },
        { "accessibility", Permission::accessibility },
        { "Accessibility", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &[text, permission] : cases) {
        EXPECT_EQ(permissionFromString(QString::fromUtf8(text)), permission) << text;
        // Only a recognised name can be turned back into text, which proves the round trip.
        if (permission) {
            EXPECT_EQ(toString(*permission), QString::fromUtf8(text));
        }
    }
}

} // namespace
} // namespace orvane::platform
