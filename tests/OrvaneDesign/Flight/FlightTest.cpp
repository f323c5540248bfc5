// The flight of removed items: which items fly one by one and how the rest are stacked; where a flight
// starts for a path shown in several places; the name the interface gives the application.
#include "OrvaneDesign/Flight/FlightSpots.h"
#include "OrvaneDesign/Flight/TrashFlight.h"

#include <gtest/gtest.h>

namespace orvane::design {
namespace {

QList<TrashFlight::Item> items(int count)
{
    QList<TrashFlight::Item> list;
    for (int i = 0; i < count; ++i) {
        QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor::fromHsv(i * 20 % 360, 200, 200));
        list.append({ image, QRectF(100 + i * 50, 200, 40, 30) });
    }
    return list;
}

TEST(TrashFlightTest, ExtraItemsFoldIntoOneStackOfAtMostThree)
{
    struct Case {
        int count;
        qsizetype flying;
        QSizeF stackSize; // of the last item when stacked
    };
    for (const Case &c : { Case { 13, 13, {} }, Case { 14, 13, { 44, 34 } }, Case { 20, 13, { 48, 38 } } }) {
        const QList<TrashFlight::Item> given = items(c.count);
        const QList<TrashFlight::Item> flying = TrashFlight::stackExtraItems(given, TrashFlight::itemLimit);
        ASSERT_EQ(flying.size(), c.flying) << c.count;
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(flying.at(i).frame, given.at(i).frame) << c.count;
        if (c.stackSize.isEmpty())
            continue;
        const TrashFlight::Item &stack = flying.last();
        EXPECT_EQ(stack.frame.topLeft(), given.at(12).frame.topLeft()) << c.count;
        EXPECT_EQ(stack.frame.size(), c.stackSize) << c.count;
        // The first extra item lies on top, at the top-left corner.
        EXPECT_EQ(stack.image.pixelColor(2, 2), given.at(12).image.pixelColor(0, 0)) << c.count;
        // The layer below shows 4 points further down and right, past the first one's edge.
        const QPointF below = QPointF(41, 31) * 2.0;
        EXPECT_EQ(stack.image.pixelColor(below.toPoint()), given.at(13).image.pixelColor(0, 0)) << c.count;
    }
    EXPECT_EQ(TrashFlight::stackExtraItems(items(3), 0).size(), 1);
}

TEST(TrashFlightTest, AFlightWithoutDestinationEndsAtOnce)
{
    EXPECT_EQ(DockTrash::location(), std::nullopt);
    bool done = false;
    int landed = 0;
    TrashFlight::fly(
        items(2), false, false, DockTrash::location(), [&](int) { ++landed; }, [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(AppName::value(), QStringLiteral("Orvane"));
}

TEST(TrashFlightTest, PicturesGrowLiftTiltAndShrinkOntoTheTrash)
{
    const QPointF origin(50, 60);
    const QPointF trash(850, 760);
    struct Case {
        QSizeF frame;
        double enlargement;
        double endScale;
    };
    for (const Case &c : { Case { { 16, 16 }, 2.75, 16.0 / 44.0 }, Case { { 128, 128 }, 1.0, 0.125 },
                           Case { { 1, 1 }, 44.0, 16.0 / 44.0 } }) {
        const TrashFlight::Item item { QImage(), QRectF(QPointF(300, 200), c.frame) };
        const auto going = TrashFlight::course(item, 0, origin, trash, false, false);
        EXPECT_DOUBLE_EQ(going.enlargement, c.enlargement) << c.frame.width();
        EXPECT_EQ(going.bounds, c.frame * c.enlargement);
        EXPECT_EQ(going.target, QPointF(800, 704)) << "4 points below the Trash, in the window";
        const auto first = TrashFlight::poseAt(going, 0), last = TrashFlight::poseAt(going, 1);
        EXPECT_EQ(first.centre, item.frame.center() - origin);
        EXPECT_DOUBLE_EQ(first.scale, 1.0 / c.enlargement) << "starts at its own size";
        EXPECT_DOUBLE_EQ(first.opacity, 1.0);
        EXPECT_EQ(last.centre, going.target);
        EXPECT_NEAR(last.scale, c.endScale, 1e-9) << "16 points long at the Trash";
        EXPECT_DOUBLE_EQ(last.opacity, 0.0);
        EXPECT_DOUBLE_EQ(TrashFlight::poseAt(going, 0.5).scale, 1.0) << "full size in flight";
        EXPECT_LT(TrashFlight::poseAt(going, 0.15).centre.y(), first.centre.y()) << "it rises first";
    }

    const TrashFlight::Item item { QImage(), QRectF(300, 200, 40, 30) };
    struct Tilt {
        int index;
        bool back;
        double at;
        double tilt;
    };
    for (const Tilt &t : { Tilt { 0, false, 0.55, -0.22 }, Tilt { 1, false, 0.55, 0.22 },
                           Tilt { 2, true, 0.45, -0.22 }, Tilt { 3, true, 0.45, 0.22 } }) {
        const auto way = TrashFlight::course(item, t.index, origin, trash, t.back, false);
        EXPECT_NEAR(TrashFlight::poseAt(way, t.at).tilt, t.tilt, 1e-9) << t.index;
        EXPECT_NEAR(TrashFlight::poseAt(way, 1).tilt, 0.0, 1e-9) << t.index;
    }

    // Back out of the Trash: from the Trash to the item's place, fading in at once.
    const auto back = TrashFlight::course(item, 0, origin, trash, true, false);
    EXPECT_EQ(TrashFlight::poseAt(back, 0).centre, back.target);
    EXPECT_EQ(TrashFlight::poseAt(back, 1).centre, back.start);
    EXPECT_DOUBLE_EQ(TrashFlight::poseAt(back, 0.05).opacity, 1.0);

    // Reduced motion: no move; going fades where it was, coming back fades in at the Trash.
    const auto still = TrashFlight::course(item, 0, origin, trash, true, true);
    EXPECT_EQ(TrashFlight::poseAt(still, 0.5).centre, still.target);
    EXPECT_DOUBLE_EQ(TrashFlight::poseAt(still, 0.5).opacity, 0.5);
    EXPECT_DOUBLE_EQ(TrashFlight::length(true), 0.25);
    const auto fading = TrashFlight::course(item, 0, origin, trash, false, true);
    EXPECT_EQ(TrashFlight::poseAt(fading, 1).centre, fading.start);
    EXPECT_DOUBLE_EQ(TrashFlight::poseAt(fading, 1).opacity, 0.0);
}

TEST(TrashFlightTest, APictureIsDrawnFittedOverItsLoweredSoftShadow)
{
    QImage red(20, 20, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    // Bounds of 40 × 20 points at 2 pixels a point: the picture fills 20 × 20 points in the middle.
    const QImage drawn = TrashFlight::drawn(red, QSizeF(40, 20), 2.0);
    const double m = TrashFlight::shadowMargin;
    ASSERT_EQ(drawn.size(), QSize(int(2 * (40 + 2 * m)), int(2 * (20 + 2 * m))));
    EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), 2.0);
    const auto at = [&](double x, double y) { return drawn.pixel(int(2 * x), int(2 * y)); };
    // The picture spans m + 10 to m + 30 across and m to m + 20 down.
    EXPECT_EQ(at(m + 20, m + 10), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qRed(at(m + 8, m + 10)), 0) << "the picture keeps its proportions: only shade beside it";
    const int below = qAlpha(at(m + 20, m + 22)), above = qAlpha(at(m + 20, m - 2));
    EXPECT_GT(below, 0);
    EXPECT_LE(below, 64) << "a quarter of black at most";
    EXPECT_EQ(qRed(at(m + 20, m + 22)), 0);
    EXPECT_GT(below, above) << "the shadow falls lower than the picture";
    EXPECT_EQ(qAlpha(at(0, 0)), 0) << "soft, and it ends inside the margin";
    EXPECT_EQ(TrashFlight::drawn(QImage(), QSizeF(40, 20), 1.0).pixel(30, 20), qRgba(0, 0, 0, 0));
}

TEST(TrashFlightTest, TheWindowHoldsTheItemsAndTheTrashWithinTheScreen)
{
    const QRectF screen(0, 0, 1000, 800);
    EXPECT_EQ(TrashFlight::windowRect(items(2), QPointF(900, 700), screen), QRectF(10, 110, 980, 680));
    EXPECT_EQ(TrashFlight::windowRect(items(1), QPointF(990, 790), screen), QRectF(10, 110, 990, 690))
        << "cut at the screen's edges";
}

struct Windows {
    // Each window's place, or none while it is hidden or covered.
    QHash<QObject *, std::optional<FlightSpots::WindowPlace>> places;

    FlightSpots::WindowReader reader()
    {
        return [this](QObject *window) { return places.value(window); };
    }
};

TEST(FlightSpotsTest, TheFlightStartsWhereTheFileIsReallySeen)
{
    Windows windows;
    auto main = std::make_unique<QObject>();
    auto panel = std::make_unique<QObject>();
    auto other = std::make_unique<QObject>();
    windows.places[main.get()] = FlightSpots::WindowPlace { QPointF(100, 50), 0 };
    windows.places[panel.get()] = FlightSpots::WindowPlace { QPointF(800, 0), 1 };
    windows.places[other.get()] = FlightSpots::WindowPlace { QPointF(0, 0), 0 };
    FlightSpots spots(windows.reader());
    const QString path = QStringLiteral("/home/ann/a.png");
    const QDateTime now = QDateTime::currentDateTimeUtc();

    spots.note(path, main.get(), QRectF(10, 10, 64, 64));
    spots.note(path, other.get(), QRectF(500, 500, 64, 64));
    EXPECT_EQ(spots.frame(path, now), QRectF(110, 60, 64, 64)) << "equal levels: the earlier note";
    spots.note(path, panel.get(), QRectF(5, 5, 32, 32));
    EXPECT_EQ(spots.frame(path, now), QRectF(805, 5, 32, 32)) << "the higher window";

    // The panel's row goes away: a place still shown wins over one that left.
    spots.leave(path, panel.get());
    EXPECT_EQ(spots.frame(path, now), QRectF(110, 60, 64, 64));
    spots.leave(path, main.get());
    spots.leave(path, other.get());
    EXPECT_EQ(spots.frame(path, now.addSecs(2)), QRectF(805, 5, 32, 32)) << "left 2 s ago, the higher one";
    EXPECT_EQ(spots.frame(path, now.addSecs(4)), std::nullopt) << "left more than 3 s ago";

    // A new frame from the same window replaces its spot, at the end.
    spots.note(path, main.get(), QRectF(20, 20, 64, 64));
    ASSERT_EQ(spots.spots().value(path).size(), 3);
    EXPECT_EQ(spots.spots().value(path).last().window, main.get());
    EXPECT_FALSE(spots.spots().value(path).last().left);

    // Covered windows and slivers give no frame.
    windows.places[main.get()] = std::nullopt;
    spots.note(QStringLiteral("/sliver"), other.get(), QRectF(0, 0, 1, 40));
    EXPECT_EQ(spots.frame(QStringLiteral("/sliver"), now), std::nullopt);
    EXPECT_EQ(spots.frame(path, now.addSecs(4)), std::nullopt) << "shown only in a covered window";
    EXPECT_EQ(spots.frame(QStringLiteral("/never"), now), std::nullopt);

    // Pruning: freed windows and places left 12 s or more before go, and empty paths with them.
    spots.note(QStringLiteral("/in the panel only"), panel.get(), QRectF(0, 0, 10, 10));
    panel.reset();
    spots.note(QStringLiteral("/kept"), main.get(), QRectF(0, 0, 10, 10));
    spots.prune(QDateTime::currentDateTimeUtc().addSecs(13));
    EXPECT_FALSE(spots.spots().contains(QStringLiteral("/in the panel only")));
    EXPECT_EQ(spots.spots().value(path).size(), 1) << "only the spot that has not left";
    EXPECT_TRUE(spots.spots().contains(QStringLiteral("/kept")));
}

} // namespace
} // namespace orvane::design
