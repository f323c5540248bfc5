// The share bar drawn in a window: each segment shows its part's colour once it has glided in, the track
// shows where no part reaches, and the capsule's round ends cut the segments, on the software renderer too (a
// clipped layer drew the whole track black there); the places come as an array or as a list model.
#include "OrvaneAgentUI/AgentUIModule.h"
#include "OrvaneDesign/Page/KeyedRows.h"
#include "ViewTestSupport.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace orvane::agentui {
namespace {

class ShareBarViewTest : public ::testing::TestWithParam<bool> { };

TEST_P(ShareBarViewTest, SegmentsTrackAndRoundEndsAreDrawn)
{
    const bool asModel = GetParam();
    const QVariantList places { QVariantMap { { "id", "red" }, { "x", 0.0 }, { "width", 0.25 } },
                                QVariantMap { { "id", "blue" }, { "x", 0.25 }, { "width", 0.25 } } };
    design::KeyedMapRows rows({ "id", "x", "width" }, "id");
    rows.setRows(places);
    QQmlEngine engine;
    installAgentUI(engine);
    QQuickWindow window;
    window.setColor(Qt::white);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneAgentUI\n"
                      "ShareBar { x: 10; y: 10; width: 200; height: 20\n"
                      "  colorOf: id => id === \"red\" ? \"#ff0000\" : \"#0000ff\" }",
                      QUrl());
    std::unique_ptr<QQuickItem> bar(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        { { "places", asModel ? QVariant::fromValue<QObject *>(&rows) : QVariant(places) } })));
    ASSERT_TRUE(bar) << component.errorString().toStdString();
    const testing::ShownView onScreen(window, bar, QSize(220, 40));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QImage drawn;
    const auto at = [&](int x, int y) {
        const qreal ratio = drawn.devicePixelRatio();
        return drawn.pixelColor(QPoint(int(x * ratio), int(y * ratio)));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] {
        drawn = window.grabWindow();
        return !drawn.isNull() && at(10 + 25, 20) == QColor(Qt::red) && at(10 + 75, 20) == QColor(Qt::blue);
    })) << "the segments are not drawn in their colours";
    // Past the parts the track shows its light fill over the white window, never black.
    const QColor track = at(10 + 170, 20);
    EXPECT_GT(track.lightness(), 160) << track.name().toStdString();
    EXPECT_NE(track, QColor(Qt::red));
    EXPECT_NE(track, QColor(Qt::blue));
    // The capsule's left end cuts the first segment's corner: the window shows through there.
    EXPECT_EQ(at(10, 10), QColor(Qt::white));
}

INSTANTIATE_TEST_SUITE_P(Places, ShareBarViewTest, ::testing::Values(false, true),
                         [](const auto &given) { return given.param ? "AsAListModel" : "AsAnArray"; });

} // namespace
} // namespace orvane::agentui
