// Another program seen over a private accessibility bus, as assistive technology sees it: a private
// session bus, the accessibility bus its launcher (at-spi2-core) starts, an X server (one such desktop
// for the whole test program), and the program showing its window there with Qt's accessibility bridge
// on. The program says "shown" on its standard output once its window is up, and "done" after each
// command it reads from its standard input. Tests that include this link Platform and orvane_test_bus.
#pragma once

#include "Platform/Permissions.h"
#include "tests/Support/PrivateBus.h"
#include "tests/Support/XServer.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace orvane::testing {

// The desktop session every scene of a test program shares: a private session bus, an X server, and
// the accessibility bus its launcher starts, made at the first scene and ended with the application.
// libdbus keeps the session bus a process first reaches (its address included) and libatspi the
// accessibility bus it found through it, for the life of the process, as on a desktop, where the session
// outlives every application in it; a session of each scene's own would leave every scene after the
// first reading over the first one's closed connections.
class AccessibilityDesktop {
public:
    // With `problem` said when the session could not be made.
    static AccessibilityDesktop &shared()
    {
        if (!s_shared) {
            s_shared = new AccessibilityDesktop;
            qAddPostRoutine([] {
                delete s_shared;
                s_shared = nullptr;
            });
        }
        return *s_shared;
    }

    AccessibilityDesktop(const AccessibilityDesktop &) = delete;
    AccessibilityDesktop &operator=(const AccessibilityDesktop &) = delete;

    QString problem;
    // What a program shown on this desktop is started with.
    QProcessEnvironment environment;
    std::unique_ptr<platform::AccessibilitySupport> support;

private:
    AccessibilityDesktop()
    {
        const QString busLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
        if (m_bus.address.isEmpty() || !m_x.isRunning() || !m_runtime.isValid()
            || !QFileInfo::exists(busLauncher)) {
            problem = QStringLiteral("needs dbus-daemon, Xvfb and at-spi2-core");
            return;
        }
        // Readers find the accessibility bus through the session bus, as on a desktop.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address.toLocal8Bit());
        qunsetenv("AT_SPI_BUS_ADDRESS");
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address);
        environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
        // The launcher puts the accessibility bus's socket in the runtime folder, named after the display:
        // a folder of its own keeps it from any other bus.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        environment.insert(QStringLiteral("DISPLAY"), m_x.display());
        m_launcher.setProcessEnvironment(environment);
        m_launcher.start(busLauncher, { QStringLiteral("--launch-immediately") });
        const QDBusConnection session
            = QDBusConnection::connectToBus(m_bus.address, QStringLiteral("accessibility-scene"));
        const bool launched = waitOnBus(
            [&] { return session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); });
        QDBusConnection::disconnectFromBus(QStringLiteral("accessibility-scene"));
        if (!launched) {
            problem = QStringLiteral("the accessibility bus did not start");
            return;
        }
        support = std::make_unique<platform::AccessibilityBus>(2000, m_bus.address);
        support->enable();

        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Xvfb has no OpenGL: Qt Quick draws with its software renderer.
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    }

    ~AccessibilityDesktop()
    {
        m_launcher.terminate();
        if (!m_launcher.waitForFinished(3000))
            m_launcher.kill();
        m_launcher.waitForFinished(3000);
    }

    static inline AccessibilityDesktop *s_shared = nullptr;

    PrivateBus m_bus;
    XServer m_x;
    QTemporaryDir m_runtime;
    QProcess m_launcher;
};

// One program shown on the shared desktop, ended with the scene.
class AccessibilityScene {
public:
    AccessibilityScene(const QString &program, const QStringList &arguments)
    {
        AccessibilityDesktop &desktop = AccessibilityDesktop::shared();
        problem = desktop.problem;
        if (!problem.isEmpty())
            return;
        support = desktop.support.get();
        m_program.setProcessEnvironment(desktop.environment);
        m_program.start(program, arguments);
        if (!said("shown", 20000)) {
            problem = QStringLiteral("the program did not show its window");
            return;
        }
        pid = qint32(m_program.processId());
    }

    ~AccessibilityScene()
    {
        m_program.terminate();
        if (!m_program.waitForFinished(3000))
            m_program.kill();
        m_program.waitForFinished(3000);
    }

    AccessibilityScene(const AccessibilityScene &) = delete;
    AccessibilityScene &operator=(const AccessibilityScene &) = delete;

    // Has the program carry out a command and waits until it has.
    bool command(const QByteArray &command)
    {
        m_program.write(command + '\n');
        return said("done", 5000);
    }

    // Waits until the program says `line`; false when it does not within `ms` milliseconds.
    bool said(const QByteArray &line, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            while (m_program.canReadLine()) {
                if (m_program.readLine().trimmed() == line)
                    return true;
            }
            m_program.waitForReadyRead(100);
        }
        return false;
    }

    void endProgram()
    {
        m_program.terminate();
        m_program.waitForFinished(5000);
    }

    QString problem;
    qint32 pid = 0;
    // The desktop's accessibility support.
    platform::AccessibilitySupport *support = nullptr;

private:
    QProcess m_program;
};

} // namespace orvane::testing
