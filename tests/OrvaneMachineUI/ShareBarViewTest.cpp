// The share bar drawn in a window: each segment shows its part's colour once it has glided in, the track
// shows where no part reaches, and the capsule's round ends cut the segments, on the software renderer too (a
// clipped layer drew the whole track black there); the places come as an array or as a list model.
#include "OrvaneDesign/Page/KeyedRows.h"
#include "OrvaneMachineUI/MachineUIModule.h"
#include "ViewTestSupport.h"
#include "tests/Support/HandClock.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::machineui {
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
    installMachineUI(engine);
    QQuickWindow window;
    window.setColor(Qt::white);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\n"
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

// New places glide in steps of whole pixels: the software renderer clips on whole pixels, so a step that
// moves no edge by one changes nothing in the scene and draws no frame. The memory card's shares move at
// every reading, so the glide is drawn at a reading's steps too, 12 over its 0.4 s. Each glide is watched
// to its end with the clock moved a millisecond at a time: every place a segment takes is whole, no
// segment moves more often than the pixels its edges cross or the steps taken, the segments meet where
// they rest, and a move within a pixel changes nothing at all.
TEST(ShareBarGlideTest, SegmentsGlideInWholePixelsAtAReadingsStepsAndAMoveWithinAPixelChangesNothing)
{
    test::HandClock clock;
    const auto stepUntil = [&clock](const auto &done) {
        for (int ms = 0; ms < 2000 && !done(); ++ms)
            clock.step(1);
        return done();
    };
    QQmlEngine engine;
    installMachineUI(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport OrvaneMachineUI\nShareBar { width: 200; height: 12 }", QUrl());
    const auto placesOf = [](double first, double second) {
        return QVariantList { QVariantMap { { "id", "a" }, { "x", 0.0 }, { "width", first } },
                              QVariantMap { { "id", "b" }, { "x", first }, { "width", second } } };
    };
    struct Case {
        double first;
        double second;
        int changesAtMost;
    };
    // On 200 points from 50 and 50: to 50.66 and 60, the edges crossing 1, 1 and 11 pixels (each crossing
    // changes a start or a width once, and the second width follows both its edges); to 50.66 and 100,
    // the last edge crossing 51 pixels in 12 steps; to 50.2 and 50.1, within a pixel.
    for (const Case &c : { Case { 0.2533, 0.3, 1 + 1 + (1 + 11) }, Case { 0.2533, 0.5, 1 + 1 + 12 },
                           Case { 0.251, 0.2505, 0 } }) {
        SCOPED_TRACE(c.first);
        std::unique_ptr<QQuickItem> bar(qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({ { QStringLiteral("places"), placesOf(0.25, 0.25) } })));
        ASSERT_TRUE(bar) << component.errorString().toStdString();
        QList<QQuickItem *> segments;
        for (QQuickItem *track : bar->childItems())
            for (QQuickItem *item : track->childItems())
                if (item->clip())
                    segments.append(item);
        ASSERT_EQ(segments.size(), 2);
        std::sort(segments.begin(), segments.end(), [](auto *a, auto *b) {
            return a->property("index").toInt() < b->property("index").toInt();
        });
        // The segments glide in from the track's start once it has its width.
        const auto at
            = [&](int which, const char *edge) { return segments[which]->property(edge).toDouble(); };
        ASSERT_TRUE(stepUntil([&] { return at(1, "leftEdge") == 50 && at(1, "rightEdge") == 100; }));
        EXPECT_EQ(segments[1]->x(), 50);
        QList<qreal> places;
        for (QQuickItem *segment : segments) {
            QObject::connect(segment, &QQuickItem::xChanged, segment,
                             [&, segment] { places.append(segment->x()); });
            QObject::connect(segment, &QQuickItem::widthChanged, segment,
                             [&, segment] { places.append(segment->width()); });
        }
        const QSignalSpy steps(segments[1], SIGNAL(rightEdgeChanged()));

        bar->setProperty("places", placesOf(c.first, c.second));
        const double end = (c.first + c.second) * 200;
        ASSERT_TRUE(stepUntil([&] { return at(1, "rightEdge") == end; }));
        EXPECT_GE(steps.size(), 1) << "the glide ran";
        EXPECT_EQ(std::count_if(places.begin(), places.end(),
                                [](qreal place) { return place != std::round(place); }),
                  0)
            << "places between pixels";
        EXPECT_LE(places.size(), c.changesAtMost);
        EXPECT_EQ(segments[0]->x() + segments[0]->width(), segments[1]->x());
        EXPECT_EQ(segments[1]->x() + segments[1]->width(), std::round(end));
    }
}

INSTANTIATE_TEST_SUITE_P(Places, ShareBarViewTest, ::testing::Values(false, true),
                         [](const auto &given) { return given.param ? "AsAListModel" : "AsAnArray"; });

} // namespace
} // namespace orvane::machineui
