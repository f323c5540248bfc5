/*
 * Keeps the computer awake through two separate inhibitors: a logind lock, held as an open file
 * descriptor, and a GNOME session inhibitor, held as a cookie. LogindAwakeHolds::take must get the
 * first and adds the second where a session manager grants it, then hands both to a LogindHold.
 * Destroying that object releases them, so the caller holds the computer awake exactly as long as
 * it keeps the object.
 */
#include "Platform/AwakeHolds.h"

#include "OrvaneCore/ApplicationName.h"
#include "Platform/BusConnection.h"
#include "Platform/InhibitorLocks.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

const QString gnomeSessionService = QStringLiteral("org.gnome.SessionManager");

class LogindHold final : public AwakeHold {
public:
    // The session manager drops an inhibitor when the connection that took it closes, so the hold
    // keeps that connection.
    LogindHold(int descriptor, std::optional<uint> cookie, int timeoutMs,
               std::unique_ptr<BusConnection> session)
        : m_descriptor(descriptor)
        , m_cookie(cookie)
        , m_timeoutMs(timeoutMs)
        , m_session(std::move(session))
    {
    }
    // Closing the descriptor is what gives up the logind lock. The session call follows only when
    // a cookie was granted; it can block for up to the time limit, and its answer is ignored.
    ~LogindHold() override
    {
        ::close(m_descriptor);
        if (!m_cookie)
            return;
        QDBusMessage call
            = QDBusMessage::createMethodCall(gnomeSessionService, QStringLiteral("/org/gnome/SessionManager"),
                                             gnomeSessionService, QStringLiteral("Uninhibit"));
        call << *m_cookie;
        m_session->bus().call(call, QDBus::Block, m_timeoutMs);
    }
    // A copy would close the same descriptor and return the same cookie a second time.
    LogindHold(const LogindHold &) = delete;
    LogindHold &operator=(const LogindHold &) = delete;

private:
    int m_descriptor;
    std::optional<uint> m_cookie;
    int m_timeoutMs;
    std::unique_ptr<BusConnection> m_session;
};

} // namespace

LogindAwakeHolds::LogindAwakeHolds(int timeoutMs, BusAddresses buses)
    : m_timeoutMs(timeoutMs)
    , m_buses(std::move(buses))
{
}

std::unique_ptr<AwakeHold> LogindAwakeHolds::take(bool display, const QString &why)
{
    // This connection may end with the function: the logind lock lives on through its descriptor.
    const BusConnection systemConnection(QDBusConnection::SystemBus, m_buses.system);
    const QDBusConnection &system = systemConnection.bus();
    if (!system.isConnected())
        return nullptr;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    // Blocking "idle" as well keeps the screen on; without `display` only sleep is blocked and the
    // screen may still go dark.
    call << (display ? QStringLiteral("sleep:idle") : QStringLiteral("sleep")) << applicationName << why
         << QStringLiteral("block");
    const QDBusMessage reply = system.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return nullptr;
    const auto received = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    if (!received.isValid())
        return nullptr;
    // The received descriptor closes with the message; the hold keeps a copy of its own.
    const int descriptor = ::fcntl(received.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    // The copy is close-on-exec, since a started program that inherited it would keep the lock
    // after the hold is gone.
    if (descriptor < 0)
        return nullptr;

    // Stays empty when the session bus or its manager does not answer; the logind lock alone is
    // then still a valid hold.
    std::optional<uint> cookie;
    auto sessionConnection = std::make_unique<BusConnection>(QDBusConnection::SessionBus, m_buses.session);
    const QDBusConnection &session = sessionConnection->bus();
    if (session.isConnected()) {
        QDBusMessage inhibit
            = QDBusMessage::createMethodCall(gnomeSessionService, QStringLiteral("/org/gnome/SessionManager"),
                                             gnomeSessionService, QStringLiteral("Inhibit"));
        // Flags: 4 suspend, 8 idle (blanking the screen and the session's idle suspend).
        inhibit << applicationName << uint(0) << why << uint(display ? 4 | 8 : 4);
        const QDBusMessage answer = session.call(inhibit, QDBus::Block, m_timeoutMs);
        if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
            cookie = answer.arguments().constFirst().toUInt();
    }
    return std::make_unique<LogindHold>(descriptor, cookie, m_timeoutMs, std::move(sessionConnection));
}

// Looks for the lock in logind's own list; none means the list could not be read, which differs
// from not being listed. Both process and reason must match, as another process may give the same
// reason.
std::optional<bool> LogindAwakeHolds::isListed(const QString &why)
{
    const auto locks = LogindInhibitors(m_timeoutMs, m_buses).read();
    if (!locks)
        return std::nullopt;
    const auto own = quint32(::getpid());
    for (const Inhibitor &lock : *locks)
        if (lock.pid == own && lock.why == why)
            return true;
    return false;
}

} // namespace orvane::platform
