#include "Platform/PortalShortcuts.h"

#include "Platform/BusConnection.h"
#include "Platform/PortalSignals.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <map>

namespace orvane::platform {

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString portalRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// One entry of the portal's shortcut lists, a(sa{sv}): the shortcut's id and its properties.
struct PortalShortcutEntry {
    QString name;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcutEntry &entry)
{
    argument.beginStructure();
    argument << entry.name << entry.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcutEntry &entry)
{
    argument.beginStructure();
    argument >> entry.name >> entry.properties;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace orvane::platform

Q_DECLARE_METATYPE(orvane::platform::PortalShortcutEntry)

namespace orvane::platform {

namespace {

// The portal answers each request on an object named after the caller and a token the caller picks, so
// the answer can be listened for before the request is sent.
QString portalRequestPath(const QDBusConnection &bus, const QString &token)
{
    QString sender = bus.baseService();
    sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

QString portalToken()
{
    return QStringLiteral("orvane") + QUuid::createUuid().toString(QUuid::Id128);
}

// A value that may come as an object path or as text.
QString portalPathText(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value.toString();
}

bool portalListsShortcut(const QVariantMap &results, const QString &name)
{
    const QVariant shortcuts = results.value(QStringLiteral("shortcuts"));
    if (shortcuts.userType() != qMetaTypeId<QDBusArgument>())
        return false;
    QList<PortalShortcutEntry> entries;
    shortcuts.value<QDBusArgument>() >> entries;
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&name](const PortalShortcutEntry &entry) { return entry.name == name; });
}

} // namespace

struct PortalShortcuts::State {
    State(const std::optional<QString> &address, int waitMs)
        : connection(QDBusConnection::SessionBus, address)
        , answerMs(waitMs)
    {
    }

    struct Held {
        QString session;
        QString name;
        std::function<void()> action;
    };

    // Sends a request and waits for its answer; the results when the portal answered 0 (success).
    std::optional<QVariantMap> ask(QDBusMessage call, const QString &token);
    void closeSession(const QString &session) const;
    void activated(const QString &session, const QString &shortcut, const QDBusMessage &message);

    BusConnection connection;
    int answerMs;
    QString owner; // the portal's unique name: only its signals count
    PortalSignals receiver;
    std::map<quint32, Held> held;
};

std::optional<QVariantMap> PortalShortcuts::State::ask(QDBusMessage call, const QString &token)
{
    const QDBusConnection &bus = connection.bus();
    std::optional<std::pair<uint, QVariantMap>> answer;
    QEventLoop loop;
    PortalSignals listener;
    listener.onResponse = [&](uint code, const QVariantMap &results, const QDBusMessage &message) {
        if (message.service() != owner || answer)
            return;
        answer.emplace(code, results);
        loop.quit();
    };
    const auto listen = [&](const QString &path, bool on) {
        QDBusConnection each = bus;
        if (on)
            each.connect(portalService, path, portalRequestInterface, QStringLiteral("Response"), &listener,
                         SLOT(response(uint, QVariantMap, QDBusMessage)));
        else
            each.disconnect(portalService, path, portalRequestInterface, QStringLiteral("Response"),
                            &listener, SLOT(response(uint, QVariantMap, QDBusMessage)));
    };
    QString request = portalRequestPath(bus, token);
    listen(request, true);
    const QDBusMessage reply = bus.call(call, QDBus::Block, answerMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        listen(request, false);
        return std::nullopt;
    }
    // Portals older than the request-path rule name another object: listen there instead.
    const QString named = portalPathText(reply.arguments().constFirst());
    if (named != request) {
        listen(request, false);
        request = named;
        listen(request, true);
    }
    if (!answer) {
        QTimer::singleShot(answerMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    listen(request, false);
    if (!answer) {
        // Nobody answered in time: take the request back, so that a dialog still open goes away.
        bus.send(QDBusMessage::createMethodCall(portalService, request, portalRequestInterface,
                                                QStringLiteral("Close")));
        return std::nullopt;
    }
    if (answer->first != 0)
        return std::nullopt;
    return answer->second;
}

void PortalShortcuts::State::closeSession(const QString &session) const
{
    connection.bus().send(QDBusMessage::createMethodCall(
        portalService, session, QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")));
}

void PortalShortcuts::State::activated(const QString &session, const QString &shortcut,
                                       const QDBusMessage &message)
{
    // Only the portal speaks for the desktop, and only for the sessions it made for us.
    if (message.service() != owner)
        return;
    for (const auto &[key, entry] : held)
        if (entry.session == session && entry.name == shortcut) {
            // A copy: the action may let go of the key.
            const std::function<void()> action = entry.action;
            action();
            return;
        }
}

std::unique_ptr<PortalShortcuts> PortalShortcuts::open(const std::optional<QString> &busAddress, int answerMs)
{
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
    // QtDBus finds the types of a slot's parameters by name, and an object path's type is known by name
    // only once registered: without this, listening for activations fails unless something else in the
    // program happened to register it first.
    qRegisterMetaType<QDBusObjectPath>();
    auto state = std::make_unique<State>(busAddress, answerMs);
    if (!state->connection.isConnected())
        return nullptr;
    const QDBusConnection &bus = state->connection.bus();
    // Asking for the interface's version starts the portal where it is started on demand, and fails
    // where the portal has no global shortcuts.
    QDBusMessage version = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    version << portalShortcutsInterface << QStringLiteral("version");
    const QDBusMessage reply = bus.call(version, QDBus::Block, std::min(answerMs, 5000));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return nullptr;
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(portalService);
    if (!owner.isValid())
        return nullptr;
    state->owner = owner.value();
    State *raw = state.get();
    state->receiver.onActivated
        = [raw](const QString &session, const QString &shortcut, const QDBusMessage &message) {
              raw->activated(session, shortcut, message);
          };
    QDBusConnection listening = bus;
    if (!listening.connect(portalService, portalPath, portalShortcutsInterface, QStringLiteral("Activated"),
                           &state->receiver,
                           SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap, QDBusMessage))))
        return nullptr;
    return std::unique_ptr<PortalShortcuts>(new PortalShortcuts(std::move(state)));
}

PortalShortcuts::PortalShortcuts(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
}

PortalShortcuts::~PortalShortcuts()
{
    QDBusConnection listening = m_state->connection.bus();
    listening.disconnect(portalService, portalPath, portalShortcutsInterface, QStringLiteral("Activated"),
                         &m_state->receiver,
                         SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap, QDBusMessage)));
    for (const auto &[key, entry] : m_state->held)
        m_state->closeSession(entry.session);
}

bool PortalShortcuts::bind(quint32 key, const Shortcut &shortcut, std::function<void()> action)
{
    release(key);
    const QString createToken = portalToken();
    QDBusMessage create = QDBusMessage::createMethodCall(portalService, portalPath, portalShortcutsInterface,
                                                         QStringLiteral("CreateSession"));
    create << QVariantMap { { QStringLiteral("handle_token"), createToken },
                            { QStringLiteral("session_handle_token"), portalToken() } };
    const std::optional<QVariantMap> created = m_state->ask(create, createToken);
    if (!created)
        return false;
    const QString session = portalPathText(created->value(QStringLiteral("session_handle")));
    if (session.isEmpty())
        return false;

    const QString bindToken = portalToken();
    QDBusMessage bindCall = QDBusMessage::createMethodCall(
        portalService, portalPath, portalShortcutsInterface, QStringLiteral("BindShortcuts"));
    const QList<PortalShortcutEntry> entries {
        { shortcut.name,
          { { QStringLiteral("description"), shortcut.description },
            { QStringLiteral("preferred_trigger"), shortcut.preferredTrigger } } }
    };
    bindCall << QVariant::fromValue(QDBusObjectPath(session)) << QVariant::fromValue(entries) << QString()
             << QVariantMap { { QStringLiteral("handle_token"), bindToken } };
    const std::optional<QVariantMap> bound = m_state->ask(bindCall, bindToken);
    if (!bound || !portalListsShortcut(*bound, shortcut.name)) {
        m_state->closeSession(session);
        return false;
    }
    m_state->held[key] = State::Held { session, shortcut.name, std::move(action) };
    return true;
}

void PortalShortcuts::release(quint32 key)
{
    const auto entry = m_state->held.find(key);
    if (entry == m_state->held.end())
        return;
    m_state->closeSession(entry->second.session);
    m_state->held.erase(entry);
}

} // namespace orvane::platform
