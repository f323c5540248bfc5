// The selected text of another application, read over a private accessibility bus: a small Qt program
// on a private X server holds a text field with a selection, and the panel's reader finds it through
// AT-SPI, or refuses it when the field is a password field; following the focus, the reader reads the
// field that last took it, also where no bounded search reaches, until that field goes.
#include "OrvaneAgentUI/Panel/FocusedSelection.h"
#include "OrvaneAgentUI/Panel/PanelHost.h"
#include "OrvaneAgentUI/Panel/SummonPanel.h"
#include "Platform/Permissions.h"
#include "tests/OrvaneAgentUI/Panel/FakePanelWindow.h"
#include "tests/OrvaneAgentUI/Panel/PanelTestRuns.h"
#include "tests/Support/AccessibilityScene.h"
#include "tests/Support/PlatformFakes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>
#include <thread>

namespace orvane::agentui {
namespace {

// The program with the field on a private X server, seen over a private accessibility bus.
class SelectionScene : public testing::AccessibilityScene {
public:
    explicit SelectionScene(const QStringList &arguments)
        : AccessibilityScene(QStringLiteral(ORVANE_SELECTION_FIELD), arguments)
    {
    }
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
    SelectionScene scene(c.password ? QStringList { QStringLiteral("--password") } : QStringList {});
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

// Waits, letting the event loop deliver the accessibility bus's events, until `done` holds.
bool selectionSettles(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

QString selectedText(platform::AccessibilityReading &reader)
{
    const auto read = FocusedSelection::read(reader);
    return read ? read->text : QString();
}

// Moves the focus to alpha until the reader reads it: the program hears that the focus is followed a
// moment after the reader starts listening, and says nothing of focus changes before.
bool alphaHeard(SelectionScene &scene, platform::AtspiReading &reader)
{
    for (int i = 0; i < 20; ++i) {
        if (!scene.command("focus alpha"))
            return false;
        if (selectionSettles([&] { return selectedText(reader) == u"alpha words"; }, 1000))
            return true;
        scene.command("focus field");
    }
    return false;
}

TEST(SelectionFollowingTest, TheFieldThatLastTookTheFocusIsReadUntilItGoes)
{
    SelectionScene scene({ QStringLiteral("--crowded") });
    if (!scene.problem.isEmpty())
        GTEST_SKIP() << scene.problem.toStdString();
    const qint32 pid = scene.pid;
    platform::AtspiReading reader([] { return true; }, *scene.support, [pid] { return pid; });
    // Only the main thread's event loop hears the bus.
    bool elsewhere = true;
    std::thread([&] { elsewhere = reader.followFocus(true); }).join();
    EXPECT_FALSE(elsewhere);
    ASSERT_TRUE(reader.followFocus(true));
    EXPECT_TRUE(reader.followsFocus());
    // The first field took the focus before anyone listened: the search finds it, past the 2,100 rows.
    EXPECT_EQ(focusedRole(reader, pid), QStringLiteral("text"));
    EXPECT_EQ(selectedText(reader), "the chosen words");

    // Alpha and beta lie deeper than the search reaches: only the focus they took says where they are.
    ASSERT_TRUE(alphaHeard(scene, reader));
    ASSERT_TRUE(scene.command("focus beta"));
    EXPECT_TRUE(selectionSettles([&] { return selectedText(reader) == u"beta words"; }, 5000));
    EXPECT_EQ(reader.rememberedApplications(), 1);

    // Beta goes and the first field takes the focus, without a word to the bus: the object beta was is
    // gone, so it is forgotten and the search finds the first field.
    ASSERT_TRUE(scene.command("quietly drop beta"));
    EXPECT_EQ(selectedText(reader), "the chosen words");
    EXPECT_EQ(reader.rememberedApplications(), 0);

    // Turned off, the reader forgets and hears nothing more.
    ASSERT_TRUE(alphaHeard(scene, reader));
    reader.followFocus(false);
    EXPECT_FALSE(reader.followsFocus());
    EXPECT_EQ(reader.rememberedApplications(), 0);
    EXPECT_EQ(selectedText(reader), QString()) << "the search does not reach alpha";
    ASSERT_TRUE(scene.command("focus beta"));
    ASSERT_TRUE(scene.command("focus alpha"));
    selectionSettles([] { return false; }, 300);
    EXPECT_EQ(reader.rememberedApplications(), 0);

    // Following again, an application that leaves the bus is forgotten.
    ASSERT_TRUE(reader.followFocus(true));
    ASSERT_TRUE(alphaHeard(scene, reader));
    EXPECT_EQ(reader.rememberedApplications(), 1);
    scene.endProgram();
    EXPECT_TRUE(selectionSettles([&] { return reader.rememberedApplications() == 0; }, 5000));
}

TEST(SelectionHostTest, SummoningReadsTheSelectionOfTheActiveWindowsProgram)
{
    SelectionScene scene({});
    if (!scene.problem.isEmpty())
        GTEST_SKIP() << scene.problem.toStdString();
    auto windows = std::make_shared<platform::FakeWindowManager>();
    const std::unique_ptr<PanelHost> host = PanelHost::onDesktop(windows, *scene.support);
    test::PanelTestRuns runs;
    test::FakePanelWindow window;
    SummonPanel panel(runs.model, runs.context, nullptr);
    panel.window = &window;
    host->wire(panel);
    // The program registers with the accessibility bus a moment after it shows its window.
    windows->setAvailable(true);
    windows->activate(scene.pid);
    host->setSelectionAllowed(true);
    EXPECT_TRUE(selectionSettles([&] { return host->selection().has_value(); }, 15000));

    enum class Front { program, thisOne, none };
    const struct {
        const char *name;
        bool allowed;
        bool x11;
        Front front;
        std::optional<AttachedText> expected;
    } cases[] = {
        { "the program in front", true, true, Front::program,
          AttachedText { QStringLiteral("the chosen words"), QStringLiteral("Selection Field") } },
        { "the setting off", false, true, Front::program, std::nullopt },
        { "this application in front", true, true, Front::thisOne, std::nullopt },
        { "no window active", true, true, Front::none, std::nullopt },
        { "no X11", true, false, Front::program, std::nullopt },
    };
    for (const auto &c : cases) {
        host->setSelectionAllowed(c.allowed);
        windows->setAvailable(c.x11);
        windows->activate(c.front == Front::program ? std::optional(scene.pid)
                              : c.front == Front::thisOne
                              ? std::optional(qint32(QCoreApplication::applicationPid()))
                              : std::nullopt);
        window.visible = false;
        panel.state().setPresented(false);
        panel.state().setAttachment(std::nullopt);
        panel.summon();
        EXPECT_EQ(panel.state().attachment(), c.expected) << c.name;
    }
}

} // namespace
} // namespace orvane::agentui
