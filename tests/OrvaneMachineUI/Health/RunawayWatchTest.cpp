// The runaway-alert watcher (runs, episodes, re-arming, gaps in the readings, this process passed over,
// the settings' stored form), following a source while on, finding and quitting the app behind an
// alert, and the eased gauges of the readings item.
#include "OrvaneMachineUI/Health/RunawayWatch.h"

#include "OrvaneMachineUI/Health/MacReadings.h"
#include "OrvaneMachineUI/Health/VitalsModel.h"
#include "OrvaneSpec/HealthServices/VitalsProviding.h"
#include "tests/Support/FakeWorkspace.h"
#include "tests/Support/QtPrinting.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::machineui {
namespace {

using App = VitalsSnapshot::AppUsage;

// Steps and expected alerts are counted in seconds from this one fixed moment. It is in UTC, so no
// daylight-saving change of the machine running the tests can shift them.
const QDateTime runawayStart = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());

// The defaults describe an app that uses no memory, so a processor case can never reach a memory
// limit by accident.
App runawayApp(const QString &name, double cpu, quint64 memory = 0, qint32 pid = 40, bool isApp = true)
{
    App app;
    app.name = name;
    app.pid = pid;
    app.isApp = isApp;
    app.cpuPercent = cpu;
    app.memoryBytes = memory;
    return app;
}

// The memory limit defaults to 64 GB, far above any figure in the cases that leave it out, which
// keeps them to the processor limit alone.
RunawaySettings runawayOn(qint64 cores, qint64 minutes, qint64 memoryGB = 64)
{
    return RunawaySettings { true, cores, minutes, memoryGB };
}

// The moment is written as whole seconds after the start, with the fraction dropped: an alert 500
// ms in reads as 0. The last figure is a percentage for a processor alert and a byte count for a
// memory alert.
QString runawayWords(const RunawayAlert &alert)
{
    const qint64 at = runawayStart.secsTo(alert.at);
    if (const auto *processor = std::get_if<RunawayAlert::Processor>(&alert.kind))
        return QStringLiteral("%1 %2 cpu %3").arg(at).arg(alert.app).arg(processor->average);
    // std::get throws when the kind is not Memory, so a further kind of alert would fail the test
    // here instead of passing as a memory alert.
    return QStringLiteral("%1 %2 memory %3")
        .arg(at)
        .arg(alert.app)
        .arg(std::get<RunawayAlert::Memory>(alert.kind).bytes);
}

struct RunawayStep {
    qint64 at; // seconds after the start
    QList<App> apps;
};

// Every reading of the steps checked in order; the alerts of all readings, as words.
QStringList runawayAlertsOf(RunawayWatch &watch, const QList<RunawayStep> &steps)
{
    // The watch is the caller's and keeps its runs and episodes from step to step. The steps must
    // therefore be in time order, and a second call on the same watch would go on from the first.
    QStringList words;
    for (const RunawayStep &step : steps) {
        for (const RunawayAlert &alert : watch.check(step.apps, runawayStart.addSecs(step.at)))
            words.append(runawayWords(alert));
    }
    return words;
}

// Readings every `every` seconds from `from` to `to` (inclusive) of one app at one cpu.
QList<RunawayStep> runawaySteady(qint64 from, qint64 to, qint64 every, const App &app)
{
    QList<RunawayStep> steps;
    // Both ends are included: 0 to 115 every 5 s gives 24 readings, the last at 115. The cases
    // rely on that when they join two stretches.
    for (qint64 at = from; at <= to; at += every)
        steps.append({ at, { app } });
    return steps;
}

// The watch counts a GB of its settings as this many bytes: a limit of 8 is reached at 8589934592
// and not at one byte less.
constexpr quint64 gib = 1ULL << 30;

