#include "tests/Support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusVirtualObject>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QUuid>

namespace orvane::testing {

PrivateBus::PrivateBus()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        return;
    m_daemon.start(
        daemon,
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address") });
    if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10000))
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    m_daemon.terminate();
    m_daemon.waitForFinished();
}

BusService::BusService(const QString &address, const QString &service,
                       const QList<std::pair<QString, QObject *>> &objects)
    : m_name(QStringLiteral("served-") + QUuid::createUuid().toString(QUuid::Id128))
{
    // Registered first: an object's bus helpers are its children and move with it.
    QDBusConnection bus = QDBusConnection::connectToBus(address, m_name);
    registered = bus.isConnected();
    for (const auto &[path, object] : objects) {
        m_objects.append({ path, object });
        if (auto *answering = qobject_cast<QDBusVirtualObject *>(object))
            registered = bus.registerVirtualObject(path, answering, QDBusConnection::SubPath) && registered;
        else
            registered
                = bus.registerObject(path, object,
                                     QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots
                                         | QDBusConnection::ExportAllSignals)
                && registered;
        object->moveToThread(&m_thread);
    }
    registered = registered && bus.registerService(service);
    m_thread.start();
}

BusService::~BusService()
{
    // Taken off the bus first, then deleted on their own thread, and only then the connection goes: the
    // bus connection's thread watches each exported object's destruction, and an object deleted on
    // another thread after the connection went left that thread a queued call on a deleted object (a
    // crash in Qt D-Bus's thread). A deferred deletion still waiting when the thread's loop stops is
    // carried out as the thread finishes.
    QDBusConnection bus(m_name);
    for (const auto &[path, object] : std::as_const(m_objects)) {
        bus.unregisterObject(path, QDBusConnection::UnregisterTree);
        object->deleteLater();
    }
    m_thread.quit();
    m_thread.wait();
    QDBusConnection::disconnectFromBus(m_name);
}

QDBusConnection BusService::connection() const
{
    return QDBusConnection(m_name);
}

StandInObject::StandInObject(Answer answer)
    : m_answer(std::move(answer))
{
}

bool StandInObject::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_calls.append(message);
    }
    const QDBusMessage reply = m_answer(message);
    if (reply.type() == QDBusMessage::InvalidMessage)
        return false;
    QDBusConnection(connection).send(reply);
    return true;
}

QList<QDBusMessage> StandInObject::calls() const
{
    const QMutexLocker lock(&m_mutex);
    return m_calls;
}

QList<QDBusMessage> StandInObject::calls(const QString &member) const
{
    QList<QDBusMessage> found;
    for (const QDBusMessage &call : calls())
        if (call.member() == member)
            found.append(call);
    return found;
}

bool waitOnBus(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

} // namespace orvane::testing
