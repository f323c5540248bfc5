// The sandbox's made-up processes, the vitals read from them, and the limiter that lets Balance the Load
// reach only the named real processes.
#include "OrvaneQuonLive/StandIn/StandInProcesses.h"

#include "OrvaneQuonLive/StandIn/StandInLiveProcesses.h"
#include "OrvaneQuonLive/StandIn/StandInVitals.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/PlatformFakes.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using orvane::testing::HomeBuilder;
using Scene = StandInProcesses::Scene;

namespace {

constexpr quint64 mebibyte = 1'048'576;

// The scene must give a reading, as the result is dereferenced unchecked.
LoadReading readingOf(StandInProcesses &processes)
{
    return *QCoro::waitFor(processes.readLoad(1));
}

// The id must be in the reading, since the search result is dereferenced without a check. The
// reference points into the reading, which has to outlive it.
const LoadProcess &process(const LoadReading &reading, qint32 pid)
{
    return *std::find_if(reading.processes.cbegin(), reading.processes.cend(),
                         [pid](const LoadProcess &p) { return p.pid == pid; });
}

QList<qint32> pids(const QList<VitalsSnapshot::Process> &processes)
{
    QList<qint32> result;
    for (const auto &p : processes)
        result.append(p.pid);
    return result;
}

// Both scenes share one machine, and the overall processor figure weighs its two kinds of core 4
// to 6. For busy, 0.4 × 0.8329375 + 0.6 × 0.35283333333 gives 0.544875; for calm, the same weights
// give 0.182625.
TEST(StandInProcesses, EachSceneReadsItsFigures)
{
    struct Case {
        Scene scene;
        double performance, efficiency, processor;
        quint64 memoryMiB;
        VitalsSnapshot::Pressure pressure;
        quint64 swap;
        QList<qint32> order;
    };
    // The order is that of the reading's process list. Calm has 14 processes: the 17 of busy
    // without 4211, 4520 and 4533, which are ffmpeg and the two swift-frontend processes.
    const Case cases[] = {
        { Scene::busy,
          0.8329375,
          0.35283333333,
          0.544875,
          21'370,
          VitalsSnapshot::Pressure::warning,
          536'870'912,
          { 4211, 4520, 4533, 6120, 520, 6131, 160, 330, 6140, 702, 880, 612, 640, 405, 744, 410, 733 } },
        { Scene::calm,
          0.1688125,
          0.19183333333,
          0.182625,
          14'900,
          VitalsSnapshot::Pressure::normal,
          0,
          { 160, 880, 612, 640, 6120, 330, 405, 520, 702, 6131, 6140, 744, 410, 733 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(toString(c.scene).toStdString());
        StandInProcesses processes(c.scene);
        const LoadReading reading = readingOf(processes);
        EXPECT_DOUBLE_EQ(*reading.performance, c.performance);
        // The efficiency figures are repeating decimals cut off in the table, so they need a
        // tolerance where the performance figures do not.
        EXPECT_NEAR(*reading.efficiency, c.efficiency, 1e-9);
        EXPECT_NEAR(reading.processor, c.processor, 1e-9);
        EXPECT_EQ(reading.memoryUsed, c.memoryMiB * mebibyte);
        // 24 GiB, the same in both scenes.
        EXPECT_EQ(reading.memoryTotal, 25'769'803'776u);
        EXPECT_EQ(reading.pressure, c.pressure);
        EXPECT_EQ(reading.swapUsed, c.swap);
        EXPECT_EQ(reading.orvane, 880);
        QList<qint32> order;
        for (const LoadProcess &p : reading.processes)
            order.append(p.pid);
        EXPECT_EQ(order, c.order);
    }
    StandInProcesses busy(Scene::busy);
    const LoadReading reading = readingOf(busy);
    // Returns a copy of the entry with that name, which must be in the reading.
    const auto app = [&](const char *name) {
        return *std::find_if(reading.apps.cbegin(), reading.apps.cend(),
                             [name](const LoadApp &a) { return a.name == QLatin1String(name); });
    };
    EXPECT_EQ(app("Google Chrome").memoryBytes, 2840 * mebibyte);
    EXPECT_EQ(app("Xcode").memoryBytes, 3220 * mebibyte);
    // An app here takes in more than it does in the vitals below: Xcode stands at 169 percent,
    // while there the two swift-frontend processes, 166 percent together, have an entry of their
    // own.
    EXPECT_DOUBLE_EQ(app("Xcode").cpuPercent, 169);
    EXPECT_EQ(app("Orvane").memoryBytes, 380 * mebibyte);
    // 162 percent of a core over 600 seconds makes 972 seconds of processor time.
    EXPECT_EQ(process(reading, 4211).cpuSeconds, 162.0 / 100 * 600);
    // Process 160 belongs to another user, and its energy is left without a value instead of being
    // given as zero.
    EXPECT_EQ(process(reading, 160).energyWatts, std::nullopt);
}

TEST(StandInProcesses, MovingAndQuittingChangeTheSceneAndItsRecordFile)
{
    HomeBuilder home;
    const QString file = home.path(".orvane-quon/stand-in-balance.json");
    // The last argument names the apps that answer a request to quit by asking to save, so they
    // stay open.
    StandInProcesses processes(Scene::busy, RecordFile(file), { QStringLiteral("Mail") });
    ASSERT_TRUE(QFile::exists(file)); // written at making
    const QJsonObject seeded = QJsonDocument::fromJson([&] {
                                   QFile f(file);
                                   f.open(QIODevice::ReadOnly);
                                   return f.readAll();
                               }())
                                   .object();
    // QJsonObject gives its keys in alphabetical order, whatever their order in the file.
    EXPECT_EQ(seeded.keys(), (QStringList { "apps", "events", "processes", "scene" }));
    EXPECT_EQ(seeded.value("scene").toString(), QStringLiteral("busy"));

    // A process is named by its id together with its start time, because an id alone can be given
    // to a later process.
    for (const auto &[pid, started] : { std::pair { 4211, 4000 }, { 4520, 4200 }, { 4533, 4210 } })
        ASSERT_TRUE(QCoro::waitFor(processes.setBackground(pid, started, true)));
    const LoadReading moved = readingOf(processes);
    // The move takes 0.451 off the performance cores and adds 0.328 to the efficiency cores.
    // Weighted 0.4 and 0.6, that is 0.1804 less and 0.1968 more, so the overall figure rises from
    // 0.544875 to 0.561275. Memory is not touched.
    EXPECT_NEAR(*moved.performance, 0.3819375, 1e-12);
    EXPECT_NEAR(*moved.efficiency, 0.68083333333, 1e-9);
    EXPECT_NEAR(moved.processor, 0.561275, 1e-9);
    EXPECT_EQ(moved.memoryUsed, 21'370 * mebibyte);
    EXPECT_EQ(QCoro::waitFor(processes.isInBackground(4211, 4000)), true);

    struct Refusal {
        qint32 pid;
        quint64 started;
        ProcessControlFailure failure;
    };
    // The first three give the right start time and are refused for what they are. The last is a
    // process that may be moved, with a start time one off, and so counts as gone.
    const Refusal refusals[] = {
        { 702, 700, ProcessControlFailure::notAllowed() }, // mine, but a system path
        { 160, 160, ProcessControlFailure::notAllowed() }, // another user's
        { 880, 2000, ProcessControlFailure::notAllowed() }, // the application itself
        { 4211, 4001, ProcessControlFailure::gone() }, // a later process with that id
    };
    for (const Refusal &r : refusals) {
        const auto outcome = QCoro::waitFor(processes.setBackground(r.pid, r.started, true));
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error(), r.failure);
    }
    ASSERT_TRUE(QCoro::waitFor(processes.setBackground(4211, 4000, false)));

    // Taken before anything quits, so that the second request for Google Chrome below can still be
    // made with the entry of an app that is gone.
    const LoadReading before = readingOf(processes);
    const auto appNamed = [&](const char *name) {
        return *std::find_if(before.apps.cbegin(), before.apps.cend(),
                             [name](const LoadApp &a) { return a.name == QLatin1String(name); });
    };
    EXPECT_TRUE(QCoro::waitFor(processes.quitApp(appNamed("Google Chrome"))));
    EXPECT_TRUE(QCoro::waitFor(processes.quitApp(appNamed("Google Chrome")))); // already gone: nothing more
    EXPECT_FALSE(QCoro::waitFor(processes.quitApp(appNamed("Orvane"))));
    EXPECT_FALSE(QCoro::waitFor(processes.quitApp(appNamed("Mail")))); // asks to save
    const StandInProcesses::Record record = processes.recorded();
    // Google Chrome's four processes have left the seventeen; the other three requests removed
    // nothing.
    EXPECT_EQ(record.processes.size(), 13);
    EXPECT_EQ(QCoro::waitFor(processes.isInBackground(6120, 1120)), std::nullopt);
    // Built from what was done, not from where the processes are now: ffmpeg is still named
    // although it was moved back.
    EXPECT_EQ(record.backgrounded(),
              (QStringList { "ffmpeg 4211", "swift-frontend 4520", "swift-frontend 4533" }));
    EXPECT_EQ(record.quitApps(), QStringList { "Google Chrome" });
    // The three moves take places 0 to 2, so finding the move back at 3 shows that the four
    // refusals left no event.
    EXPECT_EQ(record.events.at(3), QStringLiteral("usual ffmpeg 4211"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("\"quit Google Chrome\""));
}

// The vitals are drawn from the same table as the load readings, so the figures must agree with
// those of the busy scene above.
TEST(StandInVitals, SnapshotsFollowTheMadeUpScene)
{
    auto table = std::make_shared<StandInProcesses>(Scene::busy);
    auto clock = std::make_shared<ManualClock>();
    StandInVitals vitals(table, nullptr, {}, clock);
    const VitalsSnapshot snapshot = QCoro::waitFor(vitals.snapshot());
    EXPECT_NEAR(snapshot.cpu.total, 0.544875, 1e-9);
    ASSERT_EQ(snapshot.cpu.perCore.size(), 10);
    // The efficiency cores come first and the performance cores last, and a core shows the load of
    // its kind.
    EXPECT_NEAR(snapshot.cpu.perCore.front(), 0.35283333333, 1e-9);
    EXPECT_EQ(snapshot.cpu.kinds.front(), VitalsSnapshot::CoreKind::efficiency);
    EXPECT_DOUBLE_EQ(snapshot.cpu.perCore.back(), 0.8329375);
    EXPECT_EQ(snapshot.memory.usedBytes, 21'370 * mebibyte);
    EXPECT_EQ(snapshot.memory.swapUsedBytes, 512 * mebibyte);
    EXPECT_EQ(snapshot.memory.pressure, VitalsSnapshot::Pressure::warning);
    EXPECT_EQ(snapshot.disk, (VitalsSnapshot::Disk { 494'384'795'648, 186'420'318'208 }));
    EXPECT_EQ(snapshot.uptimeSeconds, 86'400);
    // The first twelve of the seventeen in the reading's order. The heaviest list, also twelve
    // long, is ordered differently: 640 leads it but is thirteenth in the reading.
    EXPECT_EQ(pids(snapshot.topProcesses),
              (QList<qint32> { 4211, 4520, 4533, 6120, 520, 6131, 160, 330, 6140, 702, 880, 612 }));
    EXPECT_EQ(pids(*snapshot.heaviestProcesses),
              (QList<qint32> { 640, 733, 160, 520, 6120, 6131, 744, 4520, 4533, 612, 4211, 6140 }));
    EXPECT_EQ(snapshot.awake, std::nullopt);

    QStringList names;
    QStringList apps;
    // Processes of one name are added up before sorting. The two swift-frontend together reach 166
    // percent and so come before ffmpeg with 162, although ffmpeg leads the list of single
    // processes.
    for (const auto &usage : *snapshot.apps) {
        names.append(usage.name);
        if (usage.isApp)
            apps.append(usage.name);
    }
    EXPECT_EQ(
        names,
        (QStringList { "swift-frontend", "ffmpeg", "Google Chrome", "FaceTime", "WindowServer", "mds_stores",
                       "photoanalysisd", "Orvane", "Xcode", "Dock", "Mail", "Finder", "Photos" }));
    EXPECT_EQ(apps, (QStringList { "Orvane", "Xcode" }));
    const auto &chrome = snapshot.apps->at(2);
    EXPECT_EQ(chrome.processes, 4);
    EXPECT_DOUBLE_EQ(chrome.cpuPercent, 98);
    EXPECT_EQ(chrome.memoryBytes, 2840 * mebibyte);
    // The entry carries the id 612, not that of 6120, a busier process of the same app.
    EXPECT_EQ(chrome.pid, 612);
    EXPECT_TRUE(snapshot.apps->at(4).memoryIsResident); // WindowServer is not the user's
    EXPECT_EQ(snapshot.apps->at(0).processes, 2);
    EXPECT_DOUBLE_EQ(snapshot.apps->at(0).cpuPercent, 166);

    // Samples older than 75 seconds before the latest snapshot are let go.
    clock->advance(std::chrono::seconds(80));
    QCoro::waitFor(vitals.snapshot());
    EXPECT_EQ(QCoro::waitFor(vitals.recentSamples()).size(), 1);
}

TEST(StandInVitals, TheKeepAwakePartAnswersTheQuestion)
{
    for (const bool keeping : { false, true }) {
        // A coroutine lambda reads its captures from the closure object and not from its own
        // frame, so the closure has to live until the task has finished.
        StandInVitals vitals(std::make_shared<StandInProcesses>(Scene::calm), nullptr,
                             [keeping]() -> QCoro::Task<bool> { co_return std::as_const(keeping); });
        const auto awake = QCoro::waitFor(vitals.awake());
        ASSERT_TRUE(awake);
        EXPECT_EQ(awake->sleepMinutes, 10);
        EXPECT_EQ(awake->displaySleepMinutes, 5);
        // The two sleep times are the same either way; the answer decides only whether Orvane is
        // listed as a holder.
        ASSERT_EQ(awake->holders.size(), keeping ? 1 : 0);
        if (keeping) {
            EXPECT_EQ(awake->holders[0].pid, 880);
            EXPECT_TRUE(awake->holders[0].isOrvane);
            EXPECT_EQ(awake->holders[0].reasons, QList<QString> { keepAwakeAssertionName() });
        }
    }
}

TEST(StandInVitals, ASubscriptionDeliversItsFirstSnapshotAtOnce)
{
    auto clock = std::make_shared<ManualClock>();
    {
        StandInVitals vitals(std::make_shared<StandInProcesses>(Scene::busy), nullptr, {}, clock);
        auto stream = vitals.subscribe(std::chrono::hours(1));
        const auto first = QCoro::waitFor(stream.next());
        ASSERT_TRUE(first);
        EXPECT_EQ(first->at, clock->wallNow());
        // The wait must be registered before the clock is moved. Advancing first would start the
        // hour's wait from the later time, and the second snapshot would not come.
        ASSERT_EQ(clock->sleeperCount(), 1); // the next one waits for the interval
        clock->advance(std::chrono::hours(1));
        const auto second = QCoro::waitFor(stream.next());
        ASSERT_TRUE(second);
        EXPECT_EQ(second->at, first->at.addSecs(3600));
    }
    // The double gone, its subscription stops waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(clock->sleeperCount(), 0);
}

// A live control with three processes, answering every request for what it holds.
class FakeLive final : public ProcessControl {
public:
    // Gives the same three processes and apps whatever is asked, with a start time of ten times
    // the id: 200 started at 2000. The 7 is a marker to recognise the machine's own figure by.
    QCoro::Task<std::optional<LoadReading>> readLoad(double) override
    {
        LoadReading reading;
        reading.memoryUsed = 7;
        for (const qint32 pid : { 100, 200, 300 }) {
            reading.processes.append(LoadProcess { pid, quint64(pid) * 10 });
            reading.apps.append(LoadApp { QStringLiteral("app"), pid, quint64(pid) * 10 });
        }
        co_return reading;
    }
    // True for any process, so an empty answer from the limiter must be the limiter's own.
    QCoro::Task<std::optional<bool>> isInBackground(qint32, quint64) override { co_return true; }
    // Fails with gone, where the limiter refuses with notAllowed; the error thus tells which of
    // the two answered. The counter shows whether the call got this far.
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32, quint64, bool) override
    {
        ++moves;
        co_return unexpected(ProcessControlFailure::gone());
    }
    QCoro::Task<bool> quitApp(LoadApp) override
    {
        ++quits;
        co_return true;
    }
    int moves = 0;
    int quits = 0;
};

TEST(StandInLiveProcesses, OnlyTheNamedProcessesAsTheyRanWhenMadePassThrough)
{
    platform::FakeProcessTable table;
    for (const qint32 pid : { 100, 200, 300 }) {
        platform::FakeProcessTable::Process p;
        // The start time follows the same rule as in FakeLive, so the table and the live control
        // describe the same processes.
        p.stat = platform::ProcessStat { "p", 'S', 1, 0, 0, quint64(pid) * 10, 1, 0 };
        table.setProcess(pid, p);
    }
    auto live = std::make_shared<FakeLive>();
    // Made after the table is filled, because the start times that count are those of this moment.
    // 999 is allowed but does not run, and adds nothing to the reading.
    StandInLiveProcesses limiter({ 200, 999 }, live, table);

    const auto reading = QCoro::waitFor(limiter.readLoad(1));
    ASSERT_TRUE(reading);
    ASSERT_EQ(reading->processes.size(), 1);
    EXPECT_EQ(reading->processes[0].pid, 200);
    ASSERT_EQ(reading->apps.size(), 1);
    EXPECT_EQ(reading->memoryUsed, 7u); // the whole machine's figures stay
    // The live control would answer true for 100, so the missing value comes from the limiter.
    EXPECT_EQ(QCoro::waitFor(limiter.isInBackground(100, 1000)), std::nullopt);
    EXPECT_EQ(QCoro::waitFor(limiter.isInBackground(200, 2000)), true);

    // A later process given an allowed id is not the one that was named.
    EXPECT_EQ(QCoro::waitFor(limiter.isInBackground(200, 2001)), std::nullopt);
    const auto reused = QCoro::waitFor(limiter.setBackground(200, 2001, true));
    ASSERT_FALSE(reused);
    EXPECT_EQ(reused.error(), ProcessControlFailure::notAllowed());
    EXPECT_EQ(live->moves, 0);
    // The live control's own failure reaches the caller for a named process.
    EXPECT_EQ(QCoro::waitFor(limiter.setBackground(200, 2000, true)).error(), ProcessControlFailure::gone());
    // The live control agrees to any request to quit, so the false and the count of zero both show
    // that this one was stopped before it.
    EXPECT_FALSE(QCoro::waitFor(limiter.quitApp(LoadApp { QStringLiteral("app"), 100, 1000 })));
    EXPECT_EQ(live->quits, 0);
    EXPECT_TRUE(QCoro::waitFor(limiter.quitApp(LoadApp { QStringLiteral("app"), 200, 2000 })));
}

} // namespace