TEST(RunawayWatchTest, AlertsOfReadingSequences)
{
    // 250 % is above the 200 % that a limit of 2 cores stands for. 10 % is low enough to end a
    // run.
    const App busy250 = runawayApp("Xcode", 250);
    const App quiet = runawayApp("Xcode", 10);
    // A run is dated from the reading before the first heavy one. Steady load from 0 s therefore
    // begins its run at 0, and a two-minute limit is met at 120 s, since 115 s falls short of 119.
    // After quiet at 65 s the run dates from 65 and alerts at 185. After a pause from 60 to 100 s,
    // the reading at 100 counts like a first one, so the alert comes at 220. A limit reached while
    // an episode is still open prolongs it: at 121 s there is no new alert, although the last
    // heavy reading was at 0.
    const struct {
        const char *what;
        RunawaySettings settings;
        QList<RunawayStep> steps;
        QStringList alerts;
    } cases[] = {
        { "five minutes at 250 % alerts at the first reading 299 s after the run began",
          runawayOn(2, 5),
          runawaySteady(0, 305, 5, busy250),
          { "300 Xcode cpu 250" } },
        { "the first reading starts no run, so a lone heavy reading never alerts",
          runawayOn(1, 2),
          { { 0, { runawayApp("Xcode", 800) } } },
          {} },
        { "memory at the limit alerts; one byte less does not",
          runawayOn(8, 30, 8),
          { { 0, { runawayApp("A", 0, 8 * gib), runawayApp("B", 0, 8 * gib - 1) } } },
          { "0 A memory 8589934592" } },
        { "both limits in one reading: the processor alert only, then nothing while the episode lasts",
          runawayOn(2, 2, 2),
          runawaySteady(0, 115, 5, runawayApp("Xcode", 300, 1 * gib))
              + runawaySteady(120, 300, 5, runawayApp("Xcode", 300, 3 * gib)),
          { "120 Xcode cpu 300" } },
        { "an episode closes 120 s after the last heavy reading, exactly at 120 s",
          runawayOn(8, 30, 2),
          { { 0, { runawayApp("A", 0, 3 * gib) } },
            { 10, { runawayApp("A", 0, 1 * gib) } },
            { 120, { runawayApp("A", 0, 1 * gib) } },
            { 125, { runawayApp("A", 0, 3 * gib) } } },
          { "0 A memory 3221225472", "125 A memory 3221225472" } },
        { "119 s after the last heavy reading the episode is still open",
          runawayOn(8, 30, 2),
          { { 0, { runawayApp("A", 0, 3 * gib) } },
            { 119, { runawayApp("A", 0, 1 * gib) } },
            { 121, { runawayApp("A", 0, 3 * gib) } } },
          { "0 A memory 3221225472" } },
        { "memory at the re-arm level (6871947673 bytes of 8 GB) keeps the episode open; one byte less does "
          "not",
          runawayOn(8, 30, 8),
          { { 0, { runawayApp("A", 0, 8 * gib), runawayApp("B", 0, 8 * gib) } },
            { 100, { runawayApp("A", 0, 6'871'947'673), runawayApp("B", 0, 6'871'947'672) } },
            { 120, { runawayApp("A", 0, 0), runawayApp("B", 0, 0) } },
            { 200, { runawayApp("A", 0, 8 * gib), runawayApp("B", 0, 8 * gib) } } },
          { "0 A memory 8589934592", "0 B memory 8589934592", "200 B memory 8589934592" } },
        { "an app that leaves the list closes its episode after 120 s and alerts again",
          runawayOn(8, 30, 2),
          { { 0, { runawayApp("A", 0, 3 * gib) } },
            { 60, {} },
            { 120, {} },
            { 125, { runawayApp("A", 0, 3 * gib) } } },
          { "0 A memory 3221225472", "125 A memory 3221225472" } },
        { "entries that are not apps never alert",
          runawayOn(1, 2, 2),
          runawaySteady(0, 200, 5, runawayApp("kworker", 400, 4 * gib, 9, false)),
          {} },
        { "two entries of one name share one run and one episode",
          runawayOn(2, 2),
          [] {
              // Runs are kept by name, not by pid. The two entries must give one alert, with an
              // average of 250 and not the sum of 500.
              QList<RunawayStep> steps;
              for (qint64 at = 0; at <= 200; at += 5)
                  steps.append({ at, { runawayApp("Xcode", 250, 0, 1), runawayApp("Xcode", 250, 0, 2) } });
              return steps;
          }(),
          { "120 Xcode cpu 250" } },
        { "a quiet reading drops the run",
          runawayOn(2, 2),
          runawaySteady(0, 60, 5, busy250) + QList<RunawayStep> { { 65, { quiet } } }
              + runawaySteady(70, 185, 5, busy250),
          { "185 Xcode cpu 250" } },
        { "a pause of more than 30 s between readings credits nothing: the run starts again after it",
          runawayOn(2, 2),
          runawaySteady(0, 60, 5, busy250) + runawaySteady(100, 225, 5, busy250),
          { "220 Xcode cpu 250" } },
        { "a pause of exactly 30 s is still credited",
          runawayOn(2, 2),
          runawaySteady(0, 60, 5, busy250) + runawaySteady(90, 130, 5, busy250),
          { "120 Xcode cpu 250" } },
        { "readings while off alert nothing",
          RunawaySettings { false, 1, 2, 2 },
          runawaySteady(0, 300, 5, runawayApp("A", 900, 9 * gib)),
          {} },
    };
    for (const auto &c : cases) {
        // Each case needs a watch of its own, because an episode left open by one case would
        // silence the same app name in the next.
        RunawayWatch watch(c.settings);
        EXPECT_EQ(runawayAlertsOf(watch, c.steps), c.alerts) << c.what;
    }
}

