/*
 * Checks start-up's decisions as plain values; nothing here makes a window. A table of rows drives
 * one parameterised test: each row gives arguments, variables and a render node or none, and the
 * plan that comes back is compared with the row's error or settings. Two more tests take window
 * placements into words and back, and through the list that keeps one for each screen. The tests
 * share only constants, so their order does not matter.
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

// Relative sandbox paths are resolved against this folder: "fixtures/home" must come out as
// "/home/ada/work/fixtures/home".
const QString workingFolder = QStringLiteral("/home/ada/work");

// The defaults describe a plain start on a computer with graphics hardware, so a row names only
// what differs. Designated initialisers have to follow the order of the fields here.
struct LaunchCase {
    const char *name = "";
    QStringList arguments = {};
    bool underTestRunner = false;
    bool renderNode = true; // the computer's device folder holds a DRM render node
    std::vector<std::pair<const char *, const char *>> environment = {};
    // What start-up should decide; an error sentence when the command line is refused.
    std::optional<QString> error = std::nullopt;
    bool opensWindow = true;
    // Empty means that the plan must carry no sandbox, not that the check is skipped.
    std::optional<QString> sandboxPath = std::nullopt;
    // Expected when there is no render node or Mesa is told so, unless the environment already
    // chooses a scene graph or graphics API.
    bool drawsInSoftware = false;
};

// Compared as a whole sentence, so a change of its wording has to be made here too.
const QString missingFolder
    = QStringLiteral("Orvane Quon cannot start: -sandbox must be followed by the path of a folder.");

// Test output names the case instead of dumping its bytes.
void PrintTo(const LaunchCase &c, std::ostream *out)
{
    *out << c.name;
}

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
    // Starts empty rather than from this process, so a QT_QUICK_BACKEND set on the computer
    // running the tests does not get in.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QStringLiteral("/home/ada"));
    // The value is a null string: the variable's presence alone has to mark the test runner.
    if (c.underTestRunner)
        environment.insert(QStringLiteral("XCTestConfigurationFilePath"), QString());
    for (const auto &[name, value] : c.environment)
        environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));
    testing::HomeBuilder machine;
    // Made in every case, so a row without a render node has an empty device folder, not a missing
    // one.
    machine.folder(QStringLiteral("dev/dri"));
    if (c.renderNode)
        machine.file(QStringLiteral("dev/dri/renderD128"));
    // Without this stop, a render node that could not be written would look like a wrong choice of
    // software drawing.
    ASSERT_TRUE(machine.ok()) << machine.errorText().toStdString();

    const auto plan
        = planStartup(c.arguments, environment, workingFolder, platform::SystemRoot(machine.root()));

    // A refused command line has no plan to read, so the case ends inside this branch.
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
        EXPECT_EQ(plan->launch.sandbox->toStdString(), c.sandboxPath->toStdString());
    } else {
        // The streamed part is evaluated only when the expectation fails, which is just when there
        // is a sandbox to print.
        EXPECT_FALSE(plan->launch.sandbox.has_value()) << plan->launch.sandbox->toStdString();
    }
    // The command line sets nothing but the sandbox: every other option keeps its default.
    QuonLaunch rest = plan->launch;
    // The sandbox was checked above; with it cleared, one comparison with a default launch covers
    // all the rest.
    rest.sandbox.reset();
    EXPECT_EQ(rest, QuonLaunch {});
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, QuonStartupPlanTest, ::testing::ValuesIn(launchCases),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

TEST(QuonWindowFrameTest, PlacementsBothWaysAndWhatIsNoPlacement)
{
    const WindowPlacement laptop { QStringLiteral("eDP-1"), QRect(0, 0, 1366, 768), QRect(40, 60, 1200, 700),
                                   false };
    // This screen lies to the left of the origin, so its negative coordinates have to survive as
    // words too.
    const WindowPlacement left { QStringLiteral("HDMI-1"), QRect(-1920, 0, 1920, 1080),
                                 QRect(-1200, 0, 720, 600), true };
    EXPECT_EQ(placementsFromWords(placementWords({ laptop, left })),
              (QList<WindowPlacement> { laptop, left }));
    // Fixes the form itself, which the round trip would not notice changing in both directions at
    // once. Ten words make a placement: the screen's name, four numbers for its area, four for the
    // frame, and the state.
    EXPECT_EQ(
        placementWords({ left }),
        QStringList({ "HDMI-1", "-1920", "0", "1920", "1080", "-1200", "0", "720", "600", "maximised" }));

    const QStringList good = placementWords({ laptop });
    // Changes one word in a copy, counted from 0: word 4 is the screen's height, 5 the frame's
    // left edge, 7 its width and 9 the state.
    const auto with = [&good](qsizetype word, const char *value) {
        QStringList words = good;
        words[word] = QString::fromUtf8(value);
        return words;
    };
    const std::pair<const char *, QStringList> notPlacements[] = {
        { "the earlier form, naming no screen", { "2", "2", "796", "796" } },
        { "a word short", good.mid(0, 9) },
        { "a frame without a width", with(7, "0") },
        { "a screen of negative height", with(4, "-1") },
        { "a number with a fraction", with(5, "1.5") },
        { "neither maximised nor normal", with(9, "zoomed") },
    };
    for (const auto &[name, words] : notPlacements)
        EXPECT_TRUE(placementsFromWords(words).isEmpty()) << name;
}

// A placement is taken on the screen it was kept for alone: the same name on a screen of another size
// (the offscreen screen of an unseen run, a projector in the laptop's place) is another screen.
TEST(QuonWindowFrameTest, APlacementIsKeptAndFoundForItsOwnScreen)
{
    const QRect wide(0, 0, 2560, 1440);
    const WindowPlacement onWide { QStringLiteral("DP-2"), wide, QRect(100, 100, 1320, 880), false };
    // The offscreen platform's screen has no name.
    const WindowPlacement offscreen { QString(), QRect(0, 0, 800, 800), QRect(2, 2, 796, 796), false };
    // The latest placement goes to the front, so the offscreen one comes before the wide one.
    QList<WindowPlacement> kept = keptWith(keptWith({}, onWide), offscreen);
    EXPECT_EQ(kept, (QList<WindowPlacement> { offscreen, onWide })) << "the unseen run leaves the other be";
    EXPECT_EQ(placementsFromWords(placementWords(kept)), kept);
    // Name and area must both match: the next two lookups each change one of them and find
    // nothing.
    EXPECT_EQ(placementOn(kept, QStringLiteral("DP-2"), wide), onWide);
    EXPECT_FALSE(placementOn(kept, QStringLiteral("DP-2"), QRect(0, 0, 1920, 1080)));
    EXPECT_FALSE(placementOn(kept, QStringLiteral("HDMI-1"), wide));

    // Same screen, new state: the old entry is replaced and the new one moves to the front.
    WindowPlacement moved = onWide;
    moved.maximised = true;
    kept = keptWith(kept, moved);
    EXPECT_EQ(kept, (QList<WindowPlacement> { moved, offscreen })) << "one placement for each screen";
    for (int n = 0; n < 20; ++n)
        kept = keptWith(kept, { QStringLiteral("screen %1").arg(n), wide, onWide.frame, false });
    // The 2 kept and 20 new screens make 22 entries, cut to the limit with the newest first. This
    // holds only while placementsKept is at most 22.
    EXPECT_EQ(kept.size(), placementsKept);
    EXPECT_EQ(kept.first().screen, QStringLiteral("screen 19"));
}

} // namespace
} // namespace orvane::quon
