// The live vitals model over a vitals source the test feeds, with a clock the test sets: the interval
// and its floor, the acceptance gate, resubscribing when process tables are switched, the network
// points, the rows and the ranking, the spotlight, the held values of a hidden page, the settled
// score, and observers told only of real changes.
#include "OrvaneMachineUI/Health/VitalsModel.h"

#include "OrvaneSpec/HealthServices/VitalsProviding.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::machineui {
namespace {

using namespace std::chrono_literals;

// Stands in for the vitals service: it logs what each subscription asked for and gives out only
// what the test publishes or puts in `now`. The asked interval paces nothing here.
class FedVitals final : public VitalsProviding {
public:
    struct Subscription {
        std::chrono::milliseconds every;
        ProcessFigures processes = ProcessFigures::none;
        // Lets a test compare the whole list of subscriptions at once, so an extra or missing one
        // fails as well as a wrong one.
        bool operator==(const Subscription &) const = default;
    };
    QList<Subscription> subscriptions;
    Channel<VitalsSnapshot, Keep::newest> channel;
    // The answer to a one-time snapshot. Subscribers don't see it; they get what is published on
    // `channel`.
    VitalsSnapshot now;

    // Read through a const reference, so the answer is a copy and `now` keeps what the test put
    // there.
    QCoro::Task<VitalsSnapshot> snapshot() override { co_return std::as_const(now); }
    LatestValueStream<VitalsSnapshot> subscribe(std::chrono::milliseconds every,
                                                ProcessFigures processes) override
    {
        // Logged before the stream is handed out. Every subscription draws on the same channel,
        // whatever interval it asked for.
        subscriptions.append({ every, processes });
        return channel.subscribe();
    }
    QCoro::Task<QList<VitalsSample>> recentSamples() override { co_return {}; }
    std::shared_ptr<HealthRecordReading> record() const override { return nullptr; }
};

// The time moves only when a test adds to `at`, so the acceptance gate can be checked to the
// millisecond without waiting.
struct ModelClock {
    VitalsModel::Instant at { std::chrono::seconds(100) };
    VitalsModel::Now function()
    {
        // The function refers back to this clock, so the clock must outlive the model. The tests
        // declare it before the model, which is then destroyed first.
        return [this] { return at; };
    }
};

// Only the network rates and the processes vary. Two calls with the same arguments give equal
// readings, which the test of unchanged values relies on.
VitalsSnapshot reading(double in, double out = 0, QList<VitalsSnapshot::Process> processes = {})
{
    VitalsSnapshot s;
    // A fixed time, since the present time would make otherwise equal readings differ.
    s.at = QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc());
    s.cpu.total = 0.25;
    s.cpu.perCore = { 0.2, 0.3 };
    s.memory.totalBytes = 16ULL << 30;
    s.memory.usedBytes = 8ULL << 30;
    s.disk.totalBytes = 500'000'000'000;
    s.disk.availableBytes = 100'000'000'000;
    s.network.bytesInPerSecond = in;
    s.network.bytesOutPerSecond = out;
    s.topProcesses = std::move(processes);
    return s;
}

// The name comes from the pid, so pid 2 is "proc2" in the rows. The memory is the same 1000 bytes
// unless a test gives another figure.
VitalsSnapshot::Process busyProcess(qint32 pid, double cpu, quint64 memory = 1000)
{
    return { pid, QStringLiteral("proc%1").arg(pid), cpu, memory, false };
}

// Runs the event loop while it waits, because a published reading reaches the model only through
// the loop. It gives up after ten seconds and returns false.
bool vitalsSettles(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 10'000);
}

TEST(VitalsModelTest, IntervalsAndResubscribing)
{
    // A fixed interval of 300 ms is raised to the floor of 500 ms, and one of 5000 ms is used as
    // it is, with or without processes. With none fixed the model takes 2000 ms, or 1000 ms while
    // processes are shown.
    const struct {
        std::optional<std::chrono::milliseconds> fixed;
        std::chrono::milliseconds withoutProcesses;
        std::chrono::milliseconds withProcesses;
    } cases[] = { { 300ms, 500ms, 500ms }, { 5000ms, 5000ms, 5000ms }, { std::nullopt, 2000ms, 1000ms } };
    for (const auto &c : cases) {
        FedVitals source;
        ModelClock clock;
        VitalsModel model(source, c.fixed, clock.function());
        model.setShowsProcesses(true);
        EXPECT_TRUE(source.subscriptions.isEmpty()) << "idle: only stored";
        // The second call finds the model already sampling and must not subscribe again: the list
        // below has one entry for both calls and one for the switch after them.
        model.ensureSampling();
        model.ensureSampling();
        model.setShowsProcesses(false);
        EXPECT_EQ(source.subscriptions,
                  (QList<FedVitals::Subscription> {
                      { c.withProcesses, VitalsProviding::ProcessFigures::footprints },
                      { c.withoutProcesses, VitalsProviding::ProcessFigures::none } }));
        model.stopSampling();
        EXPECT_FALSE(model.isSampling());
        // Once stopped, the switch is only stored again, so the count stays at the two
        // subscriptions made while sampling.
        model.setShowsProcesses(true);
        EXPECT_EQ(source.subscriptions.size(), 2);
        // The followers of the cancelled subscriptions end once their wake-ups are delivered.
        QCoreApplication::processEvents();
    }
}

