// Frame reporting in a QML scene: nothing while switched off; while on, every shown piece with a frame
// name, in the page's coordinates, nested pieces included, hidden and unnamed ones left out. Which names
// count, as a table.
#include "OrvaneAgentUI/Health/HealthFrames.h"

#include "OrvaneAgentUI/AgentUIModule.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

// Checks the naming rule on its own through the static isFrameName(), then the whole reader in a
// small scene. There, a HealthFrames object is given the page item and a `reads` switch, and
// publishes a map from object name to rectangle. The scene's root exposes both as aliases, so the
// test flips the switch and reads the map as plain properties.
TEST(HealthFramesTest, NamesThatCount)
{
    // Shape alone does not decide: "settings.health" is built like "history.summary" yet does not
    // count. An empty part on either side of the dot rules a name out too.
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
    for (const auto &c : cases)
        EXPECT_EQ(HealthFrames::isFrameName(c.name), c.counts) << c.name;
}

TEST(HealthFramesTest, FramesInThePagesCoordinates)
{
    QQmlEngine engine;
    installAgentUI(engine);
    QQmlComponent component(&engine);
    // Three items are there to be left out: "memory" is hidden, "reading" is not a frame name, and
    // "heat" is shown and named but has no height.
    component.setData(
        "import QtQuick\nimport OrvaneAgentUI\n"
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
    std::unique_ptr<QObject> page(component.create());
    ASSERT_TRUE(page) << component.errorString().toStdString();
    auto *reader = page->findChild<HealthFrames *>();
    ASSERT_TRUE(reader);

    EXPECT_TRUE(page->property("frames").toMap().isEmpty()) << "switched off by default";
    page->setProperty("reads", true);
    const QVariantMap frames = page->property("frames").toMap();
    // A QVariantMap keeps its keys sorted, so this order says nothing about the order in which the
    // items were visited.
    EXPECT_EQ(frames.keys(), QStringList({ "cpu", "cpu.title" }));
    // Offsets add up through the parents: 28 + 10 = 38 and 22 + 20 = 42. The title adds 16 to
    // each, which gives 54 and 58.
    EXPECT_EQ(frames.value("cpu").toRectF(), QRectF(38, 42, 300, 200));
    EXPECT_EQ(frames.value("cpu.title").toRectF(), QRectF(54, 58, 268, 20));
    // Switching off must also drop the frames already collected, not just stop collecting.
    page->setProperty("reads", false);
    EXPECT_TRUE(page->property("frames").toMap().isEmpty());
}

} // namespace
} // namespace orvane::agentui
