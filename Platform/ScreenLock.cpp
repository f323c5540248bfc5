/*
 * Learns over D-Bus whether the screen is locked and then follows the changes. The constructor
 * asks logind on the system bus; when that bus is not connected or the reply is of no use, the
 * question passes to the screen saver on the session bus, and failing that the answer goes out
 * with no source. The source that replies has its signals connected to the private slots, which
 * store the state and emit the event through note(). Replies and events both end in answer(),
 * whose flag keeps `answered` to one emission.
 */
#include "Platform/ScreenLock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QUuid>

namespace orvane::platform {

namespace {

const QString screenLockLogind = QStringLiteral("org.freedesktop.login1");
// logind resolves "auto" to the caller's own session.
const QString screenLockSessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");
const QString screenLockSessionInterface = QStringLiteral("org.freedesktop.login1.Session");
const QString screenLockSaver = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenLockSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
// Bounds one call, not the whole search: logind, NameHasOwner and GetActive are asked in turn, so
// with slow services `answered` can take about 3 x 2000 ms.
constexpr int screenLockAnswerMs = 2000;

// A shared process connection is not entered in `made`, so the destructor leaves it open for its
// other users.
QDBusConnection screenLockBus(const std::optional<QString> &address, QDBusConnection::BusType type,
                              QStringList &made)
{
    if (!address)
        return type == QDBusConnection::SystemBus ? QDBusConnection::systemBus()
                                                  : QDBusConnection::sessionBus();
    // Qt hands back the existing connection when a name is already in use; the UUID gives two
    // objects on the same address a connection each.
    const QString name
        = QStringLiteral("orvane-screen-lock-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    made.append(name);
    return QDBusConnection::connectToBus(*address, name);
}

} // namespace

// Nothing here waits for an answer: a start asks while its window draws its first frame, and logind
// or a screen saver may take up to `screenLockAnswerMs` to answer.
ScreenLock::ScreenLock(const Buses &buses, QObject *parent)
    : QObject(parent)
{
    m_system = screenLockBus(buses.system, QDBusConnection::SystemBus, m_privateConnections);
    m_session = screenLockBus(buses.session, QDBusConnection::SessionBus, m_privateConnections);
    // With no session bus either, answer() runs inside this constructor, before a caller can
    // connect to `answered`; such a caller has to look at hasAnswered() first.
    if (!m_system.isConnected()) {
        askTheScreenSaver();
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(screenLockLogind, screenLockSessionPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << screenLockSessionInterface << QStringLiteral("LockedHint");
    whenAnswered(m_system.asyncCall(get, screenLockAnswerMs), [this](const QDBusMessage &hint) {
        // A timeout arrives here as an error message, so it leads to the screen saver just as a
        // refusal does.
        if (hint.type() != QDBusMessage::ReplyMessage || hint.arguments().isEmpty()) {
            askTheScreenSaver();
            return;
        }
        m_source = Source::logind;
        // Properties.Get wraps the value in a D-Bus variant, which has to be unwrapped before
        // toBool().
        m_locked = qvariant_cast<QDBusVariant>(hint.arguments().constFirst()).variant().toBool();
        m_system.connect(screenLockLogind, screenLockSessionPath, screenLockSessionInterface,
                         QStringLiteral("Lock"), this, SLOT(sessionLocked()));
        m_system.connect(screenLockLogind, screenLockSessionPath, screenLockSessionInterface,
                         QStringLiteral("Unlock"), this, SLOT(sessionUnlocked()));
        // The hint can change without a Lock or Unlock signal, so its changes are watched as well.
        m_system.connect(screenLockLogind, screenLockSessionPath,
                         QStringLiteral("org.freedesktop.DBus.Properties"),
                         QStringLiteral("PropertiesChanged"), this,
                         SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
        answer();
    });
}

// Only a screen saver already running is asked: a call to one not running would have the bus start it.
void ScreenLock::askTheScreenSaver()
{
    if (!m_session.isConnected()) {
        answer();
        return;
    }
    QDBusMessage owned = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    owned << screenLockSaver;
    // The bus itself answers NameHasOwner. An error, an empty reply and "false" end alike: source
    // none, screen unlocked.
    whenAnswered(m_session.asyncCall(owned, screenLockAnswerMs), [this](const QDBusMessage &reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()
            || !reply.arguments().constFirst().toBool()) {
            answer();
            return;
        }
        m_source = Source::screenSaver;
        // Connected before GetActive is sent, so that a change during the call is not missed.
        m_session.connect(screenLockSaver, screenLockSaverPath, screenLockSaver,
                          QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
        const QDBusMessage getActive = QDBusMessage::createMethodCall(
            screenLockSaver, screenLockSaverPath, screenLockSaver, QStringLiteral("GetActive"));
        // A failed GetActive counts as unlocked, but the source stays screenSaver and later
        // ActiveChanged signals are still followed.
        whenAnswered(m_session.asyncCall(getActive, screenLockAnswerMs), [this](const QDBusMessage &active) {
            // An ActiveChanged that came first is newer than this answer.
            if (!m_answered)
                m_locked = active.type() == QDBusMessage::ReplyMessage && !active.arguments().isEmpty()
                    && active.arguments().constFirst().toBool();
            answer();
        });
    });
}

// `then` runs from the event loop. The watcher is a child of this object and the connection has it
// as context, so no callback reaches a destroyed ScreenLock.
void ScreenLock::whenAnswered(const QDBusPendingCall &call, std::function<void(const QDBusMessage &)> then)
{
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then = std::move(then)] {
        // Deleted later because this runs inside the watcher's own signal, and its reply is still
        // read below.
        watcher->deleteLater();
        then(watcher->reply());
    });
}

void ScreenLock::answer()
{
    if (m_answered)
        return;
    // Set before the signal, so that a slot sees hasAnswered() true and a nested call returns
    // above.
    m_answered = true;
    emit answered();
}

ScreenLock::~ScreenLock()
{
    for (const QString &name : std::as_const(m_privateConnections))
        QDBusConnection::disconnectFromBus(name);
}

void ScreenLock::sessionLocked()
{
    note(true);
}

void ScreenLock::sessionUnlocked()
{
    note(false);
}

void ScreenLock::sessionPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                          const QStringList &)
{
    const auto hint = changed.constFind(QStringLiteral("LockedHint"));
    // After a Lock signal m_locked is already true, so the hint turning true sends no second
    // event; a hint that changes alone does.
    if (interface == screenLockSessionInterface && hint != changed.constEnd() && hint->toBool() != m_locked)
        note(hint->toBool());
}

void ScreenLock::screenSaverActiveChanged(bool active)
{
    note(active);
}

void ScreenLock::note(bool locked)
{
    // Stored before either signal goes out: slots of `answered` and of `lockEvent` both read the
    // new state from isLocked().
    m_locked = locked;
    // A lock event is an answer too: the state it tells is newer than any reply still on its way.
    answer();
    emit lockEvent(locked);
}

} // namespace orvane::platform