TEST(RunawayWatchTest, RunsAndTheirCoreSeconds)
{
    // Each reading adds cpu / 100 times the seconds since the reading before. With a limit of 200
    // %, 300 % over 10 s gives 30 core-seconds and 160 % over the next 10 s gives 16, together 46.
    // Starting a run takes the full limit, but 80 % of it (160) is enough to keep one going, which
    // is why 180 extends a run yet cannot start one and 150 ends it.
    const struct {
        const char *what;
        QList<std::pair<qint64, double>> readings; // seconds, cpu
        // Holds the start of the run, its latest reading and its core-seconds. It is empty where
        // no run may be left for the app.
        std::optional<RunawayWatch::Run> run; // after the last
    } cases[] = {
        { "100, 300, 160: since the first reading, 30 core-seconds, then 16 more",
          { { 0, 100 }, { 10, 300 }, { 20, 160 } },
          RunawayWatch::Run { runawayStart, runawayStart.addSecs(20), 46 } },
        { "180 with no run starts nothing", { { 0, 100 }, { 5, 180 } }, std::nullopt },
        { "180 with a run extends it",
          { { 0, 100 }, { 5, 200 }, { 10, 180 } },
          RunawayWatch::Run { runawayStart, runawayStart.addSecs(10), 19 } },
        { "150 drops the run", { { 0, 100 }, { 5, 200 }, { 10, 150 } }, std::nullopt },
        { "after a drop a new run needs the limit again",
          { { 0, 100 }, { 5, 200 }, { 10, 150 }, { 15, 190 } },
          std::nullopt },
        { "after a drop the limit starts a run from the previous reading",
          { { 0, 100 }, { 5, 200 }, { 10, 150 }, { 15, 200 } },
          RunawayWatch::Run { runawayStart.addSecs(10), runawayStart.addSecs(15), 10 } },
    };
    for (const auto &c : cases) {
        // Thirty minutes is far longer than these readings last, so no alert comes into play and
        // only the bookkeeping of the run is tested.
        RunawayWatch watch(runawayOn(2, 30));
        for (const auto &[at, cpu] : c.readings)
            watch.check({ runawayApp("A", cpu) }, runawayStart.addSecs(at));
        // value() gives a default Run for a missing key, so this line alone could not tell a
        // missing run from an empty one. The contains() check after it does.
        EXPECT_EQ(watch.runs.value(QStringLiteral("A")), c.run.value_or(RunawayWatch::Run {})) << c.what;
        EXPECT_EQ(watch.runs.contains(QStringLiteral("A")), c.run.has_value()) << c.what;
    }

    // An average over an elapsed time under one second is taken over one second.
    RunawayWatch watch(RunawaySettings { true, 2, 0, 64 });
    // This empty reading is needed as the one before: without it the heavy reading would be the
    // first and could start no run. The limit of 0 minutes lets the run alert at once.
    watch.check({}, runawayStart);
    // 500 % over half a second is 2.5 core-seconds. Divided by one second instead of 0.5, that
    // makes an average of 250 %.
    const QList<RunawayAlert> alerts = watch.check({ runawayApp("A", 500) }, runawayStart.addMSecs(500));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(runawayWords(alerts.first()), "0 A cpu 250");
}

