// The minute builder's weighting, the recorder's one point per wall-clock minute, and the health
// history's recording switch and erasing.
#include "OrvaneVitals/HealthRecorder.h"

#include "OrvaneVitals/HealthHistory.h"
#include "tests/Support/HomeBuilder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <qcoro/qcorotask.h>

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::vitals;

namespace {

template <typename F> bool pumpUntil(F done)
{
    QDeadlineTimer deadline(20'000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QDateTime recordedAt(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

VitalsSnapshot reading(double cpu, quint64 used = 50, quint64 total = 100)
{
    VitalsSnapshot snapshot;
    snapshot.cpu.total = cpu;
    snapshot.memory.usedBytes = used;
    snapshot.memory.totalBytes = total;
    return snapshot;
}

class FakeSource final : public VitalsProviding {
public:
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds every,
                                                ProcessFigures processes) override
    {
        ++subscriptions;
        interval = every;
        figures = processes;
        return channel.subscribe();
    }
    using VitalsProviding::subscribe;
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return QList<VitalsSample> {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }

    LatestValueChannel<VitalsSnapshot> channel;
    std::atomic<int> subscriptions = 0;
    std::chrono::milliseconds interval {};
    ProcessFigures figures = ProcessFigures::none;
};

// A recorder over a fresh record, a fake source and a wall clock the test sets.
struct Recording {
    orvane::testing::HomeBuilder home;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    std::shared_ptr<HealthRecord> record
        = std::make_shared<HealthRecord>(home.path(QStringLiteral("Health")));
    std::atomic<qint64> nowMs = 0;
    std::atomic<int> clockReads = 0;
    std::shared_ptr<HealthRecorder> recorder = std::make_shared<HealthRecorder>(source, record, [this] {
        ++clockReads;
        return QDateTime::fromMSecsSinceEpoch(nowMs.load(), Qt::UTC);
    });

    void take(const char *when, const VitalsSnapshot &snapshot = reading(0.5))
    {
        nowMs = recordedAt(when).toMSecsSinceEpoch();
        QCoro::waitFor(recorder->take(snapshot));
    }
    // Hands a snapshot through the subscription and waits until the recorder has taken it.
    void publish(const char *when, const VitalsSnapshot &snapshot = reading(0.5))
    {
        nowMs = recordedAt(when).toMSecsSinceEpoch();
        const int before = clockReads;
        source->channel.publish(snapshot);
        EXPECT_TRUE(pumpUntil([&] { return clockReads > before; }));
        // The write of a closed minute follows the clock read.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    QList<HealthPoint> points()
    {
        return QCoro::waitFor(
            record->points(recordedAt("2026-01-01T00:00:00Z"), recordedAt("2027-01-01T00:00:00Z")));
    }
};

} // namespace

TEST(MinuteBuilderTest, WeighsSnapshotsBySecondsAndCapsTheStoredSeconds)
{
    const QDateTime start = recordedAt("2026-05-01T12:00:00Z");
    EXPECT_FALSE(MinuteBuilder(start).point()) << "no weight, no point";

    MinuteBuilder ignored(start);
    ignored.add(reading(1), 0);
    ignored.add(reading(1), -3);
    ignored.add(reading(1), std::nan(""));
    EXPECT_FALSE(ignored.point());

    // 13 snapshots of 5 s: 65 s gathered, 60 stored, means over 65; none of a computer without a
    // readable heat sensor.
    MinuteBuilder full(start);
    for (int i = 0; i < 13; ++i) {
        VitalsSnapshot unheated = reading(i == 0 ? 0.9 : 0.2, i == 0 ? 80 : 40);
        unheated.thermal.reset();
        full.add(unheated, 5);
    }
    const auto capped = full.point();
    ASSERT_TRUE(capped);
    EXPECT_EQ(capped->start, start);
    EXPECT_DOUBLE_EQ(capped->seconds, 60);
    EXPECT_NEAR(capped->cpu, (0.9 * 5 + 0.2 * 60) / 65, 1e-12);
    EXPECT_DOUBLE_EQ(capped->cpuPeak, 0.9);
    EXPECT_NEAR(capped->memory, (0.8 * 5 + 0.4 * 60) / 65, 1e-12);
    EXPECT_DOUBLE_EQ(capped->memoryPeak, 0.8);
    EXPECT_FALSE(capped->diskRead) << "no snapshot had disk activity";
    EXPECT_FALSE(capped->thermal) << "no snapshot had a heat reading";
    EXPECT_FALSE(capped->charge);

    // Pressure, heat, swap, disk, charge and apps, each by its own rule.
    using P = VitalsSnapshot::Pressure;
    using T = VitalsSnapshot::Thermal;
    MinuteBuilder mixed(start);
    VitalsSnapshot a = reading(0.1, 0, 0); // no total: memory share 0
    a.memory.pressure = P::critical;
    a.memory.swapUsedBytes = 7;
    a.power.hasBattery = true;
    a.power.charge = 0.6;
    a.apps
        = QList<VitalsSnapshot::AppUsage> { { QStringLiteral("Editor"), 1, true, 1, 40, 500, false, 3.0 } };
    VitalsSnapshot b = reading(0.3);
    b.thermal = T::fair;
    b.diskActivity = VitalsSnapshot::DiskActivity { 1000, 10 };
    b.power.hasBattery = false;
    b.power.charge = 0.1; // without a battery it does not count
    b.apps = QList<VitalsSnapshot::AppUsage> { { QStringLiteral("Editor"), 1, true, 1, 20, 900, false, {} } };
    VitalsSnapshot c = reading(0.3);
    c.apps = QList<VitalsSnapshot::AppUsage> { { QStringLiteral("Player"), 2, true, 1, 60, 100, false, {} } };
    mixed.add(a, 10);
    mixed.add(b, 5);
    mixed.add(c, 5);
    const auto point = mixed.point();
    ASSERT_TRUE(point);
    EXPECT_EQ(point->pressure, P::critical);
    EXPECT_DOUBLE_EQ(point->pressureShare, 0.5);
    EXPECT_EQ(point->thermal, T::fair);
    EXPECT_EQ(point->swapBytes, 7u);
    EXPECT_NEAR(point->memory, (0 * 10 + 0.5 * 10) / 20.0, 1e-12);
    EXPECT_DOUBLE_EQ(*point->diskRead, 1000) << "over the one snapshot that had it";
    EXPECT_DOUBLE_EQ(*point->diskWritten, 10);
    EXPECT_EQ(point->charge, 0.6);
    ASSERT_EQ(point->apps.size(), 2);
    EXPECT_EQ(point->apps[0].name, QStringLiteral("Editor"));
    EXPECT_NEAR(point->apps[0].cpu, (40 * 10 + 20 * 5) / 20.0, 1e-12);
    EXPECT_EQ(point->apps[0].memoryBytes, 900u);
    EXPECT_NEAR(*point->apps[0].watts, 3.0 * 10 / 20, 1e-12);
    EXPECT_NEAR(point->apps[1].cpu, 60 * 5 / 20.0, 1e-12) << "present a quarter of the minute";

    // A reading with no processor figure (a sampler's first) counts for the memory but not for the
    // processor, whose mean and peak are those of the measured readings; a minute of such readings
    // alone has no point, as it has no processor figure to give.
    VitalsSnapshot first = reading(0, 90);
    first.cpu.measured = false;
    MinuteBuilder started(start);
    started.add(first, 5);
    EXPECT_FALSE(started.point());
    started.add(reading(0.5), 5);
    started.add(reading(0.4), 10);
    const auto afterStart = started.point();
    ASSERT_TRUE(afterStart);
    EXPECT_DOUBLE_EQ(afterStart->seconds, 20);
    EXPECT_NEAR(afterStart->cpu, (0.5 * 5 + 0.4 * 10) / 15, 1e-12);
    EXPECT_DOUBLE_EQ(afterStart->cpuPeak, 0.5);
    EXPECT_NEAR(afterStart->memory, (0.9 * 5 + 0.5 * 15) / 20, 1e-12);
}

TEST(HealthRecorderTest, WritesEachMinuteWhenTheNextBegins)
{
    Recording r;
    for (int second = 3; second <= 58; second += 5) {
        const QByteArray when = "2026-05-01T12:00:" + QByteArray::number(second).rightJustified(2, '0') + "Z";
        r.take(when.constData(), reading(0.25));
    }
    EXPECT_TRUE(r.points().isEmpty()) << "the minute is still open";
    r.take("2026-05-01T12:01:03Z", reading(0.75));
    auto points = r.points();
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].start, recordedAt("2026-05-01T12:00:00Z"));
    EXPECT_DOUBLE_EQ(points[0].seconds, 60);
    EXPECT_DOUBLE_EQ(points[0].cpu, 0.25);

