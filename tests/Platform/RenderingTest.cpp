// Whether this computer has graphics hardware to draw with, on device folders made for each case.
#include "Platform/Rendering.h"

#include "tests/Support/HomeBuilder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

namespace orvane::platform {
namespace {

using orvane::testing::HomeBuilder;

// The defaults let a row leave out what it does not need. Rows use designated initializers, which
// must follow the order of these fields.
struct HardwareCase {
    const char *name = "";
    std::vector<const char *> nodes = {}; // device nodes under the root, made as plain files
    // Name and value pairs; an empty value is a variable that is set to nothing, which differs
    // from one that is absent.
    std::vector<std::pair<const char *, const char *>> environment = {};
    bool hardware = false;
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside the type.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const HardwareCase &c, std::ostream *out)
{
    *out << c.name;
}

// A row expects hardware when it has a numbered render node or a numbered NVIDIA node and no
// variable asks for software drawing. With renderD128 present, "1", "True" and "yes" turn the
// answer to false, while "0", "false" and an empty value leave it true.
const HardwareCase hardwareCases[] = {
    { .name = "NoDeviceFolder", .hardware = false },
    { .name = "RenderNode", .nodes = { "dev/dri/renderD128" }, .hardware = true },
    { .name = "CardAndRenderNode", .nodes = { "dev/dri/card0", "dev/dri/renderD128" }, .hardware = true },
    { .name = "SecondGpuOnly", .nodes = { "dev/dri/card1", "dev/dri/renderD129" }, .hardware = true },
    // The firmware's frame buffer (simpledrm) or a virtual machine's screen: a card node, no render node.
    { .name = "DisplayOnlyCard", .nodes = { "dev/dri/card0" }, .hardware = false },
    { .name = "NotARenderNode", .nodes = { "dev/dri/by-path", "dev/dri/renderD" }, .hardware = false },
    { .name = "NvidiaDevice", .nodes = { "dev/nvidiactl", "dev/nvidia0" }, .hardware = true },
    { .name = "NvidiaControlNodesOnly",
      .nodes = { "dev/nvidiactl", "dev/nvidia-modeset", "dev/nvidia-uvm" },
      .hardware = false },
    { .name = "MesaToldSoftwareByOne",
      .nodes = { "dev/dri/renderD128" },
      .environment = { { "LIBGL_ALWAYS_SOFTWARE", "1" } },
      .hardware = false },
    { .name = "MesaToldSoftwareByWord",
      .nodes = { "dev/dri/renderD128" },
      .environment = { { "LIBGL_ALWAYS_SOFTWARE", "True" } },
      .hardware = false },
    { .name = "MesaToldSoftwareByYes",
      .nodes = { "dev/nvidia0" },
      .environment = { { "LIBGL_ALWAYS_SOFTWARE", "yes" } },
      .hardware = false },
    { .name = "MesaSwitchOff",
      .nodes = { "dev/dri/renderD128" },
      .environment = { { "LIBGL_ALWAYS_SOFTWARE", "0" } },
      .hardware = true },
    { .name = "MesaSwitchEmpty",
      .nodes = { "dev/dri/renderD128" },
      .environment = { { "LIBGL_ALWAYS_SOFTWARE", "" } },
      .hardware = true },
    { .name = "MesaSwitchFalse",
      .nodes = { "dev/dri/renderD128" },
      .environment = { { "LIBGL_ALWAYS_SOFTWARE", "false" } },
      .hardware = true },
    { .name = "GalliumLlvmpipe",
      .nodes = { "dev/dri/renderD128" },
      .environment = { { "GALLIUM_DRIVER", "llvmpipe" } },
      .hardware = false },
    { .name = "GalliumSoftpipe",
      .nodes = { "dev/dri/renderD128" },
      .environment = { { "GALLIUM_DRIVER", "softpipe" } },
      .hardware = false },
    { .name = "GalliumHardwareDriver",
      .nodes = { "dev/dri/renderD128" },
      .environment = { { "GALLIUM_DRIVER", "zink" } },
      .hardware = true },
    { .name = "SwitchesDoNotMakeHardware",
      .environment = { { "LIBGL_ALWAYS_SOFTWARE", "0" }, { "GALLIUM_DRIVER", "radeonsi" } },
      .hardware = false },
};

// Adds nothing of its own; TEST_P needs a fixture type that carries the parameter.
class GraphicsHardwareTest : public ::testing::TestWithParam<HardwareCase> { };

TEST_P(GraphicsHardwareTest, FromDeviceNodesAndMesaSwitches)
{
    const HardwareCase &c = GetParam();
    HomeBuilder root;
    // Made for every row, so NoDeviceFolder has an empty dev folder and lacks only what would be
    // inside it.
    root.folder(QStringLiteral("dev"));
    // These are plain files, so a check that insisted on character devices would fail the rows
    // that expect hardware.
    for (const char *node : c.nodes)
        root.file(QString::fromUtf8(node));
    ASSERT_TRUE(root.ok()) << root.errorText().toStdString();
    // Starts empty and is handed over, so Mesa variables set in the shell that runs the tests do
    // not change the outcome.
    QProcessEnvironment environment;
    for (const auto &[name, value] : c.environment)
        environment.insert(QString::fromUtf8(name), QString::fromUtf8(value));

    EXPECT_EQ(hasGraphicsHardware(SystemRoot(root.root()), environment), c.hardware);
}

// The row's name becomes the end of the test's name, as in
// Cases/GraphicsHardwareTest.FromDeviceNodesAndMesaSwitches/RenderNode. Names must therefore be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, GraphicsHardwareTest, ::testing::ValuesIn(hardwareCases),
                         [](const auto &testCase) { return std::string(testCase.param.name); });

// A node that is there but cannot be opened (a user outside the "render" group, a link to a device that
// went away) draws nothing: Mesa falls back to the processor.
TEST(GraphicsHardware, NodesThisProcessCannotOpenDoNotCount)
{
    // The link's name matches a render node when the folder is listed, but opening it follows the
    // link to a target that does not exist.
    HomeBuilder dangling;
    dangling.folder(QStringLiteral("dev/dri"))
        .symlink(QStringLiteral("dev/dri/renderD128"), QStringLiteral("gone"));
    ASSERT_TRUE(dangling.ok()) << dangling.errorText().toStdString();
    EXPECT_FALSE(hasGraphicsHardware(SystemRoot(dangling.root()), {}));

    // Both kinds of node are made unreadable, since a single one that opens would be enough for
    // hardware.
    HomeBuilder refused;
    refused.shareWithUnprivilegedUser()
        .file(QStringLiteral("dev/dri/renderD128"))
        .file(QStringLiteral("dev/nvidia0"))
        .unreadable(QStringLiteral("dev/dri/renderD128"))
        .unreadable(QStringLiteral("dev/nvidia0"));
    ASSERT_TRUE(refused.ok()) << refused.errorText().toStdString();
    const QString rootPath = refused.root();
    // File modes do not stop root, so the question is asked through a helper that can run it as
    // another user. The answer comes back as bytes because it may come from a child process.
    const auto result = HomeBuilder::runUnprivileged([&rootPath] {
        return QByteArray(hasGraphicsHardware(SystemRoot(rootPath), {}) ? "hardware" : "software");
    });
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString();
    // Here the function ran in this process with root's rights, so its answer says nothing about
    // refused nodes.
    if (!result.inChild && HomeBuilder::isRoot())
        GTEST_SKIP() << "root opens every node";
    EXPECT_EQ(result.output, QByteArray("software"));
}

} // namespace
} // namespace orvane::platform