TEST(RunawayWatchTest, ThisProcessIsPassedOverByItsIdNotItsName)
{
    // The second argument is the process id to pass over. Both apps below are over the 2 GB limit,
    // so only the id can explain why one of them raises no alert.
    RunawayWatch watch(runawayOn(8, 30, 2), 77);
    const QList<RunawayAlert> alerts = watch.check(
        { runawayApp("orvane-quon", 0, 3 * gib, 77), runawayApp("Orvane", 0, 3 * gib, 78) }, runawayStart);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().pid, 78);
}

TEST(RunawayWatchTest, EmptyReadingsAndTurningOff)
{
    RunawayWatch watch(runawayOn(2, 30, 2));
    // A opens an episode through its memory at once. B is heavy too, but as this is the first
    // reading its run can begin only with the next one.
    watch.check({ runawayApp("A", 0, 3 * gib), runawayApp("B", 300) }, runawayStart);
    watch.check({ runawayApp("B", 300) }, runawayStart.addSecs(5));
    ASSERT_TRUE(watch.runs.contains(QStringLiteral("B")));
    // The empty readings come 20 to 30 s apart, never more than the 30 s still credited. B's run
    // thus ends because B is missing from the list, not because of a pause.
    watch.check({}, runawayStart.addSecs(25));
    watch.check({}, runawayStart.addSecs(50));
    watch.check({}, runawayStart.addSecs(80));
    watch.check({}, runawayStart.addSecs(110));
    EXPECT_TRUE(watch.runs.isEmpty()) << "every run dropped";
    EXPECT_TRUE(watch.episodes.contains(QStringLiteral("A"))) << "an episode 110 s old stays";
    // A was last heavy at 0 s, so its episode is exactly 120 s old here and closes, even though
    // the reading lists no apps.
    watch.check({}, runawayStart.addSecs(120));
    EXPECT_FALSE(watch.episodes.contains(QStringLiteral("A")));

    // Opens a new episode, so that turning the watch off has something to clear.
    watch.check({ runawayApp("A", 0, 3 * gib) }, runawayStart.addSecs(125));
    watch.settings.isOn = false;
    EXPECT_TRUE(watch.check({ runawayApp("A", 0, 3 * gib) }, runawayStart.addSecs(130)).isEmpty());
    EXPECT_TRUE(watch.episodes.isEmpty());
    // A reading is noted even while the watch is off, although it raises no alert and the episodes
    // are emptied.
    EXPECT_EQ(watch.lastReading, runawayStart.addSecs(130));
}