    // After a three-minute gap the open minute is written with its own start, and the first snapshot
    // after the gap weighs 10 s.
    r.take("2026-05-01T12:04:10Z", reading(0.5));
    QCoro::waitFor(r.recorder->stop());
    points = r.points();
    ASSERT_EQ(points.size(), 3);
    EXPECT_EQ(points[1].start, recordedAt("2026-05-01T12:01:00Z"));
    EXPECT_DOUBLE_EQ(points[1].seconds, 5);
    EXPECT_EQ(points[2].start, recordedAt("2026-05-01T12:04:00Z"));
    EXPECT_DOUBLE_EQ(points[2].seconds, 10);

    // A clock that went back gives a weight below 0, which counts nothing; the minute then has none.
    r.take("2026-05-01T12:10:30Z");
    r.take("2026-05-01T12:09:30Z");
    QCoro::waitFor(r.recorder->stop());
    EXPECT_EQ(r.points().size(), 4) << "12:10 with its first 5 s; 12:09 gathered nothing";
}

TEST(HealthRecorderTest, SubscribesOnceStopsAndHalts)
{
    Recording r;
    EXPECT_FALSE(QCoro::waitFor(r.recorder->isRecording()));
    QCoro::waitFor(r.recorder->start());
    QCoro::waitFor(r.recorder->start());
    EXPECT_EQ(r.source->subscriptions, 1);
    EXPECT_EQ(r.source->interval, std::chrono::milliseconds(5'000));
    EXPECT_EQ(r.source->figures, VitalsProviding::ProcessFigures::resident)
        << "the record keeps the resident sizes: no view shows its readings as they are taken";
    EXPECT_TRUE(QCoro::waitFor(r.recorder->isRecording()));

    // Stop right after start writes nothing, and ends the subscription.
    QCoro::waitFor(r.recorder->stop());
    EXPECT_TRUE(pumpUntil([&] { return r.source->channel.subscriberCount() == 0; }));
    EXPECT_TRUE(r.points().isEmpty());

    // Four snapshots through the stream, then stop: a point of 20 s.
    QCoro::waitFor(r.recorder->start());
    for (const char *when :
         { "2026-05-01T12:00:03Z", "2026-05-01T12:00:08Z", "2026-05-01T12:00:13Z", "2026-05-01T12:00:18Z" })
        r.publish(when);
    QCoro::waitFor(r.recorder->stop());
    auto points = r.points();
    ASSERT_EQ(points.size(), 1);
    EXPECT_DOUBLE_EQ(points[0].seconds, 20);

    // Halting drops the minute in progress.
    QCoro::waitFor(r.recorder->start());
    for (const char *when : { "2026-05-01T12:05:03Z", "2026-05-01T12:05:08Z" })
        r.publish(when);
    QCoro::waitFor(r.recorder->halt());
    EXPECT_FALSE(QCoro::waitFor(r.recorder->isRecording()));
    QCoro::waitFor(r.recorder->stop());
    EXPECT_EQ(r.points().size(), 1);
    // The recording loop ends on this thread with its stream: wait for it, so nothing is in flight
    // when the test program exits.
    EXPECT_TRUE(pumpUntil([&] { return r.source->channel.subscriberCount() == 0; }));
    // The cancelled read that the loop was waiting on still comes back to this thread to end.
    const QDeadlineTimer settle(1'000);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TEST(HealthHistoryTest, ErasingWhileRecordingStartsAnEmptyRecordAndRecordsOn)
{
    Recording r;
    HealthHistory history(r.record, r.recorder);
    EXPECT_FALSE(QCoro::waitFor(history.isRecording()));
    EXPECT_EQ(QCoro::waitFor(history.erase()), 0u) << "nothing to erase, and recording stays off";
    EXPECT_FALSE(QCoro::waitFor(history.isRecording()));

    QCoro::waitFor(history.startRecording());
    r.publish("2026-05-01T12:00:03Z");
    r.publish("2026-05-01T12:01:03Z"); // writes 12:00
    ASSERT_TRUE(pumpUntil([&] { return r.points().size() == 1; }));
    const quint64 size = QCoro::waitFor(history.bytesOnDisk());
    EXPECT_GT(size, 0u);

    EXPECT_EQ(QCoro::waitFor(history.erase()), size);
    EXPECT_TRUE(QCoro::waitFor(history.isRecording()));
    EXPECT_EQ(QCoro::waitFor(history.bytesOnDisk()), 0u);
    EXPECT_FALSE(QFileInfo::exists(r.record->file()));
    EXPECT_EQ(r.source->subscriptions, 2) << "recording went on with a new subscription";

    // The minute that was open (12:01) is gone; the next one goes into a new database.
    r.publish("2026-05-01T12:02:03Z");
    QCoro::waitFor(history.stopRecording());
    EXPECT_FALSE(QCoro::waitFor(history.isRecording()));
    const auto points = QCoro::waitFor(
        history.points(recordedAt("2026-05-01T11:00:00Z"), recordedAt("2026-05-01T13:00:00Z")));
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].start, recordedAt("2026-05-01T12:02:00Z"));
    EXPECT_DOUBLE_EQ(points[0].seconds, 5) << "the first snapshot after the restart counts 5 s";
    EXPECT_EQ(QCoro::waitFor(history.firstDate()), recordedAt("2026-05-01T12:02:00Z"));
    EXPECT_FALSE(history.isExcludedFromBackup());
}
