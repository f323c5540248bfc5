// The bus layers against stand-in services on private buses: the power saver read from either name of
// power-profiles-daemon, the offline verdict from NetworkManager or the routing tables, the session's
// lock, sleep, screen saver and endings sent where they belong, and keep-awake holds whose lock lasts
// exactly as long as the hold.
#include "Platform/AwakeHolds.h"
#include "Platform/Connectivity.h"
#include "Platform/InhibitorLocks.h"
#include "Platform/PowerProfiles.h"
#include "Platform/SessionControl.h"
#include "tests/Support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace orvane::platform {
namespace {

// A property reader that gives `value` for the property `name` and refuses the rest.
testing::StandInObject::Answer busLayersProperty(const QString &name, const QVariant &value)
{
    // Both captures are copies because the bus calls this function long after busLayersProperty
    // has returned. A Properties.Get call carries the interface as argument 0 and the property as
    // argument 1, so only the second is compared. The interface is not checked.
    return [name, value](const QDBusMessage &call) {
        // value(1) gives an invalid QVariant when the call has too few arguments, which reads as
        // an empty string and so falls through to the error. The answer is wrapped in a
        // QDBusVariant because Get is declared to return a variant, not the bare value.
        if (call.member() == QLatin1String("Get") && call.arguments().value(1).toString() == name)
            return call.createReply(QVariant::fromValue(QDBusVariant(value)));
        // Anything but the one known property gets a D-Bus error, so a reader that asks for the
        // wrong name cannot pass by receiving an empty value.
        return call.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("no such property"));
    };
}

// Serves `service` on the bus at `address`, at the path its name spells, with the one property `name`;
// none when `service` is empty.
std::unique_ptr<testing::BusService> busLayersServeProperty(const QString &address, const QString &service,
                                                            const QString &name, const QVariant &value)
{
    // A null service stands for "no daemon". Callers must therefore test the pointer before they
    // look at `registered`.
    if (service.isEmpty())
        return nullptr;
    // The name org.freedesktop.UPower.PowerProfiles becomes the path
    // /org/freedesktop/UPower/PowerProfiles: a slash is put in front, then each dot turns into a
    // slash.
    QString path = QLatin1Char('/') + service;
    path.replace(QLatin1Char('.'), QLatin1Char('/'));
    return std::make_unique<testing::BusService>(
        address, service,
        QList<std::pair<QString, QObject *>> {
            { path, new testing::StandInObject(busLayersProperty(name, value)) } });
}

// The profile is served under one name at a time, so a case passes only if the reader finds that
// name by itself. A missing daemon must read as "not saving power", not as an error.
TEST(BusLayersTest, PowerSaverIsReadFromEitherNameOfPowerProfiles)
{
    struct Case {
        const char *what;
        QString service; // empty: no daemon
        QString profile;
        bool lowPower;
    };
    const Case cases[] = {
        { "the current name, saving power", QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
          QStringLiteral("power-saver"), true },
        { "the current name, balanced", QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
          QStringLiteral("balanced"), false },
        { "Debian 12's older name, saving power", QStringLiteral("net.hadess.PowerProfiles"),
          QStringLiteral("power-saver"), true },
        { "no daemon", {}, {}, false },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        // A new bus for each case keeps a name registered by one case from being seen by the next.
        // It is declared before the service, so the service is destroyed first, while its bus
        // still exists.
        testing::PrivateBus bus;
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        const auto service = busLayersServeProperty(bus.address, each.service,
                                                    QStringLiteral("ActiveProfile"), each.profile);
        // The null case has to pass here, since the last row runs no daemon. For the others, an
        // unregistered name would make the layer see an empty bus and the result would say nothing
        // about the profile.
        ASSERT_TRUE(!service || service->registered);
        EXPECT_EQ(PowerProfilesLowPower(5000, bus.address).isOn(), each.lowPower);
    }
}

