// The made-up health week: which slots get points and of which kind, in a fixed time zone, and the
// seeding of a health record folder.
#include "OrvaneQuonLive/StandIn/FixtureHealth.h"

#include "OrvaneVitals/HealthRecord.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoroTask>
#include <QFile>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::HomeBuilder;

namespace {

const QTimeZone zone(3600); // one hour east of UTC, with no summer time

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), zone);
}

TEST(FixtureHealth, MinutePointsCoverWorkingHoursWithYesterdaysSpike)
{
    const QDateTime now = at(10, 12);
    const QList<HealthPoint> points = FixtureHealth::points(now.addSecs(-90'000), now, 60, zone);
    ASSERT_EQ(points.size(), 540 + 240);
    EXPECT_EQ(points.front().start, at(9, 11));
    EXPECT_EQ(points.back().start, at(10, 11, 59));
    int spikes = 0;
    int afternoons = 0;
    for (const HealthPoint &point : points) {
        const QDateTime local = point.start.toTimeZone(zone);
        EXPECT_GE(local.time().hour(), 8);
        EXPECT_LE(local.time().hour(), 19);
        EXPECT_EQ(point.seconds, 60);
        if (point.cpu == 0.92) {
            ++spikes;
            EXPECT_EQ(local.date(), QDate(2026, 3, 9));
            EXPECT_EQ(point.apps.front().cpu, 610);
        } else if (point.cpu == 0.3) {
            ++afternoons;
            EXPECT_EQ(point.pressure, VitalsSnapshot::Pressure::warning);
            EXPECT_EQ(point.swapBytes, 2'147'483'648u);
        } else {
            EXPECT_EQ(point.apps.back().memoryBytes, 268'435'456u);
        }
    }
    EXPECT_EQ(spikes, 15);
    EXPECT_EQ(afternoons, 105);
}

TEST(FixtureHealth, SlotsStartOnTheirStepAndEndByNow)
{
    struct Case {
        QDateTime from, to;
        qint64 step;
        int count;
        QDateTime first;
    };
    const Case cases[] = {
        { at(10, 9), at(10, 10), 900, 4, at(10, 9) }, // a start on the step is the first slot
        { at(10, 9, 1), at(10, 10), 900, 3, at(10, 9, 15) },
        { at(10, 9), at(10, 9, 59), 900, 3, at(10, 9) }, // the slot ending after now is left out
        { at(10, 19, 30), at(10, 21), 900, 2, at(10, 19, 30) }, // none from 20:00
        { at(10, 0), at(11, 0), 900, 48, at(10, 8) }, // a day has 48 quarter points at most
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        const QList<HealthPoint> points = FixtureHealth::points(c.from, c.to, c.step, zone);
        ASSERT_EQ(points.size(), c.count);
        EXPECT_EQ(points.front().start, c.first);
    }
    // In the quarter grain the spike is the single point of 15:30 yesterday.
    int spikes = 0;
    for (const HealthPoint &point : FixtureHealth::points(at(9, 0), at(10, 12), 900, zone))
        spikes += point.cpu == 0.92 ? 1 : 0;
    EXPECT_EQ(spikes, 1);
}

TEST(FixtureHealth, SeedingFillsOnlyAFolderWithoutARecord)
{
    HomeBuilder home;
    const QString folder = home.path("Health");
    const QDateTime now = at(10, 12);
    const auto seeded = QCoro::waitFor(FixtureHealth::seed(folder, now, zone));
    ASSERT_TRUE(seeded) << seeded.error().message.toStdString();
    EXPECT_EQ(seeded->minutes, 780);
    EXPECT_EQ(seeded->quarters, FixtureHealth::points(now.addSecs(-691'200), now, 900, zone).size());
    {
        vitals::HealthRecord record(folder);
        EXPECT_EQ(QCoro::waitFor(record.points(QStringLiteral("minutes"), now.addDays(-2), now)).size(), 780);
    }
    // The log was folded into the record file.
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/record.sqlite-wal")).size(), 0);

    const auto again = QCoro::waitFor(FixtureHealth::seed(folder, now, zone));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, ToolFailure::Kind::refused);
    EXPECT_EQ(
        again.error().message,
        folder
            + QStringLiteral(" already holds a record. A made-up week goes only into a folder with none."));
    home.file("Empty/record.sqlite", QByteArray());
    EXPECT_FALSE(QCoro::waitFor(FixtureHealth::seed(home.path("Empty"), now, zone)));

    // A record that cannot be opened stores nothing and says so, not how many points it made.
    home.folder("Blocked/record.sqlite-wal");
    const auto blocked = QCoro::waitFor(FixtureHealth::seed(home.path("Blocked"), now, zone));
    ASSERT_FALSE(blocked);
    EXPECT_EQ(blocked.error().message,
              home.path("Blocked")
                  + QStringLiteral(" could not be opened as a health record, so nothing was stored."));
}

} // namespace
