/*
 * Carries out session actions (lock, display sleep, screen saver, suspend, log-out, restart,
 * shutdown) and reads some of their states back, blocking the caller until the other side answers
 * or the time runs out. Each method makes its own bus or X connection object for its duration, so
 * the object itself keeps just the timeout and the bus addresses. Actions give `absent` when the
 * service or display is not there, `failed` on an error and `done` on success. Queries fold
 * whatever keeps them from knowing into nullopt, so that unknown is not mistaken for "no".
 */
#include "Platform/SessionControl.h"

#include "Platform/BusConnection.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <cstdlib>
#include <memory>
#include <xcb/dpms.h>
#include <xcb/xcb.h>

namespace orvane::platform {

namespace {

const QString login1Service = QStringLiteral("org.freedesktop.login1");
const QString login1Manager = QStringLiteral("org.freedesktop.login1.Manager");

// QDBus::Block waits without running the event loop, so the calling thread handles no events for
// up to `timeoutMs`. A timeout comes back as an error message, which isReply() turns down.
QDBusMessage sessionCall(const QDBusConnection &bus, const QString &service, const QString &path,
                         const QString &interface, const QString &method, const QVariantList &arguments,
                         int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, timeoutMs);
}

// Counts a name that has an owner now; a service the bus could start but has not started is
// absent. interface() is null on an unconnected bus, hence the order of the tests, and a failed
// lookup yields false.
bool hasService(const QDBusConnection &bus, const QString &service)
{
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service).value();
}

// An empty reply counts too, as methods without a result send one. Queries therefore also test for
// arguments before they take the first.
bool isReply(const QDBusMessage &message)
{
    return message.type() == QDBusMessage::ReplyMessage;
}

// The user's own session as logind names it for whoever asks.
const QString ownSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");

// The screen saver this desktop has: GNOME's, else the freedesktop one; none without either.
struct ScreenSaverService {
    QString service, path, interface;
};
// With both services running GNOME's wins. Starting the saver and asking for its state both choose
// through here, so they address the same one as long as the running services do not change.
std::optional<ScreenSaverService> screenSaverService(const QDBusConnection &bus)
{
    const QString gnome = QStringLiteral("org.gnome.ScreenSaver");
    if (hasService(bus, gnome))
        return ScreenSaverService { gnome, QStringLiteral("/org/gnome/ScreenSaver"), gnome };
    const QString freedesktop = QStringLiteral("org.freedesktop.ScreenSaver");
    if (hasService(bus, freedesktop))
        return ScreenSaverService { freedesktop, QStringLiteral("/org/freedesktop/ScreenSaver"),
                                    freedesktop };
    return std::nullopt;
}

// Lets the early returns in dpmsDisplay() and the ends of its callers close the connection.
struct XcbDisconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// The X display with DPMS; none without X11 or without the extension.
XcbConnection dpmsDisplay()
{
    if (!std::getenv("DISPLAY"))
        return nullptr;
    XcbConnection connection(xcb_connect(nullptr, nullptr));
    // xcb_connect reports failure through a connection in an error state, which must still be
    // disconnected; the deleter does that on return.
    if (!connection || xcb_connection_has_error(connection.get()))
        return nullptr;
    // xcb replies are allocated with malloc and belong to the caller, hence std::free. A server
    // without the extension gives no reply, one whose display cannot do DPMS gives `capable` 0;
    // both count as no display.
    std::unique_ptr<xcb_dpms_capable_reply_t, decltype(&std::free)> capable(
        xcb_dpms_capable_reply(connection.get(), xcb_dpms_capable(connection.get()), nullptr), &std::free);
    if (!capable || !capable->capable)
        return nullptr;
    return connection;
}

} // namespace

// The timeout applies to each method call made through sessionCall(); the lookups in hasService()
// do not take it.
LinuxSessionControl::LinuxSessionControl(int timeoutMs, BusAddresses buses)
    : m_timeoutMs(timeoutMs)
    , m_buses(std::move(buses))
{
}

SessionControl::Answer LinuxSessionControl::lockSession()
{
    const BusConnection connection(QDBusConnection::SystemBus, m_buses.system);
    const QDBusConnection &bus = connection.bus();
    if (!hasService(bus, login1Service))
        return Answer::absent;
    // `done` means that logind accepted the request. Whether the session then counts as locked is
    // what isSessionLocked() reads.
    return isReply(sessionCall(bus, login1Service, ownSessionPath,
                               QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), {},
                               m_timeoutMs))
        ? Answer::done
        : Answer::failed;
}

