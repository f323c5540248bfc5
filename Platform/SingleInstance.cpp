/*
 * Claims a session-bus name derived from a home folder and, when another process holds that name,
 * calls Show on that process instead. claim() connects, starts a thread for the InstanceDoor,
 * exports the door and then requests the name. An incoming Show runs on the door's thread and
 * reaches showRequested through a queued connection. The destructor takes this down again, relying
 * on the connection name and ownership flag that claim() stored.
 */
#include "Platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QUuid>

namespace orvane::platform {

namespace {

const QString singleInstancePath = QStringLiteral("/org/orvane/Quon");
// The same string as the class info of InstanceDoor. claim() exports the door under it and also
// calls Show through it, so both sides of a launch depend on it.
const QString singleInstanceInterface = QStringLiteral("org.orvane.Quon.Instance");
constexpr int singleInstanceAnswerMs = 5000;

} // namespace

SingleInstance::SingleInstance(QString home, std::optional<QString> busAddress, QObject *parent)
    : QObject(parent)
    , m_home(std::move(home))
    , m_busAddress(std::move(busAddress))
{
}

SingleInstance::~SingleInstance()
{
    // Empty until claim() has run, so an object that never claimed has nothing to undo on the bus.
    if (!m_connectionName.isEmpty()) {
        {
            QDBusConnection bus(m_connectionName);
            if (m_owns) {
                bus.unregisterService(busName(m_home));
                bus.unregisterObject(singleInstancePath);
            }
        }
        // The connection opened for a given address belongs to this object; the default session
        // bus is shared within the process and stays open.
        if (m_busAddress)
            QDBusConnection::disconnectFromBus(m_connectionName);
    }
    // The door is gone from the bus: its thread ends, and then nothing can reach it.
    m_doorThread.quit();
    m_doorThread.wait();
    m_door.reset();
}

QString SingleInstance::busName(const QString &home)
{
    // Trailing slashes and dot parts drop out: "/home/a/" and "/home/b/../a" both hash as
    // "/home/a".
    const QString clean = QDir::cleanPath(QDir(home).absolutePath());
    const QByteArray digest = QCryptographicHash::hash(clean.toUtf8(), QCryptographicHash::Sha256).toHex();
    // A name's elements may not start with a digit: the digest follows a letter.
    return QStringLiteral("org.orvane.Quon.h") + QString::fromLatin1(digest.left(24));
}

InstanceClaim SingleInstance::claim()
{
    QDBusConnection bus = m_busAddress
        ? QDBusConnection::connectToBus(*m_busAddress,
                                        QStringLiteral("orvane-instance-") + QUuid::createUuid().toString())
        : QDBusConnection::sessionBus();
    m_connectionName = bus.name();
    if (!bus.isConnected())
        return InstanceClaim::unguarded;

    const QString name = busName(m_home);
    m_door = std::make_unique<InstanceDoor>();
    connect(m_door.get(), &InstanceDoor::showAsked, this, &SingleInstance::showRequested,
            Qt::QueuedConnection);
    m_doorThread.setObjectName(QStringLiteral("instance door"));
    m_door->moveToThread(&m_doorThread);
    m_doorThread.start();
    // The object first, so that a launch that finds the name finds the object behind it.
    if (!bus.registerObject(singleInstancePath, singleInstanceInterface, m_door.get(),
                            QDBusConnection::ExportScriptableSlots))
        return InstanceClaim::unguarded;
    // Without queueing, a launch that loses gets its answer at once instead of waiting in line for
    // the name.
    if (bus.interface()
            ->registerService(name, QDBusConnectionInterface::DontQueueService,
                              QDBusConnectionInterface::DontAllowReplacement)
            .value()
        == QDBusConnectionInterface::ServiceRegistered) {
        m_owns = true;
        return InstanceClaim::owned;
    }
    bus.unregisterObject(singleInstancePath);

    const QDBusMessage call = QDBusMessage::createMethodCall(name, singleInstancePath,
                                                             singleInstanceInterface, QStringLiteral("Show"));
    // An error reply, including the one for a timeout, leads to unguarded.
    const QDBusMessage reply = bus.call(call, QDBus::Block, singleInstanceAnswerMs);
    return reply.type() == QDBusMessage::ReplyMessage ? InstanceClaim::shownElsewhere
                                                      : InstanceClaim::unguarded;
}

} // namespace orvane::platform