TEST(RunawayWatchTest, StoredForm)
{
    const RunawaySettings settings { true, 4, 15, 16 };
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
    // order of the fields.
    EXPECT_EQ(settings.toJson().keys(), QStringList({ "cores", "isOn", "memoryGB", "minutes" }));
    EXPECT_EQ(RunawaySettings::fromJson(settings.toJson()), settings);
    // Each text spoils one thing: a missing key, a number in place of a boolean, a string in place
    // of a number, a fraction, a count of 0, and 2 to the power of 53, from which a double can no
    // longer tell neighbouring whole numbers apart. One bad value refuses the whole object; no
    // default is filled in.
    const struct {
        const char *json;
    } refused[] = {
        { R"({"isOn":true,"cores":4,"minutes":15})" },
        { R"({"isOn":1,"cores":4,"minutes":15,"memoryGB":16})" },
        { R"({"isOn":true,"cores":"4","minutes":15,"memoryGB":16})" },
        { R"({"isOn":true,"cores":4.5,"minutes":15,"memoryGB":16})" },
        { R"({"isOn":true,"cores":0,"minutes":15,"memoryGB":16})" },
        { R"({"isOn":true,"cores":4,"minutes":15,"memoryGB":9007199254740992})" },
    };
    for (const auto &c : refused)
        EXPECT_EQ(RunawaySettings::fromJson(QJsonDocument::fromJson(c.json).object()), std::nullopt)
            << c.json;
}

// Records what each subscriber asked for and hands out streams of a channel that the test
// publishes to, so a reading arrives only when the test sends one.
class RunawaySource final : public VitalsProviding {
public:
    QList<std::pair<std::chrono::milliseconds, ProcessFigures>> subscriptions;
    Channel<VitalsSnapshot, Keep::newest> channel;

    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds every,
                                                ProcessFigures processes) override
    {
        subscriptions.append({ every, processes });
        return channel.subscribe();
    }
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }
};

TEST(RunawayWatchTest, FollowingWhileOn)
{
    RunawaySource source;
    QDateTime clock = runawayStart;
    // The clock is captured by reference, so assigning to it later changes the time the watcher
    // sees. It is declared before the alerts, as is the source, so both outlive them.
    RunawayAlerts alerts(
        source, runawayOn(8, 30, 2), [&clock] { return clock; }, 0);
    QSignalSpy settingsSpy(&alerts, &RunawayAlerts::settingsChanged);
    EXPECT_FALSE(alerts.isFollowing()) << "making it starts nothing";

    alerts.setSettings(runawayOn(8, 30, 2));
    EXPECT_EQ(settingsSpy.count(), 0);
    EXPECT_FALSE(alerts.isFollowing()) << "equal settings start nothing";

    // Only the memory limit differs from the settings given at construction. That is enough to
    // count as a change, and since the watch is on, following starts.
    alerts.setSettings(runawayOn(8, 30, 4));
    ASSERT_TRUE(alerts.isFollowing());
    EXPECT_EQ(settingsSpy.count(), 1);
    ASSERT_EQ(source.subscriptions.size(), 1);
    EXPECT_EQ(source.subscriptions.first(),
              std::pair(std::chrono::milliseconds(5000), VitalsProviding::ProcessFigures::resident));

    QList<RunawayAlert> handed;
    alerts.setOnAlert([&handed](const RunawayAlert &alert) { handed.append(alert); });
    VitalsSnapshot reading;
    reading.apps = QList<App> { runawayApp("A", 0, 5 * gib) };
    // The clock must move before the reading is published, because the alert takes its time from
    // the clock when the reading is handled.
    clock = runawayStart.addSecs(7);
    source.channel.publish(reading);
    // The reading reaches the follower through the event loop, so the test has to let it run. 5
    // GiB is over the limit of 4, so one reading is enough, and the wait ends as soon as the alert
    // is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.made().isEmpty(); }, 5000));
    EXPECT_EQ(handed, alerts.made());
    EXPECT_EQ(alerts.made().first().at, runawayStart.addSecs(7)) << "the watcher's clock times the reading";

    alerts.setSettings(runawayOn(8, 30, 4)); // equal: stays
    alerts.setSettings(RunawaySettings { false, 8, 30, 4 });
    EXPECT_FALSE(alerts.isFollowing());
    // Turning the watch on again subscribes anew, which makes two subscriptions in all. The equal
    // settings set earlier added none.
    alerts.setSettings(runawayOn(8, 30, 4));
    EXPECT_TRUE(alerts.isFollowing());
    EXPECT_EQ(source.subscriptions.size(), 2);
    alerts.setSettings(RunawaySettings { false, 8, 30, 4 });
    QTest::qWait(30); // the cancelled followers end on the event loop
}