// NetworkManager's answer wins when it has one, and the routing table decides only when it has
// none. The first two cases make the two sources contradict each other, so the result shows which
// one was followed.
TEST(BusLayersTest, OfflineOnlyWhenNetworkManagerOrTheRoutingTablesSaySo)
{
    QTemporaryDir withRoute;
    QTemporaryDir withoutRoute;
    ASSERT_TRUE(withRoute.isValid() && withoutRoute.isValid());
    // The column titles of /proc/net/route. Both tables start with this line and hold one route
    // below it, so a reader that counted lines instead of looking at destinations would find no
    // difference between them.
    const QByteArray header
        = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n";
    // Gives false when the file cannot be opened or takes fewer bytes than asked. The QFile goes
    // out of scope on return, which flushes and closes it before the connectivity reader opens the
    // same path.
    const auto write = [](const QString &path, const QByteArray &text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // A default route has a zero destination and a zero mask. The flags 0003 mean that it is up
    // (1) and goes through a gateway (2).
    ASSERT_TRUE(write(withRoute.filePath(QStringLiteral("route")),
                      header + "eth0\t00000000\t0102A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"));
    // A route to the local network only: it is up (flags 0001), but its destination and mask are
    // not zero. Having a route is therefore not enough to count as online.
    ASSERT_TRUE(write(withoutRoute.filePath(QStringLiteral("route")),
                      header + "eth0\t0002A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"));

    struct Case {
        const char *what;
        // An empty state and 0 are different situations. With 0 NetworkManager is on the bus and
        // answers "unknown", while an empty state means that nobody owns its name. Both must end
        // at the routing table.
        std::optional<uint> state; // none: no NetworkManager
        bool defaultRoute;
        bool offline;
    };
    // The numbers are NetworkManager's connectivity states: 0 unknown, 1 none, 2 portal, 4 full.
    // Of these only 1 means offline by itself. The portal case has no default route, so falling
    // back to the table there would wrongly give offline.
    const Case cases[] = {
        { "NetworkManager sees no network, though a route exists", 1u, true, true },
        { "NetworkManager sees the internet, though no route exists", 4u, false, false },
        { "behind a portal is not offline", 2u, false, false },
        { "NetworkManager does not know: a default route", 0u, true, false },
        { "NetworkManager does not know: no default route", 0u, false, true },
        { "no NetworkManager: a default route", std::nullopt, true, false },
        { "no NetworkManager: no default route", std::nullopt, false, true },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        testing::PrivateBus bus;
        if (bus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        // Without a state the service name is empty and no service is made, so the 0 from value_or
        // is never served. It is only there to give the argument a value.
        const auto service = busLayersServeProperty(
            bus.address, each.state ? QStringLiteral("org.freedesktop.NetworkManager") : QString(),
            QStringLiteral("Connectivity"), each.state.value_or(0));
        ASSERT_TRUE(!service || service->registered);
        // The reader is given the folder, not the file, which is why both tables are written under
        // the name "route" in folders of their own.
        const LinuxConnectivity connectivity(bus.address,
                                             (each.defaultRoute ? withRoute : withoutRoute).path());
        EXPECT_EQ(connectivity.isOffline(), each.offline);
    }
}

// logind on the system bus and GNOME's screen saver and session manager on the session bus, each
// answering or refusing as the test says.
struct StandInSessionServices {
    // `refuse` makes the acts fail with AccessDenied while the services stay on the bus. That is
    // what separates a refusal from a facility that is absent.
    explicit StandInSessionServices(bool refuse,
                                    const QString &screenSaver = QStringLiteral("org.gnome.ScreenSaver"))
    {
        // Without a bus the object pointers stay null and `services` stays empty. A test must look
        // at the bus address and skip before it uses either.
        if (systemBus.address.isEmpty() || sessionBus.address.isEmpty())
            return;
        // A function that makes handlers: answer(values) fixes the reply, and the inner function
        // uses it for each call. `refuse` and `values` are copied because the handlers run after
        // this constructor has ended.
        const auto answer = [refuse](QVariantList values) {
            return [refuse, values](const QDBusMessage &call) {
                return refuse ? call.createErrorReply(QDBusError::AccessDenied, QStringLiteral("refused"))
                              : call.createReply(values);
            };
        };
        // CanSuspend and Get are answered even when `refuse` is set, so only the remaining calls,
        // such as Lock and Suspend, are turned down.
        logind = new testing::StandInObject([answer](const QDBusMessage &call) {
            if (call.member() == QLatin1String("CanSuspend"))
                return call.createReply(QStringLiteral("challenge"));
            // This returns true for whichever property is asked. The test that LockedHint is the
            // one being read rests on the recorded call, not on this answer.
            if (call.member() == QLatin1String("Get"))
                return call.createReply(QVariant::fromValue(QDBusVariant(true)));
            return answer({})(call);
        });
        // Only GetActive has a value to return; SetActive gets an empty reply. When refusing, both
        // get the error, so the question about the screen saver has no answer either.
        saver = new testing::StandInObject([answer](const QDBusMessage &call) {
            return answer(call.member() == QLatin1String("GetActive") ? QVariantList { true }
                                                                      : QVariantList {})(call);
        });
        sessionManager = new testing::StandInObject(answer({}));
        // The path follows the name, so the same object can stand in for either screen saver:
        // org.freedesktop.ScreenSaver is served at /org/freedesktop/ScreenSaver.
        QString saverPath = QLatin1Char('/') + screenSaver;
        saverPath.replace(QLatin1Char('.'), QLatin1Char('/'));
        services.emplace_back(std::make_unique<testing::BusService>(
            systemBus.address, QStringLiteral("org.freedesktop.login1"),
            QList<std::pair<QString, QObject *>> { { QStringLiteral("/org/freedesktop/login1"), logind } }));
        services.emplace_back(std::make_unique<testing::BusService>(
            sessionBus.address, screenSaver, QList<std::pair<QString, QObject *>> { { saverPath, saver } }));
        services.emplace_back(std::make_unique<testing::BusService>(
            sessionBus.address, QStringLiteral("org.gnome.SessionManager"),
            QList<std::pair<QString, QObject *>> {
                { QStringLiteral("/org/gnome/SessionManager"), sessionManager } }));
    }
    // all_of is true for an empty list, so without the first check a fixture that found no bus
    // would count as registered.
    bool registered() const
    {
        return !services.empty() && std::all_of(services.cbegin(), services.cend(), [](const auto &each) {
            return each->registered;
        });
    }
    // The order matters, since both are plain addresses: the system bus first, then the session
    // bus.
    BusAddresses buses() const { return { systemBus.address, sessionBus.address }; }

    // Members are destroyed in reverse order, so the services, declared last, are gone before the
    // buses they are connected to. Keep the buses above them.
    testing::PrivateBus systemBus;
    testing::PrivateBus sessionBus;
    // These pointers are kept so that tests can read the recorded calls. The struct does not
    // delete the objects itself.
    testing::StandInObject *logind = nullptr;
    testing::StandInObject *saver = nullptr;
    testing::StandInObject *sessionManager = nullptr;
    std::vector<std::unique_ptr<testing::BusService>> services;
};

// Where one call went: "path interface.member(arguments)".
QString busLayersCall(const QDBusMessage &call)
{
    // Arguments are compared as text, so a true boolean shows as "true" and a zero as "0", giving
    // for example "Suspend(true)" and "Logout(0)". Their D-Bus types are not compared.
    QStringList arguments;
    for (const QVariant &argument : call.arguments())
        arguments.append(argument.toString());
    return call.path() + u' ' + call.interface() + u'.' + call.member() + u'(' + arguments.join(u',') + u')';
}

TEST(BusLayersTest, SessionActsGoToLogindTheScreenSaverAndTheSessionManager)
{
    using Answer = SessionControl::Answer;
    using Ending = SessionControl::Ending;
    StandInSessionServices stand(false);
    if (stand.systemBus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(stand.registered());
    LinuxSessionControl control(5000, stand.buses());

    EXPECT_EQ(control.lockSession(), Answer::done);
    EXPECT_EQ(control.isSessionLocked(), true);
    // logind's own word comes through unchanged. "challenge" means that suspending is possible
    // once the user has authenticated.
    EXPECT_EQ(control.canSuspend(), QStringLiteral("challenge"));
    EXPECT_EQ(control.suspend(), Answer::done);
    EXPECT_EQ(control.startScreenSaver(), Answer::done);
    EXPECT_EQ(control.isScreenSaverActive(), true);
    EXPECT_EQ(control.endSession(Ending::restart), Answer::done);
    EXPECT_EQ(control.endSession(Ending::shutDown), Answer::done);
    EXPECT_EQ(control.endSession(Ending::logOut), Answer::done);

    // The calls are collected object by object, not by time: first logind's, then the screen
    // saver's, then the session manager's. The expected list must keep that grouping when a call
    // is added.
    QStringList sent;
    for (const testing::StandInObject *object : { stand.logind, stand.saver, stand.sessionManager })
        for (const QDBusMessage &call : object->calls())
            sent.append(busLayersCall(call));
    // The path session/auto lets logind find the caller's own session. Calls to it reach the
    // object served at /org/freedesktop/login1, which lies above it. Suspend is sent with true,
    // which lets logind ask the user to authenticate.
    EXPECT_EQ(sent,
              (QStringList {
                  "/org/freedesktop/login1/session/auto org.freedesktop.login1.Session.Lock()",
                  "/org/freedesktop/login1/session/auto "
                  "org.freedesktop.DBus.Properties.Get(org.freedesktop.login1.Session,LockedHint)",
                  "/org/freedesktop/login1 org.freedesktop.login1.Manager.CanSuspend()",
                  "/org/freedesktop/login1 org.freedesktop.login1.Manager.Suspend(true)",
                  "/org/gnome/ScreenSaver org.gnome.ScreenSaver.SetActive(true)",
                  "/org/gnome/ScreenSaver org.gnome.ScreenSaver.GetActive()",
                  "/org/gnome/SessionManager org.gnome.SessionManager.Reboot()",
                  "/org/gnome/SessionManager org.gnome.SessionManager.Shutdown()",
                  "/org/gnome/SessionManager org.gnome.SessionManager.Logout(0)",
              }));
}

// A refusal gives `failed`, a service that is not on the bus gives `absent`. Questions have no
// such pair and give an empty optional in both situations.
TEST(BusLayersTest, SessionActsTellARefusalFromAFacilityThatIsNotThere)
{
    using Answer = SessionControl::Answer;
    using Ending = SessionControl::Ending;
    {
        SCOPED_TRACE("every service refuses; the screen saver is the freedesktop one");
        StandInSessionServices stand(true, QStringLiteral("org.freedesktop.ScreenSaver"));
        if (stand.systemBus.address.isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed";
        ASSERT_TRUE(stand.registered());
        LinuxSessionControl control(5000, stand.buses());
        EXPECT_EQ(control.lockSession(), Answer::failed);
        EXPECT_EQ(control.suspend(), Answer::failed);
        EXPECT_EQ(control.startScreenSaver(), Answer::failed);
        EXPECT_EQ(control.isScreenSaverActive(), std::nullopt);
        EXPECT_EQ(control.endSession(Ending::logOut), Answer::failed);
        // `failed` alone would not show who was asked. One recorded SetActive on the freedesktop
        // path proves that the act reached this screen saver when GNOME's name had no owner, and
        // that it was not sent again after the refusal.
        ASSERT_EQ(stand.saver->calls(QStringLiteral("SetActive")).size(), 1);
        EXPECT_EQ(stand.saver->calls(QStringLiteral("SetActive"))[0].path(),
                  QStringLiteral("/org/freedesktop/ScreenSaver"));
    }
    {
        SCOPED_TRACE("nothing runs on either bus");
        // These buses run but nobody owns a service name on them, so the `absent` results come
        // from missing services and not from a missing bus.
        testing::PrivateBus system;
        testing::PrivateBus session;
        LinuxSessionControl control(5000, { system.address, session.address });
        EXPECT_EQ(control.lockSession(), Answer::absent);
        EXPECT_EQ(control.isSessionLocked(), std::nullopt);
        EXPECT_EQ(control.canSuspend(), std::nullopt);
        EXPECT_EQ(control.suspend(), Answer::absent);
        EXPECT_EQ(control.startScreenSaver(), Answer::absent);
        EXPECT_EQ(control.isScreenSaverActive(), std::nullopt);
        EXPECT_EQ(control.endSession(Ending::restart), Answer::absent);
    }
}

// One lock as logind lists it, a(ssssuu).
struct StandInLock {
    // The member order is the order on the wire: four strings, then two unsigned numbers. Both
    // streaming operators below must follow it.
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
};

// Qt D-Bus uses this operator to write a lock into a reply and to work out its signature. Without
// beginStructure and endStructure the six values would go out loose instead of as one (ssssuu).
QDBusArgument &operator<<(QDBusArgument &argument, const StandInLock &lock)
{
    argument.beginStructure();
    argument << lock.what << lock.who << lock.why << lock.mode << lock.uid << lock.pid;
    argument.endStructure();
    return argument;
}

// The reading half, which qDBusRegisterMetaType needs along with the writing one. It must take the
// fields in the order in which they were written.
const QDBusArgument &operator>>(const QDBusArgument &argument, StandInLock &lock)
{
    argument.beginStructure();
    argument >> lock.what >> lock.who >> lock.why >> lock.mode >> lock.uid >> lock.pid;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace orvane::platform

// The macro specialises a template of the global namespace, so it has to stand outside every
// namespace. That is why both are closed above and opened again below.
Q_DECLARE_METATYPE(orvane::platform::StandInLock)

namespace orvane::platform {
namespace {

// logind's inhibitor locks as logind keeps them: each lock lasts until the taker closes its end of the
// pipe handed out, and the list names the locks still held.
class StandInInhibitors {
public:
    // Closes the read ends of locks still in the list. Those that a listing found released were
    // closed and removed there, so no descriptor is closed twice.
    ~StandInInhibitors()
    {
        for (const Held &each : m_held)
            ::close(each.readEnd);
    }

    QDBusMessage answer(const QDBusMessage &call)
    {
        // The mutex is held for the whole call, so a listing cannot run while another call is
        // adding a lock or removing one.
        const QMutexLocker lock(&m_mutex);
        if (call.member() == QLatin1String("Inhibit")) {
            // ends[0] is for reading and stays here, ends[1] is for writing and goes to the taker.
            // O_CLOEXEC keeps both out of programs started meanwhile; an inherited write end would
            // keep a lock alive after its taker let go.
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0)
                return call.createErrorReply(QDBusError::Failed, QStringLiteral("no pipe"));
            const QVariantList arguments = call.arguments();
            // The four arguments are what, who, why and mode. The user and process numbers are
            // this process's own, since the test is both the service and the taker, and the
            // expected list relies on that.
            m_held.append({ ends[0],
                            { arguments.value(0).toString(), arguments.value(1).toString(),
                              arguments.value(2).toString(), arguments.value(3).toString(), uint(::geteuid()),
                              uint(::getpid()) } });
            // QDBusUnixFileDescriptor keeps a duplicate of the descriptor, so the one made here
            // must be closed afterwards. Left open, it would be a write end that the taker cannot
            // close, and the lock would never count as released.
            const QDBusMessage reply
                = call.createReply(QVariant::fromValue(QDBusUnixFileDescriptor(ends[1])));
            ::close(ends[1]);
            return reply;
        }
        if (call.member() == QLatin1String("ListInhibitors")) {
            QList<StandInLock> locks;
            // Going backwards lets removeAt drop an entry without shifting those still to be
            // visited, and prepend restores the order. With A, B and C held and B released, C is
            // put in, B is removed, A is put before C, and the list reads A, C.
            for (qsizetype i = m_held.size() - 1; i >= 0; --i) {
                // Nothing is ever written into the pipe, so it becomes ready only when its last
                // write end is closed. poll reports that hang-up whether or not it was asked for,
                // and the zero timeout means it does not wait.
                pollfd hungUp { m_held[i].readEnd, POLLIN, 0 };
                if (::poll(&hungUp, 1, 0) == 1) {
                    ::close(m_held[i].readEnd);
                    m_held.removeAt(i);
                } else {
                    locks.prepend(m_held[i].lock);
                }
            }
            // Turning this list into a message works only after both StandInLock and
            // QList<StandInLock> have been registered with Qt D-Bus, which the test does before it
            // starts.
            return call.createReply(QVariant::fromValue(locks));
        }
        // Other members get an invalid message, not a reply.
        return {};
    }

private:
    // A plain descriptor number: copying a Held neither duplicates nor closes it. The entry in
    // m_held stands for ownership, so whoever removes an entry must close its read end first.
    struct Held {
        int readEnd;
        StandInLock lock;
    };
    QMutex m_mutex;
    QList<Held> m_held;
};

// GNOME's session manager: inhibitors with cookies from 42 on, each an object of its own.
QDBusMessage standInGnomeInhibitors(const QDBusMessage &call, QList<std::pair<uint, QVariantList>> &held)
{
    const QString member = call.member();
    if (member == QLatin1String("Inhibit")) {
        // The first inhibitor gets 42 and a second one taken while it is held gets 43. The whole
        // argument list is stored, so the questions below can be answered from it.
        const uint cookie = 42 + uint(held.size());
        held.append({ cookie, call.arguments() });
        return call.createReply(cookie);
    }
    if (member == QLatin1String("Uninhibit")) {
        const uint cookie = call.arguments().value(0).toUInt();
        // An unknown cookie removes nothing and still gets an empty reply. The test therefore
        // checks the cookie in the recorded call.
        held.removeIf([cookie](const auto &each) { return each.first == cookie; });
        return call.createReply();
    }
    if (member == QLatin1String("GetInhibitors")) {
        QList<QDBusObjectPath> paths;
        for (const auto &each : held)
            paths.append(QDBusObjectPath(QStringLiteral("/org/gnome/SessionManager/Inhibitor")
                                         + QString::number(each.first)));
        return call.createReply(QVariant::fromValue(paths));
    }
    // Other calls are addressed to an inhibitor's own object. For
    // /org/gnome/SessionManager/Inhibitor42 the part after "Inhibitor" is 42. A path without that
    // word gives an empty string and so 0, which matches no cookie because they start at 42.
    const uint cookie = call.path().section(QStringLiteral("Inhibitor"), 1).toUInt();
    for (const auto &[each, arguments] : held)
        if (each == cookie) {
            // The positions are those of Inhibit's arguments: application at 0, reason at 2, flags
            // at 3. Position 1 is the window, which has no question here.
            if (member == QLatin1String("GetAppId"))
                return call.createReply(arguments.value(0));
            if (member == QLatin1String("GetReason"))
                return call.createReply(arguments.value(2));
            if (member == QLatin1String("GetFlags"))
                return call.createReply(arguments.value(3));
        }
    return {};
}

// Two holds overlap and are released one at a time, so the test can tell letting go of one from
// letting go of both. The reduced set-ups at the end show that logind's lock is required and the
// session's inhibitor is not.
TEST(BusLayersTest, AHoldLocksSleepInLogindAndTheSessionForExactlyAsLongAsItLasts)
{
    // Both registrations must come before the first listing: the element type for the structure,
    // the list type for the array around it.
    qDBusRegisterMetaType<StandInLock>();
    qDBusRegisterMetaType<QList<StandInLock>>();
    testing::PrivateBus system;
    testing::PrivateBus session;
    if (system.address.isEmpty() || session.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    // The handler shares ownership of the state, so the state lasts for as long as the handler can
    // still be called.
    auto inhibitors = std::make_shared<StandInInhibitors>();
    auto *logind = new testing::StandInObject(
        [inhibitors](const QDBusMessage &call) { return inhibitors->answer(call); });
    auto gnomeHeld = std::make_shared<QList<std::pair<uint, QVariantList>>>();
    auto *gnome = new testing::StandInObject(
        [gnomeHeld](const QDBusMessage &call) { return standInGnomeInhibitors(call, *gnomeHeld); });
    testing::BusService logindService(system.address, QStringLiteral("org.freedesktop.login1"),
                                      { { QStringLiteral("/org/freedesktop/login1"), logind } });
    testing::BusService gnomeService(session.address, QStringLiteral("org.gnome.SessionManager"),
                                     { { QStringLiteral("/org/gnome/SessionManager"), gnome } });
    ASSERT_TRUE(logindService.registered && gnomeService.registered);

    const BusAddresses buses { system.address, session.address };
    LogindAwakeHolds holds(5000, buses);
    const QString why = QStringLiteral("Keeping this computer awake for 90 minutes");
    // True asks to keep the display on as well, which adds "idle" to what is locked. This hold is
    // taken first and so receives the session cookie 42, which is checked further down.
    std::unique_ptr<AwakeHold> withDisplay = holds.take(true, why);
    ASSERT_NE(withDisplay, nullptr);
    std::unique_ptr<AwakeHold> sleepOnly = holds.take(false, QStringLiteral("Until the download ends"));
    ASSERT_NE(sleepOnly, nullptr);

    const auto own = quint32(::getpid());
    const auto uid = quint32(::geteuid());
    // Each hold appears twice: first logind's two locks with this process's number, then the
    // session manager's two with 0, since GNOME's inhibitors are read here without one. The order
    // of taking is kept within each pair.
    const QList<Inhibitor> expected {
        { QStringLiteral("sleep:idle"), QStringLiteral("Orvane Quon"), why, QStringLiteral("block"), uid,
          own },
        { QStringLiteral("sleep"), QStringLiteral("Orvane Quon"), QStringLiteral("Until the download ends"),
          QStringLiteral("block"), uid, own },
        { QStringLiteral("sleep:idle"), QStringLiteral("Orvane Quon"), why, QStringLiteral("block"), uid, 0 },
        { QStringLiteral("sleep"), QStringLiteral("Orvane Quon"), QStringLiteral("Until the download ends"),
          QStringLiteral("block"), uid, 0 },
    };
    EXPECT_EQ(LogindInhibitors(5000, buses).read(), expected);
    // A hold is looked up by its reason. A reason that nobody gave is a plain false, because the
    // list could be read.
    EXPECT_EQ(holds.isListed(why), true);
    EXPECT_EQ(holds.isListed(QStringLiteral("Something else")), false);

    // Letting go closes the lock's descriptor and withdraws the session's inhibitor by its cookie.
    withDisplay.reset();
    EXPECT_EQ(holds.isListed(why), false);
    const QList<QDBusMessage> withdrawn = gnome->calls(QStringLiteral("Uninhibit"));
    ASSERT_EQ(withdrawn.size(), 1);
    EXPECT_EQ(withdrawn[0].arguments().value(0).toUInt(), 42u);
    // Entries 1 and 3 are the two records of the sleep-only hold. Releasing one hold must leave
    // the other in both lists.
    EXPECT_EQ(LogindInhibitors(5000, buses).read(), (QList<Inhibitor> { expected[1], expected[3] }));
    sleepOnly.reset();
    EXPECT_EQ(LogindInhibitors(5000, buses).read(), QList<Inhibitor> {});

    // Without GNOME's session manager the logind lock alone holds; without logind nothing does.
    testing::PrivateBus noSession;
    // The same logind as before, whose list is empty by now, with a session bus on which no
    // session manager runs.
    LogindAwakeHolds logindOnly(5000, { system.address, noSession.address });
    std::unique_ptr<AwakeHold> alone = logindOnly.take(false, why);
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(logindOnly.isListed(why), true);
    alone.reset();
    EXPECT_EQ(logindOnly.isListed(why), false);
    // Still the two calls from the first two holds, so this one never reached GNOME's session
    // manager.
    EXPECT_EQ(gnome->calls(QStringLiteral("Inhibit")).size(), 2);

    testing::PrivateBus noSystem;
    // The opposite set-up: the session manager can be reached, logind cannot. The null hold tells
    // the caller that nothing keeps the computer awake.
    LogindAwakeHolds none(5000, { noSystem.address, session.address });
    EXPECT_EQ(none.take(true, why), nullptr);
    // An empty optional, not false: without logind the list could not be read, which differs from
    // a list that lacks the reason.
    EXPECT_EQ(none.isListed(why), std::nullopt);
    EXPECT_EQ(gnome->calls(QStringLiteral("Inhibit")).size(), 2) << "no session inhibitor without a lock";
}

} // namespace
} // namespace orvane::platform
