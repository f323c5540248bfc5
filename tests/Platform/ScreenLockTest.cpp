// The screen lock read from a stand-in logind session on a private system bus, and from a stand-in
// screen saver on a private session bus when the system bus has no logind.
#include "Platform/ScreenLock.h"

#include "Platform/SingleInstance.h"
#include "tests/Support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace orvane::platform {
namespace {

class StandInSession : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Session")
    Q_PROPERTY(bool LockedHint READ lockedHint)

public:
    bool locked = false;
    // When set, the answer waits until the test lets it go (taken on the bus service's thread).
    QSemaphore *holdsTheAnswer = nullptr;
    bool lockedHint() const
    {
        if (holdsTheAnswer)
            holdsTheAnswer->acquire();
        return locked;
    }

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

TEST(ScreenLockTest, FollowsTheLogindSessionFirstThenTheScreenSaverElseNothing)
{
    testing::PrivateBus system;
    testing::PrivateBus session;
    if (system.address.isEmpty() || session.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";

    auto *saver = new StandInScreenSaver;
    saver->active = true;
    testing::BusService servedSaver(session.address, QStringLiteral("org.freedesktop.ScreenSaver"),
                                    { { QStringLiteral("/org/freedesktop/ScreenSaver"), saver } });
    ASSERT_TRUE(servedSaver.registered);
    {
        // No logind on the system bus: the screen saver tells.
        ScreenLock lock({ system.address, session.address });
        ASSERT_TRUE(testing::waitOnBus([&] { return lock.hasAnswered(); }));
        EXPECT_EQ(lock.source(), ScreenLock::Source::screenSaver);
        EXPECT_TRUE(lock.isLocked());
        QSignalSpy events(&lock, &ScreenLock::lockEvent);
        QMetaObject::invokeMethod(saver, [saver] { emit saver->ActiveChanged(false); });
        ASSERT_TRUE(testing::waitOnBus([&] { return events.count() == 1; }));
        EXPECT_FALSE(events.at(0).at(0).toBool());
        EXPECT_FALSE(lock.isLocked());
    }

    auto *logind = new StandInSession;
    testing::BusService servedSession(system.address, QStringLiteral("org.freedesktop.login1"),
                                      { { QStringLiteral("/org/freedesktop/login1/session/auto"), logind } });
    ASSERT_TRUE(servedSession.registered);
    {
        ScreenLock lock({ system.address, session.address });
        ASSERT_TRUE(testing::waitOnBus([&] { return lock.hasAnswered(); }));
        EXPECT_EQ(lock.source(), ScreenLock::Source::logind);
        EXPECT_FALSE(lock.isLocked());
        QSignalSpy events(&lock, &ScreenLock::lockEvent);
        QMetaObject::invokeMethod(logind, [logind] { emit logind->Lock(); });
        ASSERT_TRUE(testing::waitOnBus([&] { return events.count() == 1; }));
        EXPECT_TRUE(lock.isLocked());
        QMetaObject::invokeMethod(logind, [logind] { emit logind->Unlock(); });
        ASSERT_TRUE(testing::waitOnBus([&] { return events.count() == 2; }));
        EXPECT_FALSE(lock.isLocked());
    }

    // Neither: no lock events, never locked.
    testing::PrivateBus empty;
    ScreenLock none({ empty.address, empty.address });
    QSignalSpy answered(&none, &ScreenLock::answered);
    ASSERT_TRUE(testing::waitOnBus([&] { return none.hasAnswered(); }));
    EXPECT_EQ(none.source(), ScreenLock::Source::none);
    EXPECT_FALSE(none.isLocked());
    EXPECT_EQ(answered.count(), 1);
}

// A start asks while its window draws its first frame: the lock is made without waiting for logind's
// answer, counts as unlocked until then, and takes the answer (a locked screen here) when it comes.
TEST(ScreenLockTest, AsksWithoutWaitingForTheAnswerAndTakesItWhenItComes)
{
    testing::PrivateBus system;
    testing::PrivateBus session;
    if (system.address.isEmpty() || session.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QSemaphore holdsTheAnswer;
    auto *logind = new StandInSession;
    logind->locked = true;
    logind->holdsTheAnswer = &holdsTheAnswer;
    testing::BusService served(system.address, QStringLiteral("org.freedesktop.login1"),
                               { { QStringLiteral("/org/freedesktop/login1/session/auto"), logind } });
    ASSERT_TRUE(served.registered);
    // The service's thread is let go whatever happens, so that it can end.
    const auto letGo = qScopeGuard([&holdsTheAnswer] { holdsTheAnswer.release(8); });

    ScreenLock lock({ system.address, session.address });
    QSignalSpy answered(&lock, &ScreenLock::answered);
    QSignalSpy events(&lock, &ScreenLock::lockEvent);
    EXPECT_FALSE(lock.hasAnswered());
    EXPECT_EQ(lock.source(), ScreenLock::Source::none);
    EXPECT_FALSE(lock.isLocked());

    holdsTheAnswer.release();
    ASSERT_TRUE(testing::waitOnBus([&] { return answered.count() == 1; }));
    EXPECT_EQ(lock.source(), ScreenLock::Source::logind);
    EXPECT_TRUE(lock.isLocked());
    EXPECT_TRUE(events.isEmpty()) << "an answer is no lock event";
    // And it follows the session from then on.
    QMetaObject::invokeMethod(logind, [logind] { emit logind->Unlock(); });
    ASSERT_TRUE(testing::waitOnBus([&] { return events.count() == 1; }));
    EXPECT_FALSE(lock.isLocked());
    EXPECT_EQ(answered.count(), 1);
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

// The first launch's main thread may be busy for seconds (opening its window on a loaded machine): a
// later launch is answered all the same, and the request reaches the main thread once it is free. The
// same on a bus given by address and on the session bus of the environment, as the application uses.
TEST(SingleInstanceTest, ALaterLaunchIsAnsweredWhileTheFirstIsBusy)
{
    testing::PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    const QByteArray sessionBefore = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    for (const bool sessionBus : { false, true }) {
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        SingleInstance first(home.path(), sessionBus ? std::nullopt : std::optional(bus.address));
        ASSERT_EQ(first.claim(), InstanceClaim::owned) << sessionBus;
        QSignalSpy shown(&first, &SingleInstance::showRequested);

        // This thread waits for the later launch without running its events, as a busy one would.
        std::optional<InstanceClaim> later;
        std::thread launch([&] {
            SingleInstance second(home.path() + QStringLiteral("/."), bus.address);
            later = second.claim();
        });
        launch.join();
        EXPECT_EQ(later, InstanceClaim::shownElsewhere) << sessionBus;
        EXPECT_TRUE(shown.isEmpty()) << "the request waits for this thread";
        EXPECT_TRUE(shown.wait(5000)) << sessionBus;
        EXPECT_EQ(shown.size(), 1) << sessionBus;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", sessionBefore);
}

} // namespace
} // namespace orvane::platform

#include "ScreenLockTest.moc"
