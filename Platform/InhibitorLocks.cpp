/*
 * Gathers the locks from two D-Bus services into one list. logind on the system bus is asked first
 * and decides whether there is a result at all; GNOME's session manager on the session bus can
 * only add to it. Both are asked with blocking calls, and nothing is kept from one read to the
 * next.
 */
#include "Platform/InhibitorLocks.h"

#include "Platform/BusConnection.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <unistd.h>

namespace orvane::platform {

namespace {

// A failed or timed-out call comes back as a message that is no ReplyMessage, so callers check the
// type before they touch the arguments.
QDBusMessage call(QDBusConnection bus, const QString &service, const QString &path, const QString &interface,
                  const QString &method, int timeoutMs)
{
    return bus.call(QDBusMessage::createMethodCall(service, path, interface, method), QDBus::Block,
                    timeoutMs);
}

// An empty list means that logind answered and holds no lock; nullopt means that it gave no usable
// answer.
std::optional<QList<Inhibitor>> logindLocks(const QDBusConnection &bus, int timeoutMs)
{
    if (!bus.isConnected())
        return std::nullopt;
    const QDBusMessage reply
        = call(bus, QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
               QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("ListInhibitors"), timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QVariant first = reply.arguments().constFirst();
    if (!first.canConvert<QDBusArgument>())
        return std::nullopt;
    const auto list = first.value<QDBusArgument>();
    // The extraction below relies on this exact shape: four strings, then two unsigned 32-bit
    // numbers, in the order of the stream operators.
    if (list.currentSignature() != QLatin1String("a(ssssuu)"))
        return std::nullopt;
    QList<Inhibitor> locks;
    list.beginArray();
    while (!list.atEnd()) {
        Inhibitor lock;
        list.beginStructure();
        list >> lock.what >> lock.who >> lock.why >> lock.mode >> lock.uid >> lock.pid;
        list.endStructure();
        locks.append(lock);
    }
    list.endArray();
    return locks;
}

// GNOME's flags: 4 suspend, 8 idle (the screen saver and the display's sleep).
QList<Inhibitor> gnomeLocks(const QDBusConnection &bus, int timeoutMs)
{
    // Every failure to get the list ends in an empty one, so a session without this service reads
    // as having no such locks.
    QList<Inhibitor> locks;
    if (!bus.isConnected())
        return locks;
    const QString service = QStringLiteral("org.gnome.SessionManager");
    const QDBusMessage reply = call(bus, service, QStringLiteral("/org/gnome/SessionManager"), service,
                                    QStringLiteral("GetInhibitors"), timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return locks;
    const auto paths = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().constFirst());
    const QString interface = QStringLiteral("org.gnome.SessionManager.Inhibitor");
    for (const QDBusObjectPath &path : paths) {
        // Each question is its own blocking call with its own timeout. One that fails gives an
        // invalid QVariant, which reads as 0 or an empty string.
        const auto ask = [&](const char *method) {
            const QDBusMessage answer
                = call(bus, service, path.path(), interface, QString::fromLatin1(method), timeoutMs);
            return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty()
                ? answer.arguments().constFirst()
                : QVariant();
        };
        // Flags of 12 (4 + 8) give "sleep:idle"; flags of 1, or a failed call's 0, give nothing,
        // and the inhibitor is skipped before its other two calls.
        const uint flags = ask("GetFlags").toUInt();
        QStringList what;
        if (flags & 4u)
            what.append(QStringLiteral("sleep"));
        if (flags & 8u)
            what.append(QStringLiteral("idle"));
        if (what.isEmpty())
            continue;
        locks.append(Inhibitor { what.join(QLatin1Char(':')), ask("GetAppId").toString(),
                                 ask("GetReason").toString(), QStringLiteral("block"),
                                 static_cast<quint32>(::geteuid()), 0 });
    }
    return locks;
}

} // namespace

LogindInhibitors::LogindInhibitors(int timeoutMs, BusAddresses buses)
    : m_timeoutMs(timeoutMs)
    , m_buses(std::move(buses))
{
}

std::optional<QList<Inhibitor>> LogindInhibitors::read() const
{
    // The temporary BusConnection lives until the end of the full statement, so it outlasts the
    // blocking call made on its bus.
    auto locks = logindLocks(BusConnection(QDBusConnection::SystemBus, m_buses.system).bus(), m_timeoutMs);
    if (!locks)
        return std::nullopt;
    locks->append(gnomeLocks(BusConnection(QDBusConnection::SessionBus, m_buses.session).bus(), m_timeoutMs));
    return locks;
}

} // namespace orvane::platform
