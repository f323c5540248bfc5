// The vitals sampler over a fixture root of /proc and /sys and a hand-moved clock: the warm-up and its
// rates, shared and repeated samplings, the stale reset, subscriptions that keep only the newest
// snapshot, other users' processes and the pause after a failed reading, the short samples; and one
// reading of this machine that checks only that the figures are plausible.
#include "OrvaneVitals/VitalsSampler.h"

#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/Support/HomeBuilder.h"
#include "tests/Support/PlatformFakes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <tuple>
#include <unistd.h>

using namespace orvane;
using namespace orvane::vitals;
using namespace std::chrono_literals;

namespace {

// Runs the event loop until `done` holds; the deadline only keeps a broken test from hanging.
template <typename F> bool samplerPumpUntil(F done)
{
    QDeadlineTimer deadline(20'000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the event loop until the sampler's loop sleeps, then runs what it queued for this thread before
// it fell asleep. Its steps go on without the event loop when a job is done before they wait for it,
// so the loop can hand its readers their snapshots, publish and fall asleep while their wake-ups still
// wait in this thread's queue.
bool pumpUntilAsleep(const ManualClock &clock)
{
    const bool asleep = samplerPumpUntil([&clock] { return clock.sleeperCount() == 1; });
    QCoreApplication::sendPostedEvents();
    return asleep;
}

template <typename T> T finish(QCoro::Task<T> &task)
{
    EXPECT_TRUE(samplerPumpUntil([&task] { return task.isReady(); }));
    return QCoro::waitFor(task);
}

QByteArray processStat(qint32 pid, const char *name, quint64 userTicks, quint64 startTicks, quint64 rssPages)
{
    return QByteArray::number(pid) + " (" + name + ") S 1 1 1 0 -1 0 0 0 0 0 " + QByteArray::number(userTicks)
        + " 0 0 0 20 0 1 0 " + QByteArray::number(startTicks) + " 1000 " + QByteArray::number(rssPages)
        + "\n";
}

// A machine of two cores, one network port, one disk, a battery and two processes of this user.
class FixtureMachine {
public:
    FixtureMachine()
    {
        const QByteArray uid = QByteArray::number(::geteuid());
        m_home
            .file(QStringLiteral("proc/meminfo"),
                  QByteArray("MemTotal: 8000000 kB\nMemAvailable: 6000000 kB\nAnonPages: 1000000 kB\n"
                             "Unevictable: 0 kB\nSUnreclaim: 100000 kB\nKernelStack: 0 kB\nPageTables: 0 kB\n"
                             "SwapTotal: 1000 kB\nSwapFree: 1000 kB\n"))
            .file(QStringLiteral("proc/self/stat"), QByteArray("1 (x) S"))
            .file(QStringLiteral("sys/class/net/eth0/flags"), QByteArray("0x1003\n"))
            .file(QStringLiteral("sys/class/net/eth0/operstate"), QByteArray("up\n"))
            .folder(QStringLiteral("sys/class/net/eth0/device"))
            .file(QStringLiteral("sys/class/net/lo/flags"), QByteArray("0x9\n"))
            .folder(QStringLiteral("sys/block/sda/device"))
            .folder(QStringLiteral("sys/block/loop0"))
            .file(QStringLiteral("sys/class/power_supply/BAT0/uevent"),
                  QByteArray(
                      "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_PRESENT=1\n"
                      "POWER_SUPPLY_CAPACITY=80\nPOWER_SUPPLY_VOLTAGE_NOW=12000000\n"
                      "POWER_SUPPLY_CURRENT_NOW=1500000\n"))
            .file(QStringLiteral("sys/class/power_supply/AC/uevent"),
                  QByteArray("POWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=0\n"));
        for (const char *pid : { "100", "200" })
            m_home.file(QStringLiteral("proc/%1/status").arg(QLatin1String(pid)),
                        "Name: x\nUid: " + uid + ' ' + uid + ' ' + uid + ' ' + uid + '\n');
        set(0);
    }

    // Step `n` of the counters: every step adds the same amounts.
    void set(quint64 n)
    {
        m_home
            .file(QStringLiteral("proc/stat"),
                  "cpu  0 0 0 0 0 0 0 0\ncpu0 " + QByteArray::number(100 + 30 * n) + " 0 "
                      + QByteArray::number(50 + 10 * n) + " " + QByteArray::number(1000 + 60 * n)
                      + " 0 0 0 0\ncpu1 " + QByteArray::number(200) + " 0 0 "
                      + QByteArray::number(1000 + 100 * n) + " 0 0 0 0\n")
            .file(
                QStringLiteral("proc/net/dev"),
                "Inter-|   Receive\n face |bytes\n    lo: 999999 1 0 0 0 0 0 0 999999 1 0 0 0 0 0 0\n  eth0: "
                    + QByteArray::number(5000 + 1000 * n) + " 1 0 0 0 0 0 0 "
                    + QByteArray::number(7000 + 500 * n) + " 1 0 0 0 0 0 0\n")
            .file(QStringLiteral("proc/diskstats"),
                  "   8       0 sda 10 0 " + QByteArray::number(100 + 8 * n) + " 0 10 0 "
                      + QByteArray::number(40 + 4 * n)
                      + " 0 0 0 0\n   7       0 loop0 1 0 99999 0 1 0 99999 0 0 0 0\n")
            .file(QStringLiteral("proc/100/stat"), processStat(100, "busy", 10 + 25 * n, 5000, 300))
            .file(QStringLiteral("proc/200/stat"), processStat(200, "idle", 7, 6000, 900));
        EXPECT_TRUE(m_home.ok()) << m_home.errorText().toStdString();
    }

    platform::Machine sources() const
    {
        platform::Machine sources = platform::Machine::under(platform::SystemRoot(m_home.root()));
        auto volume = std::make_shared<platform::FakeVolumeSpace>();
        volume->value.set(platform::VolumeCapacity { 1000, 400 });
        sources.volumes = volume;
        auto locks = std::make_shared<platform::FakeInhibitors>();
        locks->value.set(QList<platform::Inhibitor> {});
        sources.inhibitors = locks;
        auto topology = std::make_shared<platform::FakeCoreTopology>();
        topology->value.set(platform::CoreTopology {
            2, QList { platform::CoreClass::performance, platform::CoreClass::efficiency } });
        sources.topology = topology;
        sources.apps = std::make_shared<platform::FakeDesktopApps>();
        auto timers = std::make_shared<platform::FakeSleepTimers>();
        timers->value.set(platform::SleepTimers { 30, 10 });
        timers->onBattery.set(platform::SleepTimers { 15, 5 });
        sources.sleepTimers = timers;
        sources.uptimeSeconds = [] { return 1234.5; };
        return sources;
    }

private:
    orvane::testing::HomeBuilder m_home;
};

struct Sampler {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::unique_ptr<VitalsSampler> sampler;

    Sampler(platform::Machine sources, VitalsSampler::Configuration configuration = {},
            std::shared_ptr<ProcessTableShare> tables = nullptr)
        : sampler(std::make_unique<VitalsSampler>(
            configuration, std::make_shared<const platform::Machine>(std::move(sources)), clock, nullptr,
            nullptr, std::move(tables)))
    {
    }

    // A sampling that warms up: waits for the warm-up sleep, lets `between` change the machine, then
    // moves the clock over the warm-up.
    template <typename Between> VitalsSnapshot warmUp(QCoro::Task<VitalsSnapshot> task, Between between)
    {
        EXPECT_TRUE(samplerPumpUntil([this] { return clock->sleeperCount() == 1; }));
        between();
        clock->advance(250ms);
        return finish(task);
    }
};

// A sampler over the fixture machine with a made-up process table of this user's (uid 1000), made on
// first use over `sources` as the test has left them.
class VitalsSamplerTables : public ::testing::Test {
protected:
    VitalsSamplerTables()
    {
        table->setOwnUid(1000);
        sources.processes = table;
    }

    Sampler &sampler(std::shared_ptr<ProcessTableShare> share = nullptr)
    {
        if (!made)
            made.emplace(sources, VitalsSampler::Configuration {}, std::move(share));
        return *made;
    }

    const std::shared_ptr<platform::FakeProcessTable> table = std::make_shared<platform::FakeProcessTable>();
    FixtureMachine machine;
    platform::Machine sources = machine.sources();

private:
    std::optional<Sampler> made;
};

} // namespace

TEST(VitalsSamplerReadings, WarmUpGivesRatesOverTheWarmUpFromTheFixtureMachine)
{
    FixtureMachine machine;
    Sampler s(machine.sources());
    const VitalsSnapshot snapshot = s.warmUp(s.sampler->snapshot(), [&] { machine.set(1); });

    // cpu0: 30 user + 10 system of 100 ticks; cpu1: 100 idle ticks.
    EXPECT_EQ(snapshot.cpu.perCore, (QList<double> { 0.4, 0.0 }));
    EXPECT_DOUBLE_EQ(snapshot.cpu.total, 40.0 / 200);
    EXPECT_EQ(snapshot.cpu.kinds,
              (QList<VitalsSnapshot::CoreKind> { VitalsSnapshot::CoreKind::performance,
                                                 VitalsSnapshot::CoreKind::efficiency }));
    EXPECT_EQ(snapshot.cpu.performanceCores, 1);
    // Only eth0 counts (lo has no device): 1000 and 500 bytes over 0.25 s.
    EXPECT_DOUBLE_EQ(snapshot.network.bytesInPerSecond, 4000);
    EXPECT_DOUBLE_EQ(snapshot.network.bytesOutPerSecond, 2000);
    // sda alone, in sectors of 512 bytes: 8 and 4 sectors over 0.25 s.
    ASSERT_TRUE(snapshot.diskActivity);
    EXPECT_DOUBLE_EQ(snapshot.diskActivity->readPerSecond, 8 * 512 / 0.25);
    EXPECT_DOUBLE_EQ(snapshot.diskActivity->writtenPerSecond, 4 * 512 / 0.25);
    EXPECT_EQ(snapshot.memory.totalBytes, 8'000'000ull * 1024);
    EXPECT_EQ(snapshot.memory.usedBytes, 1'100'000ull * 1024);
    EXPECT_EQ(snapshot.disk.totalBytes, 1000u);
    EXPECT_TRUE(snapshot.power.hasBattery);
    EXPECT_FALSE(snapshot.power.onAC);
    EXPECT_EQ(snapshot.power.charge, 0.8);
    ASSERT_TRUE(snapshot.power.battery);
    EXPECT_DOUBLE_EQ(*snapshot.power.battery->watts, -18) << "12 V times 1.5 A, negative while discharging";
    EXPECT_FALSE(snapshot.thermal) << "the fixture has no temperature sensor: its heat cannot be read";
    EXPECT_FALSE(snapshot.gpu);
    EXPECT_EQ(snapshot.uptimeSeconds, 1234.5);
    ASSERT_TRUE(snapshot.awake);
    EXPECT_TRUE(snapshot.awake->holders.isEmpty());
    // The fixture runs on its battery: the timers of that power source.
    EXPECT_EQ(snapshot.awake->sleepMinutes, 15);
    EXPECT_EQ(snapshot.awake->displaySleepMinutes, 5);

    // Process 100 used 25 ticks (0.25 s) in 0.25 s: one core. Process 200 idled but holds more memory.
    ASSERT_EQ(snapshot.topProcesses.size(), 2);
    EXPECT_EQ(snapshot.topProcesses[0].name, QStringLiteral("busy"));
    EXPECT_DOUBLE_EQ(snapshot.topProcesses[0].cpuPercent, 100);
    EXPECT_EQ(snapshot.topProcesses[1].pid, 200);
    ASSERT_TRUE(snapshot.heaviestProcesses);
    EXPECT_EQ(snapshot.heaviestProcesses->first().name, QStringLiteral("idle"));
    ASSERT_TRUE(snapshot.apps);
    EXPECT_EQ(snapshot.apps->size(), 2);

    // The warm-up's first sweep is neither returned nor remembered.
    EXPECT_EQ(QCoro::waitFor(s.sampler->recentSamples()).size(), 1);

    // Within 0.1 s of the last sweep the same snapshot comes back without a reading.
    machine.set(5);
    auto again = s.sampler->snapshot();
    EXPECT_EQ(finish(again), snapshot);
    EXPECT_EQ(QCoro::waitFor(s.sampler->recentSamples()).size(), 1);
}

TEST(VitalsSamplerReadings, CallersShareOneSamplingAndAStalePauseWarmsUpAgain)
{
    FixtureMachine machine;
    Sampler s(machine.sources());
    auto first = s.sampler->snapshot();
    auto second = s.sampler->snapshot();
    EXPECT_TRUE(samplerPumpUntil([&] { return s.clock->sleeperCount() == 1; })) << "one warm-up for both";
    machine.set(1);
    s.clock->advance(250ms);
    EXPECT_EQ(finish(first), finish(second));
    EXPECT_EQ(QCoro::waitFor(s.sampler->recentSamples()).size(), 1);

    // One second later: one sweep, rates over that second, no warm-up.
    s.clock->advance(1s);
    machine.set(2);
    auto next = s.sampler->snapshot();
    const VitalsSnapshot oneSecond = finish(next);
    EXPECT_DOUBLE_EQ(oneSecond.network.bytesInPerSecond, 1000);

    // Eleven seconds without sampling: the next snapshot warms up again and its rates span 0.25 s.
    s.clock->advance(11s);
    machine.set(7);
    const VitalsSnapshot afterPause = s.warmUp(s.sampler->snapshot(), [&] { machine.set(8); });
    EXPECT_DOUBLE_EQ(afterPause.network.bytesInPerSecond, 4000);
    EXPECT_EQ(afterPause.topProcesses.size(), 2) << "the warm-up's first sweep gave the reference table";
}

TEST(VitalsSamplerReadings, ASnapshotAfterASamplingWithoutTablesTakesOneWithThem)
{
    FixtureMachine machine;
    Sampler s(machine.sources());
    auto plain = s.sampler->sample(false, false);
    EXPECT_TRUE(samplerPumpUntil([&] { return s.clock->sleeperCount() == 1; }));
    auto full = s.sampler->snapshot(); // joins, then needs a sampling of its own
    machine.set(1);
    s.clock->advance(250ms);
    const VitalsSnapshot first = finish(plain);
    EXPECT_TRUE(first.topProcesses.isEmpty());
    EXPECT_FALSE(first.heaviestProcesses);
    const VitalsSnapshot second = finish(full);
    EXPECT_EQ(QCoro::waitFor(s.sampler->recentSamples()).size(), 2) << "two samplings";
    EXPECT_FALSE(second.heaviestProcesses) << "its process step had no earlier table to measure against";
    EXPECT_TRUE(second.awake) << "a snapshot renews the keep-awake holders";
    EXPECT_FALSE(first.awake);
    // No tick passed between the two sweeps: the second keeps the first's processor figure instead
    // of an idle 0, and the next reading measures from the ticks the first read.
    EXPECT_DOUBLE_EQ(first.cpu.total, 40.0 / 200);
    EXPECT_TRUE(first.cpu.measured);
    EXPECT_DOUBLE_EQ(second.cpu.total, first.cpu.total);
    EXPECT_EQ(second.cpu.perCore, first.cpu.perCore);
    EXPECT_TRUE(second.cpu.measured);
    s.clock->advance(1s);
    machine.set(3);
    auto third = s.sampler->snapshot();
    EXPECT_DOUBLE_EQ(finish(third).cpu.total, 80.0 / 400) << "over the two steps since the first";
}

// A computer without logind cannot say what keeps it awake: the snapshot still carries the sleep
// timers, with the holders marked as not read (the sleep card then says "Not known").
TEST(VitalsSamplerReadings, WithoutReadableKeepAwakeLocksTheAwakeStateSaysSo)
{
    FixtureMachine machine;
    platform::Machine sources = machine.sources();
    auto locks = std::make_shared<platform::FakeInhibitors>();
    locks->value.set(std::nullopt);
    sources.inhibitors = locks;
    Sampler s(std::move(sources));
    const VitalsSnapshot snapshot = s.warmUp(s.sampler->snapshot(), [&] { machine.set(1); });
    ASSERT_TRUE(snapshot.awake) << "the awake state is set although its locks cannot be read";
    EXPECT_FALSE(snapshot.awake->holdersRead);
    EXPECT_TRUE(snapshot.awake->holders.isEmpty());
    EXPECT_EQ(snapshot.awake->sleepMinutes, 15);
    EXPECT_EQ(snapshot.awake->displaySleepMinutes, 5);
}

TEST(VitalsSamplerReadings, SubscribersGetOnlyTheNewestAtTheirOwnIntervals)
{
    FixtureMachine machine;
    Sampler s(machine.sources());
    LatestValueStream<VitalsSnapshot> everySecond
        = s.sampler->subscribe(1s, VitalsProviding::ProcessFigures::none);
    LatestValueStream<VitalsSnapshot> everyTwo
        = s.sampler->subscribe(2s, VitalsProviding::ProcessFigures::none);

    // The first delivery comes at once, after the warm-up. The second subscriber's loop may find the
    // warm-up's first sweep and wait the 0.1 s that keeps sweeps apart: move the clock on until both
    // readers have their snapshot, but never while the loop sleeps towards its next delivery.
    EXPECT_TRUE(samplerPumpUntil([&] { return s.clock->sleeperCount() >= 1; }));
    machine.set(1);
    s.clock->advance(250ms);
    auto one = everySecond.next();
    auto two = everyTwo.next();
    EXPECT_TRUE(samplerPumpUntil([&] {
        if (one.isReady() && two.isReady())
            return true;
        if (s.clock->sleeperCount() >= 1) {
            QCoreApplication::sendPostedEvents(); // wake-ups queued before the loop fell asleep
            if (!one.isReady() || !two.isReady())
                s.clock->advance(100ms);
        }
        return false;
    }));
    EXPECT_TRUE(QCoro::waitFor(one));
    EXPECT_TRUE(QCoro::waitFor(two));

    // Four more seconds; the one-second reader reads each time, the two-second one is served every
    // second delivery of the other.
    int twoServed = 0;
    auto pendingTwo = everyTwo.next();
    for (int second = 1; second <= 4; ++second) {
        EXPECT_TRUE(samplerPumpUntil([&] { return s.clock->sleeperCount() == 1; }));
        machine.set(1 + second);
        s.clock->advance(1s);
        auto reading = everySecond.next();
        const auto snapshot = finish(reading);
        ASSERT_TRUE(snapshot);
        EXPECT_DOUBLE_EQ(snapshot->network.bytesInPerSecond, 1000) << second;
        EXPECT_TRUE(pumpUntilAsleep(*s.clock));
        if (pendingTwo.isReady()) {
            ++twoServed;
            EXPECT_EQ(QCoro::waitFor(pendingTwo)->at, snapshot->at) << "the same snapshot at the same moment";
            pendingTwo = everyTwo.next();
        }
    }
    EXPECT_EQ(twoServed, 2);

    // A reader that stops reading finds only the newest snapshot when it comes back.
    everyTwo.cancel();
    QDateTime newest;
    for (int second = 5; second <= 7; ++second) {
        EXPECT_TRUE(samplerPumpUntil([&] { return s.clock->sleeperCount() == 1; }));
        machine.set(1 + second);
        s.clock->advance(1s);
        newest = s.clock->wallNow();
    }
    EXPECT_TRUE(samplerPumpUntil([&] { return s.clock->sleeperCount() == 1; }));
    auto late = everySecond.next();
    const auto lastOne = finish(late);
    ASSERT_TRUE(lastOne);
    EXPECT_EQ(lastOne->at, newest);
    auto none = everySecond.next();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    EXPECT_FALSE(none.isReady()) << "nothing older is waiting";

    // Dropping the last stream stops the loop: the clock has no sleeper after its next wake.
    everySecond.cancel();
    EXPECT_TRUE(samplerPumpUntil([&] { return none.isReady(); })) << "a cancelled stream's waiting read ends";
    EXPECT_EQ(finish(none), std::nullopt);
    s.clock->advance(1s);
    EXPECT_TRUE(samplerPumpUntil([&] { return s.clock->sleeperCount() == 0; }));
    // The loop's last turn still comes back to this thread, where it ends and lets the sampler go;
    // give it the time, so nothing is left in flight when the test program exits.
    const QDeadlineTimer settle(1'000);
    while (!settle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

namespace {

// A process of the made-up table whose stat says `ticks` of processor time.
void setProcess(platform::FakeProcessTable &table, qint32 pid, quint32 uid, const char *name, quint64 ticks)
{
    platform::FakeProcessTable::Process p;
    p.effectiveUid = uid;
    p.stat = platform::ProcessStat { QByteArray(name), 'S', 1, ticks, 0, quint64(pid) * 10, 1, 100 };
    table.setProcess(pid, p);
}

} // namespace

// The list's stat of each process is the one its figures come from, other users' processes' too: once
// each process's name is known (read once), readings read no stat again.
TEST_F(VitalsSamplerTables, OtherUsersProcessesAreReadFromTheListsStat)
{
    table->setListGivesStats(true);
    quint64 tick = 0;
    const auto step = [&] {
        tick += 10;
        setProcess(*table, 10, 1000, "mine", tick);
        setProcess(*table, 20, 0, "theirs", tick);
    };
    Sampler &s = sampler();
    step();
    s.warmUp(s.sampler->sample(true, false), step);
    std::optional<VitalsSnapshot> last;
    int named = -1;
    for (int i = 0; i < 8; ++i) { // 16 s: past the other users' interval
        if (i == 2)
            named = table->statReads();
        s.clock->advance(2s);
        step();
        auto task = s.sampler->sample(true, false);
        last = finish(task);
    }
    ASSERT_TRUE(last);
    const auto theirs
        = std::find_if(last->topProcesses.cbegin(), last->topProcesses.cend(),
                       [](const VitalsSnapshot::Process &p) { return p.name == QLatin1String("theirs"); });
    ASSERT_NE(theirs, last->topProcesses.cend());
    EXPECT_GT(theirs->cpuPercent, 0.0);
    EXPECT_EQ(table->statReads(), named);
}

// The activity list's reading of the table serves a sampling while it is no older than half the
// process interval (1 s) and later than the sampler's last: the list is read once, and the busy
// process's rate is over the two readings' times, not up to the sampling's own. One 1.2 s old is not
// taken.
TEST_F(VitalsSamplerTables, ASamplingTakesAnotherReadersFreshTableAndTellsRatesFromItsTime)
{
    table->setListGivesStats(true);
    quint64 tick = 0;
    const auto step = [&] {
        tick += 10;
        setProcess(*table, 10, 1000, "busy", tick);
    };
    const auto share = std::make_shared<ProcessTableShare>();
    Sampler &s = sampler(share);
    step();
    s.warmUp(s.sampler->sample(true, false), step); // its own readings at 0 and 0.25 s, at 20 ticks
    ASSERT_EQ(table->listReads(), 2);
    const struct {
        const char *what;
        std::chrono::milliseconds untilCollection;
        int lists; // by the sampling's end
        double cpuPercent; // the busy process's
    } turns[] = {
        // 2.25 s: the list's reading at 30 ticks; the sampling 0.5 s after, at 40: 10 ticks in 2 s.
        { "taken 0.5 s after", 500ms, 3, 10.0 / 2.0 },
        // 4.75 s: the list's reading at 50; the sampling 1.2 s after reads 60: 30 ticks in 3.7 s.
        { "not taken 1.2 s after", 1200ms, 5, 30.0 / 3.7 },
    };
    for (const auto &t : turns) {
        s.clock->advance(2s);
        step();
        ProcessTableShare::read(share.get(), table, s.clock->monotonicNow(), 1s, std::nullopt);
        step();
        s.clock->advance(t.untilCollection);
        auto task = s.sampler->sample(true, false);
        const VitalsSnapshot snapshot = finish(task);
        EXPECT_EQ(table->listReads(), t.lists) << t.what;
        ASSERT_FALSE(snapshot.topProcesses.isEmpty()) << t.what;
        EXPECT_EQ(snapshot.topProcesses[0].pid, 10) << t.what;
        EXPECT_NEAR(snapshot.topProcesses[0].cpuPercent, t.cpuPercent, 1e-9) << t.what;
    }
}

TEST_F(VitalsSamplerTables, OtherUsersProcessesPauseAMinuteAfterAFailedReading)
{
    const auto process = [this](qint32 pid, quint32 uid, const char *name, quint64 ticks) {
        setProcess(*table, pid, uid, name, ticks);
    };
    Sampler &s = sampler();

    quint64 tick = 0;
    const auto step = [&] {
        tick += 10;
        process(10, 1000, "mine", tick);
        process(20, 0, "theirs", tick);
    };
    const auto listsTheirs = [](const VitalsSnapshot &snapshot) {
        return std::any_of(
            snapshot.topProcesses.cbegin(), snapshot.topProcesses.cend(),
            [](const VitalsSnapshot::Process &p) { return p.name == QLatin1String("theirs"); });
    };
    step();
    VitalsSnapshot snapshot = s.warmUp(s.sampler->sample(true, false), step);
    EXPECT_TRUE(listsTheirs(snapshot));

    // Every 2 s; at 10 s the other users' reading fails.
    const auto sampleAfter = [&](std::chrono::milliseconds wait) {
        s.clock->advance(wait);
        step();
        auto task = s.sampler->sample(true, false);
        return finish(task);
    };
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(listsTheirs(sampleAfter(2s))) << i;
    table->setAvailable(false);
    EXPECT_FALSE(listsTheirs(sampleAfter(2s))) << "they vanish at once";
    table->setAvailable(true);

    // No reading for 60 s; the first one after it only sets the reference, the rates follow one
    // interval later.
    int seconds = 0;
    while (seconds < 58) {
        seconds += 2;
        EXPECT_FALSE(listsTheirs(sampleAfter(2s))) << seconds;
    }
    EXPECT_FALSE(listsTheirs(sampleAfter(2s))) << "60 s: the reference table";
    seconds = 0;
    while (seconds < 8) {
        seconds += 2;
        EXPECT_FALSE(listsTheirs(sampleAfter(2s))) << seconds;
    }
    EXPECT_TRUE(listsTheirs(sampleAfter(2s))) << "one interval after the reference";
}

// Each app carries Balance the Load's answer for its processes, read as balancing reads them: the
// user's own work may be eased, another user's, the system's and this application's are left alone,
// and one process of the user's own in an app makes the whole app one it may ease.
TEST_F(VitalsSamplerTables, AppsCarryWhetherBalancingMayEaseThem)
{
    struct Case {
        qint32 pid;
        quint32 uid;
        const char *command;
        std::optional<QString> executable; // none: another user's program cannot be read
        std::optional<LeftAlone> expected;
    };
    const QList<Case> cases = {
        { 10, 1000, "crunch", QStringLiteral("/home/user/bin/crunch"), std::nullopt },
        { 20, 0, "cc1plus", std::nullopt, LeftAlone::notYours },
        { 30, 1000, "Xorg", QStringLiteral("/usr/lib/xorg/Xorg"), LeftAlone::system },
        { 40, 1000, "orvane-quon", QStringLiteral("/home/user/opt/orvane-quon"), LeftAlone::orvane },
        // Two processes of one name: the root one started first, the user's own came later.
        { 50, 0, "make", std::nullopt, std::nullopt },
        { 51, 1000, "make", QStringLiteral("/home/user/bin/make"), std::nullopt },
    };
    auto facts = std::make_shared<platform::FakeProcessFacts>();
    QMap<qint32, platform::FakeProcessFacts::Process> owners;
    for (const Case &c : cases)
        owners.insert(c.pid, { c.uid, c.pid, std::nullopt, {} });
    facts->processes.set(owners);
    quint64 tick = 0;
    const auto step = [&] {
        tick += 20;
        for (const Case &c : cases) {
            platform::FakeProcessTable::Process p;
            p.effectiveUid = c.uid;
            p.stat = platform::ProcessStat { QByteArray(c.command), 'S', 7,  tick, 0,
                                             quint64(c.pid) * 10,   1,   100 };
            p.executable = c.executable;
            table->setProcess(c.pid, p);
        }
    };
    sources.processFacts = facts;
    sources.ownUid = 1000;
    sources.ownPid = 40;
    Sampler &s = sampler();
    step();
    s.warmUp(s.sampler->sample(true, false), step);
    // The other users' processes have their rates one interval after their first reading.
    s.clock->advance(2s);
    step();
    auto task = s.sampler->sample(true, false);
    const VitalsSnapshot snapshot = finish(task);
    ASSERT_TRUE(snapshot.apps);
    for (const Case &c : cases) {
        if (c.pid == 51)
            continue; // one app with 50
        const auto app = std::find_if(snapshot.apps->cbegin(), snapshot.apps->cend(),
                                      [&c](const VitalsSnapshot::AppUsage &a) { return a.pid == c.pid; });
        ASSERT_NE(app, snapshot.apps->cend()) << c.command;
        EXPECT_EQ(app->leftAlone, c.expected) << c.command;
    }
}

// A footprint is measured only where a list may show it: a process smaller, even at the most its
// footprint can be, than every row it could take measures nothing, unless its app is listed (an app's
// memory sums its processes'); one that grows past them is measured at once. The lists are those that
// measuring every footprint gives, reading after reading, on a table where that is the rule.
TEST(VitalsSamplerReadings, OnlyTheFootprintsTheListsMayShowAreMeasured)
{
    constexpr quint64 mib = 1 << 20;
    struct Process {
        qint32 pid;
        const char *name;
        quint64 resident; // bytes
        quint64 anonymous;
        quint64 footprint;
    };
    QList<Process> processes = {
        { 10, "big", 500 * mib, 400 * mib, 450 * mib }, // the only busy one
        { 20, "large", 300 * mib, 200 * mib, 250 * mib },
        { 36, "big", 2 * mib, 1 * mib, mib + mib / 2 }, // small, but of the listed app "big"
        // Each smaller than "large" even at its most (200 MiB), together the app of most memory.
        { 40, "many", 160 * mib, 40 * mib, 150 * mib },
        { 41, "many", 160 * mib, 40 * mib, 150 * mib },
        { 42, "many", 160 * mib, 40 * mib, 150 * mib },
        { 43, "many", 160 * mib, 40 * mib, 150 * mib },
    };
    for (qint32 pid = 30; pid < 35; ++pid) // small and of no listed app: never measured
        processes.append({ pid, "small", 2 * mib, 1 * mib, mib + mib / 2 });
    processes.append({ 35, "grower", 2 * mib, 1 * mib, mib + mib / 2 });
    VitalsSampler::Configuration configuration;
    configuration.topProcessCount = 2;
    configuration.appCount = 1;
    struct Run {
        std::shared_ptr<platform::FakeProcessTable> table = std::make_shared<platform::FakeProcessTable>();
        FixtureMachine machine;
        std::unique_ptr<Sampler> sampler;
    };
    Run bounded;
    Run everyOne; // no ceiling known: every footprint due is measured
    bounded.table->setGivesCeilings(true);
    quint64 tick = 0;
    const auto step = [&] {
        tick += 25;
        for (Run *run : { &bounded, &everyOne }) {
            for (const Process &p : std::as_const(processes)) {
                platform::FakeProcessTable::Process entry;
                entry.effectiveUid = 1000;
                entry.stat = platform::ProcessStat {
                    p.name, 'S', 1, p.pid == 10 ? tick : 7, 0, quint64(p.pid) * 10, 1, p.resident / 4096
                };
                entry.anonymousBytes = p.anonymous;
                entry.footprint = p.footprint;
                run->table->setProcess(p.pid, entry);
            }
        }
    };
    for (Run *run : { &bounded, &everyOne }) {
        run->table->setOwnUid(1000);
        platform::Machine sources = run->machine.sources();
        sources.processes = run->table;
        run->sampler = std::make_unique<Sampler>(sources, configuration);
    }
    step();
    const auto lists = [](const VitalsSnapshot &snapshot) {
        return std::tuple { snapshot.topProcesses, snapshot.heaviestProcesses, snapshot.apps };
    };
    const auto reading = [&](bool warmUp) {
        std::pair<VitalsSnapshot, VitalsSnapshot> both;
        for (Run *run : { &bounded, &everyOne }) {
            Sampler &s = *run->sampler;
            VitalsSnapshot &snapshot = run == &bounded ? both.first : both.second;
            if (warmUp) {
                snapshot = s.warmUp(s.sampler->sample(true, false), [] {});
            } else {
                s.clock->advance(2s);
                auto task = s.sampler->sample(true, false);
                snapshot = finish(task);
            }
        }
        return both;
    };
    // Every footprint is measured within two readings where eight newcomers are measured a reading.
    const auto first = reading(true).first;
    const auto memoryOf = [](const VitalsSnapshot &snapshot, const QString &name) -> std::optional<quint64> {
        for (const VitalsSnapshot::AppUsage &app :
             snapshot.apps.value_or(QList<VitalsSnapshot::AppUsage> {})) {
            if (app.name == name && !app.memoryIsResident)
                return app.memoryBytes;
        }
        return std::nullopt;
    };
    EXPECT_EQ(memoryOf(first, QStringLiteral("big")), 450 * mib + mib + mib / 2);
    EXPECT_EQ(memoryOf(first, QStringLiteral("many")), 600 * mib);
    EXPECT_EQ(bounded.table->footprintReads(), 7) << "big, large and the app members, once each";
    for (int i = 0; i < 4; ++i) {
        step();
        const auto [mine, theirs] = reading(false);
        EXPECT_EQ(lists(mine), lists(theirs)) << i;
    }
    EXPECT_EQ(bounded.table->footprintReads(), 7) << "no measurement is due yet";
    EXPECT_EQ(everyOne.table->footprintReads(), 13);

    // One small process grows past "large": measured at once, its footprint shown. Its footprint grew
    // as its anonymous memory did, so that the table that follows it agrees.
    for (Process &p : processes) {
        if (p.pid == 35) {
            p.resident = 1100 * mib;
            p.footprint += 1000 * mib - p.anonymous;
            p.anonymous = 1000 * mib;
        }
    }
    step();
    const auto [grown, grownEveryOne] = reading(false);
    EXPECT_EQ(lists(grown), lists(grownEveryOne));
    EXPECT_EQ(bounded.table->footprintReads(), 8);
    ASSERT_EQ(grown.heaviestProcesses.value_or(QList<VitalsSnapshot::Process> {}).size(), 2);
    EXPECT_EQ(grown.heaviestProcesses->at(0).pid, 35);
    EXPECT_EQ(grown.heaviestProcesses->at(0).memoryBytes, 1000 * mib + mib / 2);
    EXPECT_FALSE(grown.heaviestProcesses->at(0).memoryIsResident);

    // Past the age at which footprints are measured again, the lists still agree.
    for (int i = 0; i < 32; ++i) {
        step();
        const auto [mine, theirs] = reading(false);
        EXPECT_EQ(lists(mine), lists(theirs)) << i;
    }
    EXPECT_LT(bounded.table->footprintReads(), everyOne.table->footprintReads());
}

// A footprint is measured only for a reading whose lists a view shows: a reading for what watches or
// records the processes takes their resident sizes and measures none, and a view that asks after such
// a reading, within the process interval, gets lists read again with the footprints measured.
TEST_F(VitalsSamplerTables, AFootprintIsMeasuredOnlyForListsAViewShows)
{
    constexpr quint64 mib = 1 << 20;
    using Figures = VitalsProviding::ProcessFigures;
    quint64 tick = 0;
    const auto step = [&] {
        tick += 25;
        for (const qint32 pid : { 10, 20 }) {
            platform::FakeProcessTable::Process entry;
            entry.effectiveUid = 1000;
            entry.stat = platform::ProcessStat {
                pid == 10 ? "editor" : "player",     'S', 1, pid == 10 ? tick : 7, 0, quint64(pid) * 10, 1,
                (pid == 10 ? 300 : 100) * mib / 4096
            };
            entry.anonymousBytes = 50 * mib;
            entry.footprint = (pid == 10 ? 200 : 60) * mib;
            table->setProcess(pid, entry);
        }
    };
    Sampler &s = sampler();
    const auto editor = [](const VitalsSnapshot &snapshot) -> std::optional<VitalsSnapshot::AppUsage> {
        for (const VitalsSnapshot::AppUsage &app : snapshot.apps.value_or(QList<VitalsSnapshot::AppUsage> {}))
            if (app.name == QLatin1String("editor"))
                return app;
        return std::nullopt;
    };
    const auto reading = [&](Figures figures, std::chrono::milliseconds after) {
        s.clock->advance(after);
        auto task = s.sampler->sample(figures, false);
        return finish(task);
    };
    step();
    const VitalsSnapshot first = s.warmUp(s.sampler->sample(Figures::resident, false), step);
    for (const VitalsSnapshot &resident : { first, reading(Figures::resident, 2s) }) {
        const auto app = editor(resident);
        ASSERT_TRUE(app);
        EXPECT_TRUE(app->memoryIsResident);
        EXPECT_EQ(app->memoryBytes, 300 * mib);
    }
    EXPECT_EQ(table->footprintReads(), 0) << "no view shows these lists";

    // A view asks 0.2 s after that reading: the lists are read again, their footprints measured.
    const VitalsSnapshot shown = reading(Figures::footprints, 200ms);
    ASSERT_TRUE(editor(shown));
    EXPECT_FALSE(editor(shown)->memoryIsResident);
    EXPECT_EQ(editor(shown)->memoryBytes, 200 * mib);
    const int measured = table->footprintReads();
    EXPECT_EQ(measured, 2) << "both processes, once each";

    // Readings for the record measure nothing more; a measurement that stands still serves them.
    for (int i = 0; i < 3; ++i) {
        step();
        const VitalsSnapshot recorded = reading(Figures::resident, 2s);
        ASSERT_TRUE(editor(recorded)) << i;
        EXPECT_EQ(editor(recorded)->memoryBytes, 200 * mib) << i;
    }
    EXPECT_EQ(table->footprintReads(), measured);
}

TEST(VitalsSamplerReadings, ShortSamplesKeepNinetySeconds)
{
    FixtureMachine machine;
    VitalsSampler::Configuration configuration;
    configuration.processInterval.reset();
    Sampler s(machine.sources(), configuration);
    EXPECT_TRUE(QCoro::waitFor(s.sampler->recentSamples()).isEmpty());
    s.warmUp(s.sampler->sample(true, false), [] {});
    for (int i = 0; i < 120; ++i) {
        s.clock->advance(1s);
        auto task = s.sampler->sample(false, false);
        const VitalsSnapshot snapshot = finish(task);
        EXPECT_TRUE(snapshot.topProcesses.isEmpty()) << "no process tables configured";
    }
    const auto samples = QCoro::waitFor(s.sampler->recentSamples());
    EXPECT_EQ(samples.size(), 91);
    EXPECT_EQ(samples.first().at, s.clock->wallNow().addSecs(-90));
    EXPECT_EQ(samples.last().at, s.clock->wallNow());
}

TEST(VitalsSamplerReadings, ThisMachineGivesPlausibleFigures)
{
    VitalsSampler sampler({}, std::make_shared<const platform::Machine>(platform::Machine::live()),
                          std::shared_ptr<Clock>(&Clock::system(), [](Clock *) {}));
    auto task = sampler.snapshot();
    const VitalsSnapshot snapshot = finish(task);
    const auto cores = ::sysconf(_SC_NPROCESSORS_ONLN);
    EXPECT_EQ(snapshot.cpu.perCore.size(), cores);
    EXPECT_EQ(snapshot.cpu.kinds.size(), snapshot.cpu.perCore.size());
    for (const double share : snapshot.cpu.perCore) {
        EXPECT_GE(share, 0);
        EXPECT_LE(share, 1);
    }
    EXPECT_GE(snapshot.cpu.total, 0);
    EXPECT_LE(snapshot.cpu.total, 1);
    EXPECT_GT(snapshot.memory.totalBytes, 64ull << 20);
    EXPECT_LE(snapshot.memory.usedBytes, snapshot.memory.totalBytes);
    EXPECT_GT(snapshot.disk.totalBytes, 0u);
    EXPECT_LE(snapshot.disk.availableBytes, snapshot.disk.totalBytes);
    EXPECT_GE(snapshot.network.bytesInPerSecond, 0);
    EXPECT_GT(snapshot.uptimeSeconds, 0);
    EXPECT_LE(std::abs(snapshot.at.secsTo(QDateTime::currentDateTimeUtc())), 60);
    ASSERT_FALSE(snapshot.topProcesses.isEmpty());
    EXPECT_LE(snapshot.topProcesses.size(), 12);
    for (const auto &p : snapshot.topProcesses) {
        EXPECT_GT(p.pid, 0);
        EXPECT_FALSE(p.name.isEmpty());
        EXPECT_GE(p.cpuPercent, 0);
    }
    ASSERT_TRUE(snapshot.heaviestProcesses);
    EXPECT_GT(snapshot.heaviestProcesses->first().memoryBytes, 0u);
    ASSERT_TRUE(snapshot.apps);
    EXPECT_LE(snapshot.apps->size(), 4 * 8);
}
