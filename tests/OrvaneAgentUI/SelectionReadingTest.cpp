// The selected text of another application, read over a private accessibility bus: a small Qt program
// on a private X server holds a text field with a selection, and the panel's reader finds it through
// AT-SPI, or refuses it when the field is a password field.
#include "OrvaneAgentUI/Panel/FocusedSelection.h"
#include "Platform/Permissions.h"
#include "tests/Support/PrivateBus.h"
#include "tests/Support/XServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

const QString busLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

// The session bus, the accessibility bus its launcher starts, an X server and the program showing its
// field; `problem` says why one of them could not start.
class SelectionScene {
public:
    explicit SelectionScene(bool password)
    {
        if (m_bus.address.isEmpty() || !m_x.isRunning() || !m_runtime.isValid()
            || !QFileInfo::exists(busLauncher)) {
            problem = QStringLiteral("needs dbus-daemon, Xvfb and at-spi2-core");
            return;
        }
        // The reader finds the accessibility bus through the session bus, as on a desktop.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.address.toLocal8Bit());
        qunsetenv("AT_SPI_BUS_ADDRESS");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
            = QDBusConnection::connectToBus(m_bus.address, QStringLiteral("selection-scene"));
        const bool launched = testing::waitOnBus(
            [&] { return session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(); });
        QDBusConnection::disconnectFromBus(QStringLiteral("selection-scene"));
        if (!launched) {
            problem = QStringLiteral("the accessibility bus did not start");
            return;
        }
        support = std::make_unique<platform::AccessibilityBus>(2000, m_bus.address);
        support->enable();

        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        m_program.setProcessEnvironment(environment);
        m_program.start(QStringLiteral(ORVANE_SELECTION_FIELD),
                        password ? QStringList { QStringLiteral("--password") } : QStringList {});
        if (!m_program.waitForReadyRead(20000)) {
            problem = QStringLiteral("the program with the field did not show it");
            return;
        }
        pid = qint32(m_program.processId());
    }

    ~SelectionScene()
    {
        for (QProcess *process : { &m_program, &m_launcher }) {
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(3000);
        }
    }

    QString problem;
    qint32 pid = 0;
    std::unique_ptr<platform::AccessibilitySupport> support;

private:
    testing::PrivateBus m_bus;
    testing::XServer m_x;
    QTemporaryDir m_runtime;
    QProcess m_launcher;
    QProcess m_program;
};

// The role of the program's focused element once the reader reaches it (the program registers with the
// accessibility bus a moment after it shows its window).
std::optional<QString> focusedRole(platform::AccessibilityReading &reader, qint32 pid)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 15000) {
        if (const auto app = reader.application(pid)) {
            const auto focused = app->element->elementValue(FocusedSelection::Attribute::focusedUIElement);
            if (focused.value && *focused.value)
                if (const auto role = (*focused.value)->stringValue(FocusedSelection::Attribute::role).value)
                    return role;
        }
        QThread::msleep(100);
    }
    return std::nullopt;
}

struct SelectionCase {
    const char *name;
    bool password;
    const char *role;
    std::optional<AttachedText> expected;
    friend void PrintTo(const SelectionCase &c, std::ostream *out) { *out << c.name; }
};

class SelectionReadingTest : public ::testing::TestWithParam<SelectionCase> { };

TEST_P(SelectionReadingTest, ReadsTheFocusedFieldsSelectionUnlessItIsSecret)
{
    const SelectionCase &c = GetParam();
    SelectionScene scene(c.password);
    if (!scene.problem.isEmpty())
        GTEST_SKIP() << scene.problem.toStdString();
    const qint32 pid = scene.pid;
    platform::AtspiReading reader([] { return true; }, *scene.support, [pid] { return pid; });

    ASSERT_TRUE(reader.isTrusted());
    EXPECT_EQ(focusedRole(reader, pid), QString::fromUtf8(c.role));
    EXPECT_EQ(FocusedSelection::read(reader), c.expected);

    // The same field while the user has not let the application read selections.
    platform::AtspiReading refused([] { return false; }, *scene.support, [pid] { return pid; });
    EXPECT_EQ(FocusedSelection::read(refused), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, SelectionReadingTest,
    ::testing::Values(SelectionCase { "plain", false, "text",
                                      AttachedText { QStringLiteral("the chosen words"),
                                                     QStringLiteral("Selection Field") } },
                      SelectionCase { "password", true, "password text", std::nullopt }),
    [](const ::testing::TestParamInfo<SelectionCase> &param) { return std::string(param.param.name); });

} // namespace
} // namespace orvane::agentui
