// Frame reporting in a QML scene: nothing while switched off; while on, every shown piece with a frame
// name, in the page's coordinates, nested pieces included, hidden and unnamed ones left out. Which names
// count, as a table. The runaway banner in a window: the quit button only while the app runs, and "Done"
// dismissing the alert.
#include "OrvaneMachineUI/Health/HealthFrames.h"

#include "OrvaneMachineUI/Health/RunawayBanner.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "ViewTestSupport.h"
#include "tests/Support/FakeWorkspace.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimeZone>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
namespace {

// A name can fail in more than one way. "cpu." and ".title" show that neither side of the dot may
// be empty, while "settings.health" is well formed and still refused, so having a dot is not
// enough.
TEST(HealthFramesTest, NamesThatCount)
{
    const struct {
        const char *name;
        bool counts;
    } cases[] = {
        { "cpu", true },
        { "balance-reply", true },
        { "processes.row3", true },
        { "history.summary", true },
        { "storage.bar", true },
        { "storage.kind.caches", true },
        { "privacy.statement", true },
        { "reading", false },
        { "", false },
        { "cpu.", false },
        { ".title", false },
        { "balanceButton", false },
        { "settings.health", false },
    };
    // EXPECT rather than ASSERT lets every row run after a mismatch, and the streamed name tells
    // which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(HealthFrames::isFrameName(c.name), c.counts) << c.name;
}

TEST(HealthFramesTest, FramesInThePagesCoordinates)
{
    QQmlEngine engine;
    // The scene imports OrvaneMachineUI, so the module has to be installed in the engine before
    // the component is given its source.
    installMachineUI(engine);
    QQmlComponent component(&engine);
    // The aliases put the reader's switch and result on the root, where the test reaches them as
    // plain properties. The wrapper at 28, 22 has no name but still shifts all it holds.
    component.setData(
        "import QtQuick\nimport OrvaneMachineUI\n"
        "Item { id: page; width: 800; height: 600\n"
        "  property alias frames: reader.frames\n"
        "  property alias reads: reader.reads\n"
        "  HealthFrames { id: reader; page: page }\n"
        "  Item { x: 28; y: 22; width: 700; height: 500\n"
        "    Item { objectName: 'cpu'; x: 10; y: 20; width: 300; height: 200\n"
        "      Item { objectName: 'cpu.title'; x: 16; y: 16; width: 268; height: 20 } }\n"
        "    Item { objectName: 'memory'; x: 320; y: 20; width: 300; height: 200; visible: false }\n"
        "    Item { objectName: 'reading'; width: 10; height: 10 }\n"
        "    Item { objectName: 'heat'; x: 10; y: 240; width: 300; height: 0 } } }",
        QUrl());
    // Declared after the engine, the page is destroyed before it.
    std::unique_ptr<QObject> page(component.create());
    ASSERT_TRUE(page) << component.errorString().toStdString();
    auto *reader = page->findChild<HealthFrames *>();
    ASSERT_TRUE(reader);

    EXPECT_TRUE(page->property("frames").toMap().isEmpty()) << "switched off by default";
    page->setProperty("reads", true);
    const QVariantMap frames = page->property("frames").toMap();
    // A QVariantMap keeps its keys sorted, so the order of the pieces in the scene does not matter
    // here. "memory" is missing because it is hidden, "reading" because its name does not count,
    // and "heat" although it is visible and well named: its height is 0.
    EXPECT_EQ(frames.keys(), QStringList({ "cpu", "cpu.title" }));
    // The wrapper's offset is added to the piece's own: 28 + 10 = 38 and 22 + 20 = 42.
    EXPECT_EQ(frames.value("cpu").toRectF(), QRectF(38, 42, 300, 200));
    // A nested piece adds its parent's place too: 38 + 16 = 54 and 42 + 16 = 58.
    EXPECT_EQ(frames.value("cpu.title").toRectF(), QRectF(54, 58, 268, 20));
    // Switching off must also empty the frames already reported, not just stop new ones.
    page->setProperty("reads", false);
    EXPECT_TRUE(page->property("frames").toMap().isEmpty());
}

TEST(HealthFramesTest, RunawayBannerInAWindow)
{
    const struct {
        const char *what;
        bool running;
        bool quitShown;
        const char *line;
    } cases[] = {
        { "still running", true, true, "It is no longer among the apps using the most." },
        { "gone", false, false, "It has quit since." },
    };
    for (const auto &c : cases) {
        // Each case builds its own model and workspace, since the click at the end of a case
        // clears the alert.
        testing::QuietVitals source;
        VitalsModel vitals(source, std::chrono::milliseconds(2000), [] { return VitalsModel::Instant {}; });
        testing::FakeWorkspace workspace;
        // In the "gone" case the workspace's list stays as constructed. The app's 31 is the same
        // number the alert carries below.
        if (c.running)
            workspace.running
                = { tools::MacApp { "Xcode", std::nullopt, QUrl::fromLocalFile("/opt/xcode"), 31 } };
        RunawaySpotlight spotlight(vitals, workspace, 8);
        vitals.setSpotlight(RunawayAlert { "Xcode", 31, RunawayAlert::Processor { 2, 10, 240 },
                                           QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc()) });

        // The banner holds a bare pointer to the spotlight, so the engine and banner are declared
        // after it and destroyed first.
        QQmlEngine engine;
        installMachineUI(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport OrvaneMachineUI\nRunawayBanner { width: 900 }", QUrl());
        QQuickWindow window;
        std::unique_ptr<QQuickItem> banner(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { "spotlight", QVariant::fromValue(&spotlight) } })));
        ASSERT_TRUE(banner) << component.errorString().toStdString();
        testing::ShownView shown(window, banner, QSize(940, 200));

        QQuickItem *quit = testing::findItem(banner.get(), "spotlight.quit");
        QQuickItem *line = testing::findItem(banner.get(), "spotlight.line");
        ASSERT_TRUE(quit && line) << c.what;
        // The wait returns as soon as the visibility matches and fails after two seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return quit->isVisible() == c.quitShown; }, 2000)) << c.what;
        EXPECT_EQ(line->property("text").toString(), c.line) << c.what;
        EXPECT_EQ(testing::findItem(banner.get(), "spotlight.title")->property("text").toString(),
                  "Xcode is using over 2 cores")
            << c.what;

        // Invoking the signal by name runs its handlers without a mouse event. On the same thread
        // the call is direct, so the alert can be checked on the next line.
        QMetaObject::invokeMethod(testing::findItem(banner.get(), "spotlight.done"), "clicked");
        EXPECT_FALSE(vitals.hasSpotlight()) << c.what;
    }
}

} // namespace
} // namespace orvane::machineui
