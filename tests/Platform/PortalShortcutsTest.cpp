// Shortcuts held by a stand-in GlobalShortcuts portal on a private session bus: sessions made and bound
// as the portal asks, refusals and silence answered as no, activations taken only from the portal and
// only for our own sessions, and sessions closed when a shortcut is let go of.
#include "Platform/PortalShortcuts.h"

#include "tests/Support/PrivateBus.h"
#include "tests/Support/StandInPortal.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMutex>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

using testing::standInActivation;
using testing::StandInPortal;
using testing::standInPortalPath;

class PortalShortcutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        portal = new StandInPortal;
        service = std::make_unique<testing::BusService>(
            bus.address, QStringLiteral("org.freedesktop.portal.Desktop"),
            QList<std::pair<QString, QObject *>> { { standInPortalPath, portal } });
        ASSERT_TRUE(service->registered);
    }

    // The unique name of the connection a bound session was made for.
    static QString clientOf(const QString &session)
    {
        QString client = session.section(QLatin1Char('/'), -2, -2);
        return QLatin1Char(':') + client.replace(QLatin1Char('_'), QLatin1Char('.'));
    }

    testing::PrivateBus bus;
    StandInPortal *portal = nullptr;
    std::unique_ptr<testing::BusService> service;
};

const PortalShortcuts::Shortcut panelShortcut { QStringLiteral("panel"),
                                                QStringLiteral("Open the menu bar panel"),
                                                QStringLiteral("CTRL+ALT+space") };

TEST_F(PortalShortcutsTest, BindsInASessionOfItsOwnAndRunsTheActionOnlyForThePortalsOwnSignal)
{
    std::unique_ptr<PortalShortcuts> shortcuts = PortalShortcuts::open(bus.address);
    ASSERT_NE(shortcuts, nullptr);
    int runs = 0;
    ASSERT_TRUE(shortcuts->bind(7, panelShortcut, [&runs] { ++runs; }));
    const QList<StandInPortal::Bound> bound = portal->bound();
    ASSERT_EQ(bound.size(), 1);
    EXPECT_EQ(bound[0].name, QStringLiteral("panel"));
    EXPECT_EQ(bound[0].description, QStringLiteral("Open the menu bar panel"));
    EXPECT_EQ(bound[0].trigger, QStringLiteral("CTRL+ALT+space"));
    const QString session = bound[0].session;
    const QString client = clientOf(session);

    // Another client of the bus claims to be the portal, then the portal speaks of a session it did not
    // make for us and of a shortcut we did not bind: none of these runs the action. The intruder's
    // round trip to the bus makes sure its signal is delivered before the portal's.
    {
        const QString name = QStringLiteral("intruder");
        QDBusConnection intruder = QDBusConnection::connectToBus(bus.address, name);
        ASSERT_TRUE(intruder.send(standInActivation(client, session, QStringLiteral("panel"))));
        ASSERT_TRUE(
            intruder.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.DBus")).value());
        QDBusConnection::disconnectFromBus(name);
    }
    QDBusConnection portalBus = service->connection();
    portalBus.send(standInActivation(client, standInPortalPath + QStringLiteral("/session/other/x"),
                                     QStringLiteral("panel")));
    portalBus.send(standInActivation(client, session, QStringLiteral("search")));
    portalBus.send(standInActivation(client, session, QStringLiteral("panel")));
    ASSERT_TRUE(testing::waitOnBus([&runs] { return runs > 0; }));
    EXPECT_EQ(runs, 1);

    // Binding the key again lets go of the first session; releasing it closes the second.
    ASSERT_TRUE(shortcuts->bind(7, panelShortcut, [&runs] { runs += 10; }));
    ASSERT_EQ(portal->bound().size(), 2);
    const QString second = portal->bound().at(1).session;
    EXPECT_NE(second, session);
    ASSERT_TRUE(testing::waitOnBus([&] { return portal->closed() == QStringList { session }; }));
    portalBus.send(standInActivation(client, session, QStringLiteral("panel")));
    portalBus.send(standInActivation(client, second, QStringLiteral("panel")));
    ASSERT_TRUE(testing::waitOnBus([&runs] { return runs > 1; }));
    EXPECT_EQ(runs, 11) << "the closed session's activation is not ours any more";
    shortcuts->release(7);
    EXPECT_TRUE(testing::waitOnBus([&] { return portal->closed() == QStringList({ session, second }); }));
}

TEST_F(PortalShortcutsTest, ARefusedOrUnansweredRequestBindsNothing)
{
    struct Case {
        const char *what;
        std::optional<uint> createAnswer, bindAnswer;
        bool listsBound;
        bool sessionMade;
    };
    const Case cases[] = {
        { "the user cancels the session", 1u, 0u, true, false },
        { "the user cancels the binding", 0u, 1u, true, true },
        { "the binding lists another set", 0u, 0u, false, true },
        { "the portal never answers the binding", 0u, std::nullopt, true, true },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        portal->createAnswer = each.createAnswer;
        portal->bindAnswer = each.bindAnswer;
        portal->listsBound = each.listsBound;
        std::unique_ptr<PortalShortcuts> shortcuts = PortalShortcuts::open(bus.address, 300);
        ASSERT_NE(shortcuts, nullptr);
        const qsizetype closedBefore = portal->closed().size();
        EXPECT_FALSE(shortcuts->bind(1, panelShortcut, [] { ADD_FAILURE() << "nothing is bound"; }));
        if (each.sessionMade) {
            // The half-made session is closed, and an unanswered request is taken back too.
            const qsizetype closes = each.bindAnswer ? 1 : 2;
            ASSERT_TRUE(testing::waitOnBus([&] { return portal->closed().size() == closedBefore + closes; }));
            EXPECT_TRUE(portal->closed().constLast().contains(QLatin1String("/session/")));
        }
    }
}

TEST(PortalShortcutsBusTest, NoPortalOnTheBusMeansNoShortcuts)
{
    testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    EXPECT_EQ(PortalShortcuts::open(bus.address, 300), nullptr);
    EXPECT_EQ(PortalShortcuts::open(QStringLiteral("unix:path=/nonexistent/bus"), 300), nullptr);
}

} // namespace
} // namespace orvane::platform
