/*
 * Handles the portal's D-Bus calls by member name. A creation or binding is answered in two steps:
 * a reply naming a request path built from the caller's bus name and token, then a Response signal
 * on that path carrying the chosen code. What is bound or closed is appended under the mutex,
 * because calls arrive on the serving thread while a test reads copies from its own. The
 * activation signal is only built here, and its caller has to send it.
 */
#include "tests/Support/StandInPortal.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace orvane::testing {
namespace {

struct StandInShortcut {
    QString name;
    QVariantMap properties;
};

// Marshals the pair as one D-Bus structure, (sa{sv}); the reading operator takes the fields in the
// same order.
QDBusArgument &operator<<(QDBusArgument &argument, const StandInShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.name << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, StandInShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.name >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace orvane::testing

// The macro has to stand at global scope, so the namespace closes before it and opens again after.
Q_DECLARE_METATYPE(orvane::testing::StandInShortcut)

namespace orvane::testing {
namespace {

void standInPortalAnswer(QDBusConnection &bus, const QString &to, const QString &request, uint code,
                         const QVariantMap &results)
{
    QDBusMessage response = QDBusMessage::createTargetedSignal(
        to, request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
    response << code << results;
    bus.send(response);
}
} // namespace

StandInPortal::StandInPortal()
{
    // Qt D-Bus can marshal the shortcuts result, a list inside a variant map, only once both the
    // element and the list type are registered.
    qDBusRegisterMetaType<StandInShortcut>();
    qDBusRegisterMetaType<QList<StandInShortcut>>();
}

bool StandInPortal::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    const QString member = message.member();
    QDBusConnection bus = connection;
    if (member == QLatin1String("Get")) {
        const bool ours = message.arguments().value(0).toString()
            == QLatin1String("org.freedesktop.portal.GlobalShortcuts");
        // A property read returns a variant, hence the QDBusVariant around the 1. The interface
        // argument alone decides the answer; the property's name is not looked at.
        bus.send(ours ? message.createReply(QVariant::fromValue(QDBusVariant(1u)))
                      : message.createErrorReply(QDBusError::UnknownProperty, QStringLiteral("none")));
        return true;
    }
    if (member == QLatin1String("Close")) {
        const QMutexLocker lock(&m_mutex);
        m_closed.append(message.path());
        return true;
    }
    QString sender = message.service();
    // Turns the caller's unique name into a path element: ":1.42" becomes "1_42", so with the
    // token "t1" the request path ends in /request/1_42/t1.
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    if (member == QLatin1String("CreateSession")) {
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(0));
        const QString request = standInPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/')
            + options.value(QStringLiteral("handle_token")).toString();
        const QString session = standInPortalPath + QStringLiteral("/session/") + sender + QLatin1Char('/')
            + options.value(QStringLiteral("session_handle_token")).toString();
        // The reply goes out before the signal, so the caller has the request path when Response
        // comes. With createAnswer unset, the call still gets this reply but no Response follows.
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        if (createAnswer)
            standInPortalAnswer(bus, message.service(), request, *createAnswer,
                                { { QStringLiteral("session_handle"), session } });
        return true;
    }
    if (member == QLatin1String("BindShortcuts")) {
        const QString session = message.arguments().value(0).value<QDBusObjectPath>().path();
        QList<StandInShortcut> shortcuts;
        // The array of structures arrives as a raw QDBusArgument and is read out by the operator
        // above.
        message.arguments().value(1).value<QDBusArgument>() >> shortcuts;
        const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().value(3));
        const QString request = standInPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/')
            + options.value(QStringLiteral("handle_token")).toString();
        {
            // Recorded before the reply is sent, so a test whose call has returned already finds
            // its shortcuts in bound(), whatever bindAnswer says.
            const QMutexLocker lock(&m_mutex);
            for (const StandInShortcut &shortcut : std::as_const(shortcuts))
                m_bound.append({ session, shortcut.name,
                                 shortcut.properties.value(QStringLiteral("description")).toString(),
                                 shortcut.properties.value(QStringLiteral("preferred_trigger")).toString() });
        }
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        if (bindAnswer)
            standInPortalAnswer(
                bus, message.service(), request, *bindAnswer,
                { { QStringLiteral("shortcuts"),
                    QVariant::fromValue(listsBound ? shortcuts : QList<StandInShortcut> {}) } });
        return true;
    }
    // False tells Qt D-Bus that the call was not handled, and it answers the caller with an error.
    return false;
}

QList<StandInPortal::Bound> StandInPortal::bound() const
{
    const QMutexLocker lock(&m_mutex);
    return m_bound;
}

QStringList StandInPortal::closed() const
{
    const QMutexLocker lock(&m_mutex);
    return m_closed;
}

QDBusMessage standInActivation(const QString &to, const QString &session, const QString &name)
{
    QDBusMessage activated = QDBusMessage::createTargetedSignal(
        to, standInPortalPath, QStringLiteral("org.freedesktop.portal.GlobalShortcuts"),
        QStringLiteral("Activated"));
    activated << QVariant::fromValue(QDBusObjectPath(session)) << name << qulonglong(0) << QVariantMap();
    return activated;
}

} // namespace orvane::testing