TEST(RunawayWatchTest, FindingAndQuittingTheApp)
{
    auto running = [](const QString &name, qint32 pid) {
        return tools::MacApp { name, std::nullopt, QUrl::fromLocalFile("/usr/bin/" + name.toLower()), pid };
    };
    // Two running apps share the name Editor, so a lookup by name alone has to choose, and it
    // takes the first in the list, pid 10.
    const QList<tools::MacApp> apps { running("Editor", 10), running("Viewer", 20), running("Editor", 30) };
    const struct {
        qint32 pid;
        const char *name;
        std::optional<qint32> found;
    } lookups[] = {
        { 30, "Editor", 30 }, // by id and name
        { 99, "Editor", 10 }, // started again: by name, the first
        { 20, "Editor", 10 }, // an id whose name differs counts for nothing
        { 20, "Mail", std::nullopt },
    };
    for (const auto &c : lookups) {
        const std::optional<tools::MacApp> app = AppQuitter::pick(apps, c.pid, c.name);
        // The identifier of an app is itself optional, so an app without one would look the same
        // here as no app found. All the apps above have one.
        EXPECT_EQ(app ? app->processIdentifier : std::nullopt, c.found) << c.name << " " << c.pid;
    }

    // The result is true only when the app has gone: a Viewer that was asked but stays open gives
    // false, although the request is among the acts. Where the app cannot be asked or is not
    // running, no act may be recorded at all.
    const struct {
        const char *what;
        QSet<QString> staysOpen;
        QSet<QString> cannotAsk;
        const char *name;
        bool asked;
        QStringList acts;
    } quits[] = {
        { "asked and gone", {}, {}, "Viewer", true, { "quit Viewer" } },
        { "asked, still open", { "Viewer" }, {}, "Viewer", false, { "quit Viewer" } },
        { "this desktop cannot ask it", {}, { "Viewer" }, "Viewer", false, {} },
        { "not running", {}, {}, "Mail", false, {} },
    };
    for (const auto &c : quits) {
        testing::FakeWorkspace workspace;
        workspace.running = apps;
        workspace.staysOpen = c.staysOpen;
        workspace.cannotAsk = c.cannotAsk;
        // Pid 20 belongs to Viewer. For "Mail" the id therefore matches an app of another name and
        // must not lead to Viewer being quit.
        EXPECT_EQ(QCoro::waitFor(AppQuitter::quit(workspace, 20, c.name)), c.asked) << c.what;
        EXPECT_EQ(workspace.acts, c.acts) << c.what;
    }
}

