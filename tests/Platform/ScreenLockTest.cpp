// The screen lock read from a stand-in logind session on a private system bus, and from a stand-in
// screen saver on a private session bus when the system bus has no logind.
#include "Platform/ScreenLock.h"

#include "Platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

class StandInSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)

public:
    bool locked = false;
    bool lockedHint() const { return locked; }

signals:
    void Lock();
    void Unlock();
};

class StandInScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    bool active = false;

public slots:
    bool GetActive() { return active; }

signals:
    void ActiveChanged(bool active);
};

// A private bus, its daemon ended with the object.
class PrivateBus {
public:
    PrivateBus()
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
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }

    QString address;

private:
    QProcess m_daemon;
};

// Serves `object` under `service` at `path` from a thread of its own, so that this thread may wait
// for answers.
class Served {
public:
    Served(const QString &address, const QString &service, const QString &path, QObject *object)
        : m_name(QStringLiteral("served-") + service)
        , m_object(object)
    {
        // Registered first: the object's bus helpers are its children and move with it.
        QDBusConnection bus = QDBusConnection::connectToBus(address, m_name);
        registered = bus.registerObject(path, object,
                                        QDBusConnection::ExportAllProperties | QDBusConnection::ExportAllSlots
                                            | QDBusConnection::ExportAllSignals)
            && bus.registerService(service);
        object->moveToThread(&m_thread);
        m_thread.start();
    }
    ~Served()
    {
        QDBusConnection::disconnectFromBus(m_name);
        m_thread.quit();
        m_thread.wait();
        delete m_object;
    }

    bool registered = false;

private:
    QString m_name;
    QObject *m_object;
    QThread m_thread;
};

bool waitFor(const std::function<bool()> &done)
{
    const QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(ScreenLockTest, FollowsTheLogindSessionFirstThenTheScreenSaverElseNothing)
{
    PrivateBus system;
    PrivateBus session;
    if (system.address.isEmpty() || session.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";

    auto *saver = new StandInScreenSaver;
    saver->active = true;
    Served servedSaver(session.address, QStringLiteral("org.freedesktop.ScreenSaver"),
                       QStringLiteral("/org/freedesktop/ScreenSaver"), saver);
    ASSERT_TRUE(servedSaver.registered);
    {
        // No logind on the system bus: the screen saver tells.
        ScreenLock lock({ system.address, session.address });
        EXPECT_EQ(lock.source(), ScreenLock::Source::screenSaver);
        EXPECT_TRUE(lock.isLocked());
        QSignalSpy events(&lock, &ScreenLock::lockEvent);
        QMetaObject::invokeMethod(saver, [saver] { emit saver->ActiveChanged(false); });
        ASSERT_TRUE(waitFor([&] { return events.count() == 1; }));
        EXPECT_FALSE(events.at(0).at(0).toBool());
        EXPECT_FALSE(lock.isLocked());
    }

    auto *logind = new StandInSession;
    Served servedSession(system.address, QStringLiteral("org.freedesktop.login1"),
                         QStringLiteral("/org/freedesktop/login1/session/auto"), logind);
    ASSERT_TRUE(servedSession.registered);
    {
        ScreenLock lock({ system.address, session.address });
        EXPECT_EQ(lock.source(), ScreenLock::Source::logind);
        EXPECT_FALSE(lock.isLocked());
        QSignalSpy events(&lock, &ScreenLock::lockEvent);
        QMetaObject::invokeMethod(logind, [logind] { emit logind->Lock(); });
        ASSERT_TRUE(waitFor([&] { return events.count() == 1; }));
        EXPECT_TRUE(lock.isLocked());
        QMetaObject::invokeMethod(logind, [logind] { emit logind->Unlock(); });
        ASSERT_TRUE(waitFor([&] { return events.count() == 2; }));
        EXPECT_FALSE(lock.isLocked());
    }

    // Neither: no lock events, never locked.
    PrivateBus empty;
    ScreenLock none({ empty.address, empty.address });
    EXPECT_EQ(none.source(), ScreenLock::Source::none);
    EXPECT_FALSE(none.isLocked());
}

TEST(SingleInstanceTest, TheNameIsTheHomeFoldersOwn)
{
    EXPECT_EQ(SingleInstance::busName(QStringLiteral("/home/ada")),
              SingleInstance::busName(QStringLiteral("/home/ada/./")));
    EXPECT_NE(SingleInstance::busName(QStringLiteral("/home/ada")),
              SingleInstance::busName(QStringLiteral("/home/ada/sandbox")));
    EXPECT_TRUE(
        SingleInstance::busName(QStringLiteral("/home/ada")).startsWith(QStringLiteral("org.orvane.Quon.h")));
}

} // namespace
} // namespace orvane::platform

#include "ScreenLockTest.moc"
