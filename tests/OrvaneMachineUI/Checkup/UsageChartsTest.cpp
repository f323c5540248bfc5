// The geometry of the sparkline and the stacked shares.
#include "OrvaneMachineUI/Checkup/UsageCharts.h"

#include <gtest/gtest.h>

namespace orvane::machineui {
namespace {

// Values are spread evenly over the width, and y grows downwards, so the top value sits at 0. The
// scale never ends below 10: in a height of 10, the value 1 lies at 9. One value alone makes no
// line.
TEST(UsageChartsTest, SparklineScalesToTenOrItsLargestValue)
{
    EXPECT_TRUE(sparklinePoints({ 5 }, 120, 18).isEmpty());
    EXPECT_EQ(sparklinePoints({ 0, 5, 10 }, 120, 18), (QList<QPointF> { { 0, 18 }, { 60, 9 }, { 120, 0 } }));
    EXPECT_EQ(sparklinePoints({ 1, 2 }, 10, 10), (QList<QPointF> { { 0, 9 }, { 10, 8 } })) << "a top of 10";
    EXPECT_EQ(sparklinePoints({ 250, 0 }, 10, 10), (QList<QPointF> { { 0, 0 }, { 10, 10 } }));
}

TEST(UsageChartsTest, StackedSharesAreasRunOverTheTotalsBelow)
{
    const QDateTime t0(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    EXPECT_TRUE(stackedShareAreas({ { t0, UsageGroup::apps, 0.5 } }, 100, 100).isEmpty());

    // The dates are out of order on purpose and 2 and 58 seconds apart, yet land at x 0, 50 and
    // 100.
    const QList<GroupPoint> points = {
        { t0, UsageGroup::apps, 0.2 },
        { t0, UsageGroup::macOS, 0.1 },
        { t0.addSecs(60), UsageGroup::apps, 0.9 },
        { t0.addSecs(60), UsageGroup::agents, 0.5 },
        { t0.addSecs(2), UsageGroup::apps, 0.4 },
        { t0.addSecs(2), UsageGroup::apps, 0.3 },
    };
    const QList<StackedArea> areas = stackedShareAreas(points, 100, 100);
    ASSERT_EQ(areas.size(), 4);
    // The outline runs along the top, back along the bottom and closes on its first point.
    const QPolygonF apps { { 0, 80 },   { 50, 70 }, { 100, 10 }, { 100, 100 },
                           { 50, 100 }, { 0, 100 }, { 0, 80 } };
    EXPECT_EQ(areas[0].outline, apps) << "evenly spaced dates; the later point of a date wins";
    // At the last date 0.9 and 0.5 add up to 1.4, which is held at 1, so y is 0.
    const QPolygonF agents {
        { 0, 80 }, { 50, 70 }, { 100, 0 }, { 100, 10 }, { 50, 70 }, { 0, 80 }, { 0, 80 }
    };
    EXPECT_EQ(areas[1].group, UsageGroup::agents);
    EXPECT_EQ(areas[1].outline, agents) << "a total above the whole machine is cut at the top";
    // The last area starts at 0.2 plus 0.1, hence y 70.
    EXPECT_EQ(areas[3].outline[0], QPointF(0, 70));
}

} // namespace
} // namespace orvane::machineui