// Only the processor share has to be given; the other figures stay equal between readings, so they
// cannot move the gauges by themselves.
MacFigures readingsFigures(double cpu, double memory = 0.4, double disk = 0.7, quint64 free = 100'000'000'000)
{
    return MacFigures { cpu, memory, disk, free, false };
}

TEST(RunawayWatchTest, GaugeEasingSteps)
{
    // Each reading moves the average a quarter of the way: from 0.5 towards 0.6 gives 0.525. What
    // is shown follows only once the average is about 0.02 away from it. 0.62 takes the average to
    // 0.53 and is shown, while 0.579 takes it to 0.51975 and is not. The average moves in both
    // cases, so what is shown and the average can differ.
    const struct {
        const char *what;
        GaugeEasing start;
        MacFigures taken;
        bool moved;
        MacFigures shown;
        std::optional<double> averageCpu;
    } cases[] = {
        { "the first reading shows at once", {}, readingsFigures(0.3), true, readingsFigures(0.3), 0.3 },
        { "figures without a reading change nothing",
          GaugeEasing { readingsFigures(0.5), readingsFigures(0.5) }, MacFigures {}, false,
          readingsFigures(0.5), 0.5 },
        { "0.50 then 0.60 shows 0.525", GaugeEasing { readingsFigures(0.5), readingsFigures(0.5) },
          readingsFigures(0.6), true, readingsFigures(0.525), 0.525 },
        { "a second 0.60 moves the average less than a step from what is shown",
          GaugeEasing { readingsFigures(0.525), readingsFigures(0.525) }, readingsFigures(0.6), false,
          readingsFigures(0.525), 0.54375 },
        { "a reading further than 0.08 away moves it",
          GaugeEasing { readingsFigures(0.5), readingsFigures(0.5) }, readingsFigures(0.62), true,
          readingsFigures(0.53), 0.53 },
        { "a reading just under 0.08 away does not",
          GaugeEasing { readingsFigures(0.5), readingsFigures(0.5) }, readingsFigures(0.579), false,
          readingsFigures(0.5), 0.51975 },
        { "free bytes wait for the disk share to move",
          GaugeEasing { readingsFigures(0.5), readingsFigures(0.5) },
          readingsFigures(0.5, 0.4, 0.7, 90'000'000'000), false, readingsFigures(0.5), 0.5 },
        { "free bytes move with the disk share", GaugeEasing { readingsFigures(0.5), readingsFigures(0.5) },
          readingsFigures(0.5, 0.4, 0.8, 90'000'000'000), true,
          readingsFigures(0.5, 0.4, 0.725, 90'000'000'000), 0.5 },
    };
    for (const auto &c : cases) {
        GaugeEasing easing = c.start;
        EXPECT_EQ(easing.take(c.taken), c.moved) << c.what;
        // The quarter steps are not exact in binary, so shares are compared within a tiny
        // tolerance. The free bytes are taken over whole and must match exactly.
        EXPECT_NEAR(easing.shown.cpu, c.shown.cpu, 1e-12) << c.what;
        EXPECT_NEAR(easing.shown.disk, c.shown.disk, 1e-12) << c.what;
        EXPECT_EQ(easing.shown.freeBytes, c.shown.freeBytes) << c.what;
        EXPECT_FALSE(easing.shown.isReading) << c.what;
        // Stops the test before the average is dereferenced. A reading without figures must also
        // leave the earlier average in place.
        ASSERT_TRUE(easing.average) << c.what;
        EXPECT_NEAR(easing.average->cpu, *c.averageCpu, 1e-12) << c.what;
    }
}

TEST(RunawayWatchTest, FiguresOfASnapshot)
{
    auto snapshot = [](double cpu, quint64 used, quint64 total, quint64 available, quint64 disk) {
        VitalsSnapshot s;
        s.cpu.total = cpu;
        s.memory.usedBytes = used;
        s.memory.totalBytes = total;
        s.disk.availableBytes = available;
        s.disk.totalBytes = disk;
        return s;
    };
    // The disk share is the part in use: 30 available of 100 gives 0.7. Shares are held between 0
    // and 1, so 20 used of 16 gives 1, while a total of 0 or a processor share that is not a
    // number gives 0.
    const struct {
        const char *what;
        std::optional<VitalsSnapshot> snapshot;
        MacFigures figures;
    } cases[] = {
        { "no reading", std::nullopt, MacFigures {} },
        { "plain", snapshot(0.25, 4, 16, 30, 100), MacFigures { 0.25, 0.25, 0.7, 30, false } },
        { "totals of 0", snapshot(0.25, 4, 0, 30, 0), MacFigures { 0.25, 0, 0, 30, false } },
        { "memory above its total, processor above 1", snapshot(1.7, 20, 16, 0, 100),
          MacFigures { 1, 1, 1, 0, false } },
        { "a processor share that is not a number", snapshot(NAN, 0, 16, 100, 100),
          MacFigures { 0, 0, 0, 100, false } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MacFigures::fromSnapshot(c.snapshot), c.figures) << c.what;

    // The sentence is given no locale, so the default is fixed here to keep the expected text the
    // same on every machine. It is set back to the system's below, because the default holds for
    // the whole process.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(GaugeEasing::sentence(MacFigures {}), "Reading this computer");
    // Shares are rounded to whole percents, 0.526 to 53 and 0.496 to 50. Free space is counted in
    // decimal units, 100,000,000,000 bytes being 100 GB, unlike the limits of the runaway watch.
    EXPECT_EQ(GaugeEasing::sentence(MacFigures { 0.526, 0.496, 0.6, 100'000'000'000, false }),
              "CPU 53% · Memory 50% · 100 GB free");
    QLocale::setDefault(QLocale::system());

    // Number and bar are limited separately for the processor: 1.7 is written as 170 while its bar
    // stops at 1. Memory at 20 of 16 is written as 100, and a disk total of 0 gives an empty bar.
    const QVariantMap details
        = MacReadings::detailsOf(snapshot(1.7, 20, 16, 0, 0), QLocale(QLocale::English));
    EXPECT_EQ(details.value("cpuNumber").toString(), "170") << "the number may pass 100";
    EXPECT_EQ(details.value("cpuBar").toDouble(), 1.0) << "the bar stays full";
    EXPECT_EQ(details.value("memoryNumber").toString(), "100");
    EXPECT_EQ(details.value("storageBar").toDouble(), 0.0);
}

// Its subscription is a default-made stream that the test never feeds; the figures go straight to
// the model through offer().
class ReadingsVitals final : public VitalsProviding {
public:
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return VitalsSnapshot {}; }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds, ProcessFigures) override
    {
        return LatestValueStream<VitalsSnapshot>();
    }
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }
};

TEST(RunawayWatchTest, ReadingsKeepNoAverageTheyDidNotShow)
{
    ReadingsVitals source;
    VitalsModel::Instant at { std::chrono::seconds(100) };
    VitalsModel vitals(source, std::chrono::milliseconds(2000), [&at] { return at; });
    MacReadings readings;
    readings.setVitals(&vitals);
    // The spy is attached after setVitals, so it counts only the changes made by the readings
    // offered below.
    QSignalSpy shown(&readings, &MacReadings::shownChanged);
    EXPECT_TRUE(readings.isReading());
    EXPECT_EQ(readings.sentence(), "Reading this computer");

    auto offer = [&](double cpu) {
        VitalsSnapshot s;
        s.cpu.total = cpu;
        s.memory.totalBytes = 100;
        s.memory.usedBytes = 40;
        s.disk.totalBytes = 100;
        s.disk.availableBytes = 30;
        // The clock is moved on before each offer by the same 2 s that the model was given as its
        // interval, so no two readings share a moment.
        at += std::chrono::seconds(2);
        vitals.offer(s);
    };
    offer(0.5);
    EXPECT_TRUE(readings.firstShown());
    offer(0.6);
    EXPECT_FALSE(readings.firstShown());
    EXPECT_DOUBLE_EQ(readings.cpu(), 0.525);
    // Each 0.6 would take the average from 0.525 to 0.54375, which is 0.01875 away and too little
    // to show. Were that average kept, the next 0.6 would bring it to about 0.558 and the gauge
    // would move.
    for (int i = 0; i < 5; ++i)
        offer(0.6);
    EXPECT_DOUBLE_EQ(readings.cpu(), 0.525) << "0.60 never moves the gauge off 0.525";
    EXPECT_DOUBLE_EQ(readings.easing().average->cpu, 0.525) << "the moved average is not kept";
    // The two changes are the first 0.5 and the step to 0.525; the five repeats must not signal.
    EXPECT_EQ(shown.count(), 2);
}

} // namespace
} // namespace orvane::machineui