// While nothing draws the readings the model follows at the health record's pace, or at its own where
// that is slower, and at its own again once they are seen; each change while sampling subscribes anew.
// The processes' footprints are asked for only while they are seen: out of sight their resident sizes
// serve, as the record's do.
TEST(VitalsModelTest, UnseenReadingsFollowTheRecordsPace)
{
    using Figures = VitalsProviding::ProcessFigures;
    const struct {
        std::optional<std::chrono::milliseconds> fixed;
        bool processes;
        std::chrono::milliseconds seen;
        std::chrono::milliseconds unseen;
        Figures seenFigures;
        Figures unseenFigures;
    } cases[] = { { 2000ms, false, 2000ms, VitalsProviding::recordPace, Figures::none, Figures::none },
                  { std::nullopt, true, 1000ms, VitalsProviding::recordPace, Figures::footprints,
                    Figures::resident },
                  { 10'000ms, false, 10'000ms, 10'000ms, Figures::none, Figures::none } };
    for (const auto &c : cases) {
        FedVitals source;
        ModelClock clock;
        VitalsModel model(source, c.fixed, clock.function());
        model.setShowsProcesses(c.processes);
        // Set before sampling starts, so the very first subscription must already use the unseen
        // pace and figures.
        model.setSeen(false);
        EXPECT_TRUE(source.subscriptions.isEmpty()) << "idle: only stored";
        model.ensureSampling();
        // Repeating the present state subscribes nothing; only the two real changes after it do.
        model.setSeen(false);
        model.setSeen(true);
        model.setSeen(false);
        // With 10 seconds fixed all three entries are equal: a change of sight subscribes anew
        // even where the interval and the figures stay the same.
        EXPECT_EQ(source.subscriptions,
                  (QList<FedVitals::Subscription> { { c.unseen, c.unseenFigures },
                                                    { c.seen, c.seenFigures },
                                                    { c.unseen, c.unseenFigures } }));
        model.stopSampling();
        QCoreApplication::processEvents();
    }
}

// The footprints are asked for only while the apps' list that shows them is in sight too: below the
// page's first screen or behind another tab the resident sizes serve. A change that asks for nothing
// new does not subscribe again.
TEST(VitalsModelTest, FootprintsOnlyWhileTheAppsAreInSight)
{
    using Figures = VitalsProviding::ProcessFigures;
    FedVitals source;
    ModelClock clock;
    VitalsModel model(source, 2000ms, clock.function());
    model.setShowsProcesses(true);
    // From here eight calls give five subscriptions. The repeated `false`, the apps coming into
    // sight on an unseen page and their leaving it with processes off add none.
    model.ensureSampling();
    model.setAppsInSight(false);
    model.setAppsInSight(false);
    model.setSeen(false);
    model.setAppsInSight(true); // unseen: the resident sizes still
    model.setSeen(true);
    model.setShowsProcesses(false);
    model.setAppsInSight(false); // no process figures either way
    // The slower of the model's own interval and the record's pace, worked out here so that the
    // expectation keeps to the rule if the record's pace changes.
    const auto unseen = std::max<std::chrono::milliseconds>(2000ms, VitalsProviding::recordPace);
    EXPECT_EQ(source.subscriptions,
              (QList<FedVitals::Subscription> { { 2000ms, Figures::footprints },
                                                { 2000ms, Figures::resident },
                                                { unseen, Figures::resident },
                                                { 2000ms, Figures::footprints },
                                                { 2000ms, Figures::none } }));
    model.stopSampling();
    QCoreApplication::processEvents();
}

TEST(VitalsModelTest, TheGateTheStreamAndTheNetworkPoints)
{
    FedVitals source;
    ModelClock clock;
    VitalsModel model(source, 2000ms, clock.function());
    model.ensureSampling();
    source.channel.publish(reading(100, 50));
    // This reading comes through the stream, so it arrives only once the event loop runs. Its
    // acceptance starts the gate that the steps below measure from.
    ASSERT_TRUE(vitalsSettles([&] { return model.received() == 1; }));

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The gate opens 450 ms after the last accepted reading, and a refused one doesn't move it.
    // 300 ms is too early, 150 ms more makes 450 and passes; then 449 ms is refused and 1 ms more
    // passes.
    const struct {
        std::chrono::milliseconds after;
        double in;
        qint64 received;
    } steps[] = { { 300ms, 7, 1 }, { 150ms, -5, 2 }, { 449ms, 9, 2 }, { 1ms, nan, 3 } };
    for (const auto &step : steps) {
        clock.at += step.after;
        // `offer` hands the reading over directly, without the stream, so the count can be checked
        // at once.
        model.offer(reading(step.in));
        EXPECT_EQ(model.received(), step.received);
    }
    // The history has its full 60 points from the start. New ones go in at the end and zeros fill
    // the front.
    ASSERT_EQ(model.networkHistory().size(), 60);
    // The last three points are the accepted readings. The rates of -5 and NaN are both kept as 0,
    // and the refused 7 and 9 left no point.
    EXPECT_EQ(model.networkHistory().mid(57), (QList<NetworkPoint> { { 100, 50 }, { 0, 0 }, { 0, 0 } }));
    EXPECT_EQ(model.networkHistory().first(), (NetworkPoint { 0, 0 }));
    // Seventy readings a second apart all pass the gate. They are more than the history holds, so
    // the oldest points drop out and the last is 69.
    for (int i = 0; i < 70; ++i) {
        clock.at += 1s;
        model.offer(reading(i));
    }
    EXPECT_EQ(model.networkHistory().size(), 60);
    EXPECT_EQ(model.networkHistory().last().down, 69);

    model.stopSampling();
    source.channel.publish(reading(1));
    // Gives the event loop time to deliver the reading, if the model were still following the
    // stream.
    QTest::qWait(30);
    // 73 is the 3 readings accepted before the loop and the 70 in it.
    EXPECT_EQ(model.received(), 73) << "a stopped model takes nothing from the stream";
}

TEST(VitalsModelTest, RefreshSetsTheGateAndTheHookComesFirst)
{
    FedVitals source;
    ModelClock clock;
    VitalsModel model(source, 2000ms, clock.function());
    QList<qint64> seenAtHook;
    // Notes how many readings the model had counted when the hook ran, which shows the order of
    // the two.
    model.setOnSnapshot([&](const VitalsSnapshot &) { seenAtHook.append(model.received()); });
    source.now = reading(42);
    bool done = false;
    [[maybe_unused]] QCoro::Task<> refreshing = [&]() -> QCoro::Task<> {
        co_await model.refresh();
        done = true;
    }();
    ASSERT_TRUE(vitalsSettles([&] { return done; }));
    // 200 ms is inside the gate, so the offered reading is refused. This shows that a refresh
    // starts the gate as a reading from the stream does.
    clock.at += 200ms;
    model.offer(reading(1));
    EXPECT_EQ(model.received(), 1);
    // A single 0 means that the hook ran before the refreshed reading was counted, and that it did
    // not run for the refused one.
    EXPECT_EQ(seenAtHook, QList<qint64> { 0 });
    EXPECT_EQ(model.latest()->network.bytesInPerSecond, 42);
}

TEST(VitalsModelTest, RowsFollowOnlyWhileProcessesAreShown)
{
    FedVitals source;
    ModelClock clock;
    VitalsModel model(source, std::nullopt, clock.function());
    model.offer(reading(0, 0, { busyProcess(1, 30), busyProcess(2, 60) }));
    // Five empty slots, not an empty list: the number of rows stays the same whether or not they
    // are filled. The reading itself is still kept whole, as the next check shows.
    EXPECT_EQ(model.busiest(), VitalsModel::Rows(5)) << "processes not shown: rows keep their empty slots";
    EXPECT_EQ(model.latest()->topProcesses.size(), 2);

    model.setShowsProcesses(true);
    clock.at += 1s;
    model.offer(reading(0, 0, { busyProcess(1, 30), busyProcess(2, 60) }));
    ASSERT_TRUE(model.busiest()[0] && model.busiest()[1]);
    // Pid 2 was given second but uses 60 against 30, so the rows are sorted by the model and don't
    // keep the order of the reading.
    EXPECT_EQ(model.busiest()[0]->pid, 2);
    ASSERT_TRUE(model.using_()[0]);
    // A process that belongs to no app still gets a row of its own: it goes by the process name
    // and counts one process. Watts and disk reads stay unset, not zero, since the reading has
    // none.
    const VitalsSnapshot::AppUsage usage = *model.using_()[0];
    EXPECT_EQ(usage.name, "proc2");
    EXPECT_FALSE(usage.isApp);
    EXPECT_EQ(usage.processes, 1);
    EXPECT_FALSE(usage.energyWatts || usage.diskReadPerSecond);

    // The energy ranking keeps only rows with watts: none here, at once and without a hold.
    QSignalSpy rankings(&model, &VitalsModel::rankingChanged);
    model.setRanking(HealthRanking::energy);
    EXPECT_EQ(model.using_(), VitalsModel::AppRows(5));
    EXPECT_EQ(model.figures()->using_().value().note,
              "Watts each app uses with its helpers. The system reports no energy for its own services.");

    // A memory alert ranks by memory; clearing it keeps the ranking.
    RunawayAlert alert { "proc1", 1, RunawayAlert::Memory { 4, 5'000'000'000 },
                         QDateTime::currentDateTimeUtc() };
    model.setSpotlight(alert);
    EXPECT_EQ(model.ranking(), HealthRanking::memory);
    model.clearSpotlight();
    EXPECT_EQ(model.ranking(), HealthRanking::memory);
    // One change to energy and one to memory. Clearing the spotlight adds none, because the
    // ranking stays.
    EXPECT_EQ(rankings.count(), 2);

    // Turning the apps off keeps the rows; back on while processes are shown rebuilds them at once.
    model.setShowsApps(false);
    clock.at += 1s;
    model.offer(reading(0, 0, { busyProcess(3, 10, 9'000'000'000) }));
    // The reading was accepted, but with the apps off the rows still show the earlier one.
    EXPECT_EQ(model.using_()[0]->name, "proc2");
    model.setShowsApps(true);
    // No new reading is offered in between, so the rows are made from the latest one already held.
    EXPECT_EQ(model.using_()[0]->name, "proc3");
}

TEST(VitalsModelTest, HiddenPagesKeepTheirValuesAndEqualWritesTellNobody)
{
    FedVitals source;
    ModelClock clock;
    VitalsModel model(source, std::nullopt, clock.function());
    model.offer(reading(10));
    // Asking for a hidden page with nothing held takes the present values and holds them, which is
    // why the same values come back after the next reading.
    const VitalsModel::Shown first = model.shown(false);
    EXPECT_EQ(first.latest->network.bytesInPerSecond, 10) << "nothing held yet: the present values";
    clock.at += 1s;
    model.offer(reading(20));
    EXPECT_EQ(model.shown(false), first);
    // Asking as a visible page gives the present values and also renews the held ones, so the
    // hidden page shows 20 from then on.
    EXPECT_EQ(model.shown(true).latest->network.bytesInPerSecond, 20);
    EXPECT_EQ(model.shown(false).latest->network.bytesInPerSecond, 20);

    // The spies start after the reading of 20, so the equal reading offered below is the only
    // thing they can count.
    QSignalSpy latest(&model, &VitalsModel::latestChanged);
    QSignalSpy received(&model, &VitalsModel::receivedChanged);
    QSignalSpy cpu(&model.figures()->cpu(), &Figure::changed);
    QSignalSpy rows(&model, &VitalsModel::busiestChanged);
    clock.at += 1s;
    model.offer(reading(20));
    EXPECT_EQ(latest.count(), 0);
    EXPECT_EQ(cpu.count(), 0);
    EXPECT_EQ(rows.count(), 0);
    EXPECT_EQ(received.count(), 1) << "every accepted reading is counted";
}

TEST(VitalsModelTest, SettlingTheScoreNeedsAReading)
{
    FedVitals source;
    ModelClock clock;
    VitalsModel model(source, std::nullopt, clock.function());
    // Before any reading there is nothing to score, so the value is dropped. It isn't kept for
    // later either: the test settles it again after the reading.
    model.settleScore(88);
    EXPECT_FALSE(model.score());
    EXPECT_TRUE(model.scoreReadings().isEmpty());
    model.offer(reading(0));
    model.settleScore(88);
    ASSERT_TRUE(model.score());
    EXPECT_EQ(model.score()->value, 88);
    // The score figure holds the same value as the model, so a view bound to the figure agrees
    // with one that asks the model.
    EXPECT_EQ(model.figures()->score().value(), model.score());
    EXPECT_EQ(model.scoreReadings().size(), 6);
}

} // namespace
} // namespace orvane::machineui