std::optional<bool> LinuxSessionControl::isSessionLocked()
{
    const BusConnection connection(QDBusConnection::SystemBus, m_buses.system);
    const QDBusConnection &bus = connection.bus();
    // Tests the connection alone, not the service as lockSession() does: without logind the call
    // below fails and gives the same nullopt.
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply = sessionCall(
        bus, login1Service, ownSessionPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"),
        { QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("LockedHint") }, m_timeoutMs);
    if (!isReply(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    // toBool() would make false of an invalid or foreign value, and an unknown state would pass
    // for unlocked.
    if (value.userType() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

SessionControl::Answer LinuxSessionControl::sleepDisplays()
{
    const XcbConnection display = dpmsDisplay();
    if (!display)
        return Answer::absent;
    // Forcing a level needs DPMS switched on; the screen comes back at the next input.
    xcb_dpms_enable(display.get());
    // The checked form keeps a server error for xcb_request_check, which sends the queued requests
    // and waits for the server. Without that wait the connection could close on return with the
    // outcome unknown.
    const xcb_void_cookie_t cookie = xcb_dpms_force_level_checked(display.get(), XCB_DPMS_DPMS_MODE_OFF);
    std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(xcb_request_check(display.get(), cookie),
                                                                     &std::free);
    return error ? Answer::failed : Answer::done;
}

std::optional<bool> LinuxSessionControl::areDisplaysAsleep()
{
    const XcbConnection display = dpmsDisplay();
    if (!display)
        return std::nullopt;
    std::unique_ptr<xcb_dpms_info_reply_t, decltype(&std::free)> info(
        xcb_dpms_info_reply(display.get(), xcb_dpms_info(display.get()), nullptr), &std::free);
    if (!info)
        return std::nullopt;
    // The power level counts only while DPMS is enabled. Standby (1), suspend (2) and off (3) are
    // all asleep: enabled with level 3 gives true, enabled with level 0 or disabled gives false.
    return info->state && info->power_level != XCB_DPMS_DPMS_MODE_ON;
}

SessionControl::Answer LinuxSessionControl::startScreenSaver()
{
    const BusConnection connection(QDBusConnection::SessionBus, m_buses.session);
    const QDBusConnection &bus = connection.bus();
    const auto saver = screenSaverService(bus);
    if (!saver)
        return Answer::absent;
    // The argument is the wanted state: true switches the saver on.
    return isReply(sessionCall(bus, saver->service, saver->path, saver->interface,
                               QStringLiteral("SetActive"), { true }, m_timeoutMs))
        ? Answer::done
        : Answer::failed;
}

std::optional<bool> LinuxSessionControl::isScreenSaverActive()
{
    const BusConnection connection(QDBusConnection::SessionBus, m_buses.session);
    const QDBusConnection &bus = connection.bus();
    const auto saver = screenSaverService(bus);
    // No saver running is unknown here, not "inactive"; false comes from a saver that answered.
    if (!saver)
        return std::nullopt;
    const QDBusMessage reply = sessionCall(bus, saver->service, saver->path, saver->interface,
                                           QStringLiteral("GetActive"), {}, m_timeoutMs);
    if (!isReply(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().toBool();
}

// Hands on logind's own word, such as "yes", "no", "challenge" or "na". It is not reduced to a
// bool, since "challenge" means that suspending is possible after authorization.
std::optional<QString> LinuxSessionControl::canSuspend()
{
    const BusConnection connection(QDBusConnection::SystemBus, m_buses.system);
    const QDBusConnection &bus = connection.bus();
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply = sessionCall(bus, login1Service, QStringLiteral("/org/freedesktop/login1"),
                                           login1Manager, QStringLiteral("CanSuspend"), {}, m_timeoutMs);
    if (!isReply(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    return reply.arguments().constFirst().toString();
}

SessionControl::Answer LinuxSessionControl::suspend()
{
    const BusConnection connection(QDBusConnection::SystemBus, m_buses.system);
    const QDBusConnection &bus = connection.bus();
    if (!hasService(bus, login1Service))
        return Answer::absent;
    // The true argument is logind's `interactive` flag, which lets the system ask the user for
    // authorization. The wait for that counts against m_timeoutMs, so a prompt left open longer
    // ends as `failed`.
    return isReply(sessionCall(bus, login1Service, QStringLiteral("/org/freedesktop/login1"), login1Manager,
                               QStringLiteral("Suspend"), { true }, m_timeoutMs))
        ? Answer::done
        : Answer::failed;
}

// Needs GNOME's session manager on the session bus; on a desktop without it each of the endings
// gives `absent`.
SessionControl::Answer LinuxSessionControl::endSession(Ending ending)
{
    const BusConnection connection(QDBusConnection::SessionBus, m_buses.session);
    const QDBusConnection &bus = connection.bus();
    const QString service = QStringLiteral("org.gnome.SessionManager");
    if (!hasService(bus, service))
        return Answer::absent;
    QString method;
    QVariantList arguments;
    // Reboot and Shutdown take no arguments, so the list stays empty for them.
    switch (ending) {
    case Ending::restart:
        method = QStringLiteral("Reboot");
        break;
    case Ending::shutDown:
        method = QStringLiteral("Shutdown");
        break;
    case Ending::logOut:
        method = QStringLiteral("Logout");
        // The type matters as much as the value: Logout takes an unsigned 32-bit number, and a
        // plain int would go out with another D-Bus signature.
        arguments << uint(0); // the normal log-out, with the confirmation and the apps' chance to save
        break;
    }
    return isReply(sessionCall(bus, service, QStringLiteral("/org/gnome/SessionManager"), service, method,
                               arguments, m_timeoutMs))
        ? Answer::done
        : Answer::failed;
}

} // namespace orvane::platform
