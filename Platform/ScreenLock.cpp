#include "Platform/ScreenLock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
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
constexpr int screenLockAnswerMs = 2000;

QDBusConnection screenLockBus(const std::optional<QString> &address, QDBusConnection::BusType type,
                              QStringList &made)
{
    if (!address)
        return type == QDBusConnection::SystemBus ? QDBusConnection::systemBus()
                                                  : QDBusConnection::sessionBus();
    const QString name
        = QStringLiteral("orvane-screen-lock-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    made.append(name);
    return QDBusConnection::connectToBus(*address, name);
}

} // namespace

ScreenLock::ScreenLock(const Buses &buses, QObject *parent)
    : QObject(parent)
{
    QDBusConnection system = screenLockBus(buses.system, QDBusConnection::SystemBus, m_privateConnections);
    if (system.isConnected()) {
        QDBusMessage get = QDBusMessage::createMethodCall(screenLockLogind, screenLockSessionPath,
                                                          QStringLiteral("org.freedesktop.DBus.Properties"),
                                                          QStringLiteral("Get"));
        get << screenLockSessionInterface << QStringLiteral("LockedHint");
        const QDBusReply<QDBusVariant> hint = system.call(get, QDBus::Block, screenLockAnswerMs);
        if (hint.isValid()) {
            m_source = Source::logind;
            m_locked = hint.value().variant().toBool();
            system.connect(screenLockLogind, screenLockSessionPath, screenLockSessionInterface,
                           QStringLiteral("Lock"), this, SLOT(sessionLocked()));
            system.connect(screenLockLogind, screenLockSessionPath, screenLockSessionInterface,
                           QStringLiteral("Unlock"), this, SLOT(sessionUnlocked()));
            system.connect(screenLockLogind, screenLockSessionPath,
                           QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this,
                           SLOT(sessionPropertiesChanged(QString, QVariantMap, QStringList)));
            return;
        }
    }
    QDBusConnection session = screenLockBus(buses.session, QDBusConnection::SessionBus, m_privateConnections);
    if (session.isConnected() && session.interface()->isServiceRegistered(screenLockSaver).value()) {
        m_source = Source::screenSaver;
        const QDBusMessage active
            = session.call(QDBusMessage::createMethodCall(screenLockSaver, screenLockSaverPath,
                                                          screenLockSaver, QStringLiteral("GetActive")),
                           QDBus::Block, screenLockAnswerMs);
        m_locked = active.type() == QDBusMessage::ReplyMessage && !active.arguments().isEmpty()
            && active.arguments().constFirst().toBool();
        session.connect(screenLockSaver, screenLockSaverPath, screenLockSaver,
                        QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    }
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
    if (interface == screenLockSessionInterface && hint != changed.constEnd() && hint->toBool() != m_locked)
        note(hint->toBool());
}

void ScreenLock::screenSaverActiveChanged(bool active)
{
    note(active);
}

void ScreenLock::note(bool locked)
{
    m_locked = locked;
    emit lockEvent(locked);
}

} // namespace orvane::platform
