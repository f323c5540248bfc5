/*
 * Checks what start-up decides from a command line, an environment and a device folder, and how a
 * window frame turns into words and back. Each row of launchCases becomes one parameterised test,
 * which sets up the environment and the device folder, calls planStartup and compares the outcome
 * with the row. A row with an error expects a refusal and ends there; the other rows go on to the
 * window, drawing and sandbox decisions. The frame test at the end shares nothing with the table.
 */
#include "Orvane_Quon/Startup/StartupPlan.h"
#include "Orvane_Quon/Startup/WindowFrame.h"
#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace orvane::quon {
namespace {

// Relative sandbox paths are resolved against this folder: "fixtures/home" has to come out as
// "/home/ada/work/fixtures/home".
const QString workingFolder = QStringLiteral("/home/ada/work");

// The defaults describe a plain launch that opens its window, has a render node and no sandbox, so
// a row names only what differs. Designated initialisers must follow declaration order, so moving
// a field here can stop the table from compiling.
struct LaunchCase {
    const char *name = "";
    QStringList arguments = {};
    bool underTestRunner = false;
    bool renderNode = true; // the computer's device folder holds a DRM render node
    // Inserted after HOME and the test runner's variable, so a row that names either of them
    // replaces its value.
    std::vector<std::pair<const char *, const char *>> environment = {};
    // What start-up should decide; an error sentence when the command line is refused.
    std::optional<QString> error = std::nullopt;
    // This field and the two below are compared only when error is empty.
    bool opensWindow = true;
    std::optional<QString> sandboxPath = std::nullopt;
    bool drawsInSoftware = false;
};

// Compared as a whole sentence, so a change of wording in start-up has to be made here too. It
// must stay above launchCases, whose rows copy it while the file's globals are initialised from
// top to bottom.
const QString missingFolder
    = QStringLiteral("Orvane Quon cannot start: -sandbox must be followed by the path of a folder.");

// Test output names the case instead of dumping its bytes.
void PrintTo(const LaunchCase &c, std::ostream *out)
{
    *out << c.name;
}

// The folder is whatever follows the first exact "-sandbox", made absolute and cleaned: in
// "/srv/a/../b/./c/" the ".." cancels "a", the "." and the last slash vanish, and "/srv/b/c" is
// left. Software drawing follows from a missing render node or Mesa's switch, but a non-empty
// scene graph or graphics API choice turns the missing-node rule off.
const LaunchCase launchCases[] = {
    { .name = "NoArguments", .arguments = {}, .sandboxPath = std::nullopt },
    { .name = "AbsoluteFolder",
      .arguments = { "-sandbox", "/srv/sandboxes/one" },
      .sandboxPath = "/srv/sandboxes/one" },
    { .name = "RelativeFolderTakenFromTheWorkingFolder",
      .arguments = { "-sandbox", "fixtures/home" },
      .sandboxPath = "/home/ada/work/fixtures/home" },
    { .name = "FolderPathIsCleaned",
      .arguments = { "-sandbox", "/srv/a/../b/./c/" },
      .sandboxPath = "/srv/b/c" },
    { .name = "FolderWithSpaces",
      .arguments = { "-sandbox", "/srv/My Sandbox" },
      .sandboxPath = "/srv/My Sandbox" },
    { .name = "OtherArgumentsAreIgnored",
      .arguments = { "-NSDocumentRevisionsDebugMode", "YES", "-sandbox", "/srv/s", "-page", "health" },
      .sandboxPath = "/srv/s" },
    { .name = "FirstSandboxWins",
      .arguments = { "-sandbox", "/srv/first", "-sandbox", "/srv/second" },
      .sandboxPath = "/srv/first" },
    { .name = "ArgumentAfterSandboxIsTheFolderWhateverItLooksLike",
      .arguments = { "-sandbox", "-sandbox" },
      .sandboxPath = "/home/ada/work/-sandbox" },
    { .name = "OnlyTheExactOptionCounts",
      .arguments = { "--sandbox", "/srv/s", "-Sandbox", "/srv/t", "-sandbox=/srv/u" },
      .sandboxPath = std::nullopt },
    { .name = "SandboxWithoutFolderIsRefused", .arguments = { "-sandbox" }, .error = missingFolder },
    { .name = "SandboxLastIsRefused", .arguments = { "-page", "home", "-sandbox" }, .error = missingFolder },
    { .name = "EmptyFolderIsRefused", .arguments = { "-sandbox", "" }, .error = missingFolder },
    { .name = "TestRunnerStopsBeforeTheWindowAndReadsNoOptions",
      .arguments = { "-sandbox", "/srv/s" },
      .underTestRunner = true,
      .opensWindow = false },
    { .name = "TestRunnerDoesNotTripOverABadCommandLine",
      .arguments = { "-sandbox" },
      .underTestRunner = true,
      .opensWindow = false },
    { .name = "NoGraphicsHardwareDrawsInSoftware", .renderNode = false, .drawsInSoftware = true },
    { .name = "MesaToldToDrawInSoftware",
      .environment = { { "LIBGL_ALWAYS_SOFTWARE", "1" } },
      .drawsInSoftware = true },
    { .name = "ChosenSceneGraphIsLeftAlone",
      .renderNode = false,
      .environment = { { "QT_QUICK_BACKEND", "rhi" } },
      .drawsInSoftware = false },
    { .name = "ChosenGraphicsApiIsLeftAlone",
      .renderNode = false,
      .environment = { { "QSG_RHI_BACKEND", "opengl" } },
      .drawsInSoftware = false },
    { .name = "EmptyChoiceIsNoChoice",
      .renderNode = false,
      .environment = { { "QT_QUICK_BACKEND", "" } },
      .drawsInSoftware = true },
};

class QuonStartupPlanTest : public ::testing::TestWithParam<LaunchCase> { };

TEST_P(QuonStartupPlanTest, ReadsTheCommandLine)
{
    const LaunchCase &c = GetParam();
    // Starts empty, not as a copy of the environment the tests run in, so a Qt or Mesa variable
    // set there does not enter this map.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ada"));
    // The variable goes in without a value, so the test runner rows depend on its presence alone.
    if (c.underTestRunner)
        environment.insert(QStringLiteral("XCTestConfigurationFilePath"), QString());
    for (const auto &[name, value] : c.environment)
        environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    // The dev/dri folder is made for every row, so a row without a render node has an empty
    // folder, not an absent one.
    testing::HomeBuilder machine;
    machine.folder(QStringLiteral("dev/dri"));
    if (c.renderNode)
        machine.file(QStringLiteral("dev/dri/renderD128"));
    // Stops here because a node that could not be created would look like a computer without
    // graphics hardware, and the drawing check would fail for the wrong reason.
    ASSERT_TRUE(machine.ok()) << machine.errorText().toStdString();

    const auto plan
        = planStartup(c.arguments, environment, workingFolder, platform::SystemRoot(machine.root()));

    // A refused launch has no plan, so the return keeps the checks below from reading one.
    if (c.error) {
        ASSERT_FALSE(plan.hasValue());
        EXPECT_EQ(plan.error().sentence.toStdString(), c.error->toStdString());
        return;
    }
    ASSERT_TRUE(plan.hasValue()) << plan.error().sentence.toStdString();
    EXPECT_EQ(plan->opensWindow, c.opensWindow);
    EXPECT_EQ(plan->drawsInSoftware, c.drawsInSoftware);
    if (c.sandboxPath) {
        ASSERT_TRUE(plan->launch.sandbox.has_value());
        // Checked before the path because toLocalFile gives an empty string for a URL that is not
        // a local file.
        EXPECT_TRUE(plan->launch.sandbox->isLocalFile()) << plan->launch.sandbox->toString().toStdString();
        EXPECT_EQ(plan->launch.sandbox->toLocalFile().toStdString(), c.sandboxPath->toStdString());
    } else {
        // The message dereferences the sandbox, but GoogleTest evaluates it only when the
        // expectation fails, which is when there is one.
        EXPECT_FALSE(plan->launch.sandbox.has_value()) << plan->launch.sandbox->toString().toStdString();
    }
    // The command line sets nothing but the sandbox: every other option keeps its default.
    QuonLaunch rest = plan->launch;
    rest.sandbox.reset();
    EXPECT_EQ(rest, QuonLaunch {});
}

// The case name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, QuonStartupPlanTest, ::testing::ValuesIn(launchCases),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(QuonWindowFrameTest, WordsBothWaysAndWhatIsNoFrame)
{
    // The second frame has a negative x, as a window on a screen left of the main one does, so the
    // minus sign must survive both ways.
    for (const QRect frame : { QRect(40, 60, 1320, 880), QRect(-1200, 0, 720, 600) })
        EXPECT_EQ(frameFromWords(frameWords(frame)), frame);
    EXPECT_EQ(frameWords(QRect(-1200, 0, 720, 600)), QStringList({ "-1200", "0", "720", "600" }));
    // Refused are a wrong number of words, a width of zero, a negative height, a fraction and a
    // word that is no number. Position may be negative, but size must be above zero.
    const QStringList notFrames[] = { {},
                                      { "1", "2", "3" },
                                      { "1", "2", "3", "4", "5" },
                                      { "1", "2", "0", "600" },
                                      { "1", "2", "720", "-1" },
                                      { "1.5", "2", "720", "600" },
                                      { "a", "2", "720", "600" } };
    for (const QStringList &words : notFrames)
        EXPECT_FALSE(frameFromWords(words)) << words.join(u' ').toStdString();
}

} // namespace
} // namespace orvane::quon
