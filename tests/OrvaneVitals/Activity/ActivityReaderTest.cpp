// Samples over a made-up machine: rates from two collections, the baseline wait, pid reuse, other
// users' processes, the sandbox's own tree, agents on the rows, and samples that overlap.
#include "ActivityFakes.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::vitals;
using namespace std::chrono_literals;
using orvane::testing::FakeMachine;
using orvane::testing::FakeProcess;
using orvane::testing::spinUntil;

namespace {

platform::CoreTimes core(quint64 busy, quint64 idle)
{
    platform::CoreTimes times;
    times.user = busy;
    times.idle = idle;
    return times;
}

const ProcessRow *rowOf(const ActivitySample &sample, qint32 pid)
{
    for (const ProcessRow &row : sample.rows)
        if (row.pid == pid)
            return &row;
    return nullptr;
}

// Starts a sample; the test moves the clock while it runs.
struct Pending {
    std::optional<std::optional<ActivitySample>> result;
    QCoro::Task<> task;

    Pending(ActivityReader &reader, ActivityNeeds needs = {})
        : task(run(reader, needs))
    {
    }
    QCoro::Task<> run(ActivityReader &reader, ActivityNeeds needs) { result = co_await reader.sample(needs); }
    bool done() const { return result.has_value(); }
};

class ActivitySampling : public ::testing::Test {
protected:
    void SetUp() override
    {
        machine.add(
            { .pid = 1, .parent = 0, .uid = 0, .command = "systemd", .path = "/usr/lib/systemd/systemd" });
        machine.add({ .pid = 100,
                      .command = "editor",
                      .path = "/home/u/bin/editor",
                      .cpuTicks = 100,
                      .footprint = 5000 });
        machine.add({ .pid = 200, .uid = 0, .command = "cron", .path = std::nullopt, .cpuTicks = 1000 });
        machine.add({ .pid = 300,
                      .parent = 100,
                      .command = "node",
                      .path = "/usr/bin/node",
                      .cpuTicks = 10,
                      .arguments = { "node", "/lib/node_modules/@anthropic-ai/claude-code/cli.js" } });
        machine.ticks.value.set(QList<platform::CoreTimes> { core(100, 100), core(100, 100) });
    }

    // One whole sample, the clock moved by the baseline wait when the sample waits.
    std::optional<ActivitySample> sampleWith(ActivityReader &reader, const std::function<void()> &during = {},
                                             ActivityNeeds needs = {})
    {
        Pending pending(reader, needs);
        const bool waits = spinUntil([&] { return pending.done() || machine.clock.sleeperCount() > 0; });
        EXPECT_TRUE(waits);
        if (!pending.done()) {
            if (during)
                during();
            machine.clock.advance(1s);
        }
        EXPECT_TRUE(spinUntil([&] { return pending.done(); }));
        return pending.result.value_or(std::nullopt);
    }

    // The editor again, with the anonymous memory its footprint is followed by between measurements.
    void addFollowedEditor()
    {
        machine.add({ .pid = 100,
                      .command = "editor",
                      .path = "/home/u/bin/editor",
                      .cpuTicks = 100,
                      .footprint = 5000,
                      .anonymous = 4096 });
    }

    FakeMachine machine;
};

} // namespace

TEST_F(ActivitySampling, RatesAndTotalsFromTwoCollections)
{
    ActivityReader reader(machine.bundle(), machine.clock);
    const auto sample = sampleWith(reader, [this] {
        machine.add({ .pid = 100,
                      .command = "editor",
                      .path = "/home/u/bin/editor",
                      .cpuTicks = 150,
                      .footprint = 5000 });
        machine.ticks.value.set(QList<platform::CoreTimes> { core(150, 150), core(110, 190) });
    });
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->rows.size(), 4);
    const ProcessRow *editor = rowOf(*sample, 100);
    ASSERT_TRUE(editor);
    EXPECT_DOUBLE_EQ(editor->cpuPercent, 50.0); // half a second of processor in one second
    EXPECT_DOUBLE_EQ(*editor->cpuSeconds, 1.5);
    EXPECT_TRUE(editor->isOwn);
    EXPECT_EQ(editor->kind, ProcessKind::background);
    EXPECT_EQ(editor->memory, 5000u);
    EXPECT_EQ(editor->realMemory, 10u * 4096u);
    EXPECT_EQ(editor->threads, 1);
    EXPECT_EQ(editor->user, QStringLiteral("u1000"));
    EXPECT_EQ(editor->diskReadPerSecond, 0.0);

    const ProcessRow *cron = rowOf(*sample, 200);
    ASSERT_TRUE(cron);
    EXPECT_FALSE(cron->isOwn);
    EXPECT_EQ(cron->kind, ProcessKind::system);
    EXPECT_EQ(cron->user, QStringLiteral("root"));
    EXPECT_EQ(cron->cpuPercent, 0.0); // one read of other users' processes so far
    EXPECT_EQ(cron->threads, std::nullopt);
    EXPECT_EQ(cron->memory, std::nullopt);
    EXPECT_EQ(cron->realMemory, 10u * 4096u);

    // Linux has no per-process energy or wake-ups.
    EXPECT_EQ(editor->watts, std::nullopt);
    EXPECT_EQ(sample->totals.watts, std::nullopt);
    // (50 + 10 busy) / (100 + 100) ticks over both cores.
    EXPECT_DOUBLE_EQ(sample->totals.cpu, 0.3);
    // The editor's half of one core, of the two processors the ticks list.
    EXPECT_DOUBLE_EQ(sample->totals.cpuUser, 50.0 / 200.0);
    EXPECT_DOUBLE_EQ(sample->totals.cpuSystem, 0.3 - 50.0 / 200.0);
    EXPECT_EQ(sample->totals.processes, 4);
    EXPECT_EQ(sample->totals.threads, 2); // own rows only carry threads

    ASSERT_TRUE(sample->agents);
    ASSERT_EQ(sample->agents->agents.size(), 1);
    EXPECT_EQ(sample->agents->agents[0].id, QStringLiteral("claude-code"));
    EXPECT_EQ(rowOf(*sample, 300)->agent, QStringLiteral("Claude Code"));
    EXPECT_EQ(editor->agent, std::nullopt);
}

TEST_F(ActivitySampling, BaselineWaitAndReusedPids)
{
    ActivityReader reader(machine.bundle(), machine.clock);
    ASSERT_TRUE(sampleWith(reader));

    // Within 4 s the previous collection is the baseline: no wait.
    machine.clock.advance(3s);
    machine.add({ .pid = 100,
                  .command = "editor",
                  .path = "/home/u/bin/editor",
                  .cpuTicks = 400,
                  .footprint = 5000 });
    Pending quick(reader);
    ASSERT_TRUE(spinUntil([&] { return quick.done(); }));
    EXPECT_EQ(machine.clock.sleeperCount(), 0);
    ASSERT_TRUE(*quick.result);
    EXPECT_DOUBLE_EQ(rowOf(**quick.result, 100)->cpuPercent, 100.0); // 3 s of processor in 3 s

    // A new process under the same pid shows no rate and gets its identity afresh.
    machine.clock.advance(2s);
    machine.add(
        { .pid = 100, .command = "other", .path = "/home/u/bin/other", .startTicks = 9000, .cpuTicks = 900 });
    Pending again(reader);
    ASSERT_TRUE(spinUntil([&] { return again.done(); }));
    const ProcessRow *reused = rowOf(**again.result, 100);
    EXPECT_EQ(reused->cpuPercent, 0.0);
    EXPECT_EQ(reused->name, QStringLiteral("other"));

    // More than 4 s later the sample takes a new baseline and waits.
    machine.clock.advance(5s);
    Pending late(reader);
    EXPECT_TRUE(spinUntil([&] { return machine.clock.sleeperCount() == 1; }));
    EXPECT_FALSE(late.done());
    machine.clock.advance(1s);
    EXPECT_TRUE(spinUntil([&] { return late.done(); }));
}

TEST_F(ActivitySampling, OtherUsersRatesFromReadsTenSecondsApart)
{
    ActivityReader reader(machine.bundle(), machine.clock);
    ASSERT_TRUE(sampleWith(reader));
    machine.clock.advance(10s);
    machine.add({ .pid = 200, .uid = 0, .command = "cron", .cpuTicks = 1100 });
    const auto sample = sampleWith(reader);
    ASSERT_TRUE(sample);
    // One second of processor over the 11 s between the two reads.
    EXPECT_NEAR(rowOf(*sample, 200)->cpuPercent, 100.0 / 11.0, 1e-9);
}

TEST_F(ActivitySampling, OverlappingSamplesTakeTurns)
{
    ActivityReader reader(machine.bundle(), machine.clock);
    Pending first(reader);
    Pending second(reader);
    ASSERT_TRUE(spinUntil([&] { return machine.clock.sleeperCount() == 1; }));
    EXPECT_FALSE(second.done());
    machine.clock.advance(1s);
    // The second begins when the first has ended, and finds a fresh baseline to measure from.
    ASSERT_TRUE(spinUntil([&] { return first.done() && second.done(); }));
    EXPECT_EQ(machine.clock.sleeperCount(), 0);
    EXPECT_TRUE(*first.result);
    EXPECT_TRUE(*second.result);
}

TEST_F(ActivitySampling, AReaderThatGoesWhileItsSamplesWaitIsTouchedNoMore)
{
    // One sample sleeps through its baseline wait, the next waits for its turn; the reader goes then, as
    // it does when the window closes during a sample. Both end with nothing, and neither reads the freed
    // reader (AddressSanitizer reports a read of it).
    auto reader = std::make_unique<ActivityReader>(machine.bundle(), machine.clock);
    Pending sleeping(*reader);
    Pending next(*reader);
    ASSERT_TRUE(spinUntil([&] { return machine.clock.sleeperCount() == 1; }));
    reader.reset();
    machine.clock.advance(1s);
    ASSERT_TRUE(spinUntil([&] { return sleeping.done() && next.done(); }));
    EXPECT_EQ(*sleeping.result, std::nullopt);
    EXPECT_EQ(*next.result, std::nullopt);
}

TEST_F(ActivitySampling, SandboxShowsItsOwnTreeAndUnreadableListGivesNone)
{
    machine.add({ .pid = 4242, .command = "orvane", .path = "/home/u/bin/orvane" });
    machine.add({ .pid = 4243, .parent = 4242, .command = "stand-in", .path = "/home/u/bin/stand-in" });
    machine.add({ .pid = 900, .command = "editor", .path = "/usr/bin/editor" });
    ActivityReader reader(machine.bundle(4242), machine.clock, QSet<qint32> { 4243 });
    const auto sample = sampleWith(reader);
    ASSERT_TRUE(sample);
    QList<qint32> pids;
    for (const ProcessRow &row : sample->rows)
        pids.append(row.pid);
    EXPECT_EQ(pids, (QList<qint32> { 4242, 4243 }));
    EXPECT_EQ(sample->totals.processes, 2);
    EXPECT_EQ(sample->totals.threads, 5); // whole machine: every row made, before the filter

    // A picture of this computer's readings shows every process, and still quits only the stand-in.
    ActivityReader everything(machine.bundle(4242), machine.clock, QSet<qint32> { 4243 },
                              ActivityReader::SandboxRows::everyProcess);
    const auto all = sampleWith(everything);
    ASSERT_TRUE(all);
    QList<qint32> allPids;
    for (const ProcessRow &row : all->rows)
        allPids.append(row.pid);
    EXPECT_EQ(allPids, (QList<qint32> { 1, 100, 200, 300, 900, 4242, 4243 }));
    EXPECT_EQ(everything.refusalToQuit(all->rows[allPids.indexOf(900)]), ActivityReader::sandboxSentence());
    EXPECT_EQ(everything.refusalToQuit(all->rows[allPids.indexOf(4243)]), std::nullopt);

    machine.processes.setListable(false);
    machine.clock.advance(1s);
    Pending none(reader);
    ASSERT_TRUE(spinUntil([&] { return none.done(); }));
    EXPECT_EQ(*none.result, std::nullopt);
}

// This application is an app the person uses (its window is in front of them), named and grouped as
// one, whatever its program file and whether a desktop entry names it.
TEST_F(ActivitySampling, ASandboxsTotalsAreOfTheTreeItShowsAndThisApplicationGoesByItsName)
{
    // Other programs keep the cores 90 % busy; the sandbox's own tree used half a second of one core.
    machine.add({ .pid = 4242, .command = "orvane-quon", .path = "/opt/orvane/bin/orvane-quon" });
    ActivityReader reader(machine.bundle(4242), machine.clock, QSet<qint32> {});
    const auto sample = sampleWith(reader, [this] {
        machine.add(
            { .pid = 4242, .command = "orvane-quon", .path = "/opt/orvane/bin/orvane-quon", .cpuTicks = 50 });
        machine.ticks.value.set(QList<platform::CoreTimes> { core(190, 110), core(190, 110) });
    });
    ASSERT_TRUE(sample);
    ASSERT_EQ(sample->rows.size(), 1);
    EXPECT_EQ(sample->rows[0].name, QStringLiteral("Orvane Quon"));
    EXPECT_EQ(sample->rows[0].kind, ProcessKind::app);
    EXPECT_DOUBLE_EQ(sample->totals.cpu, 50.0 / 200.0); // of the two processors the ticks list
    EXPECT_DOUBLE_EQ(sample->totals.cpuUser + sample->totals.cpuSystem, sample->totals.cpu);

    // Outside a sandbox every process is listed, and the computer's own figure stands.
    ActivityReader everything(machine.bundle(4242), machine.clock);
    sampleWith(everything);
    machine.ticks.value.set(QList<platform::CoreTimes> { core(280, 120), core(280, 120) });
    const auto whole = sampleWith(everything); // straight after the first: no second baseline
    ASSERT_TRUE(whole);
    EXPECT_DOUBLE_EQ(whole->totals.cpu, 0.9);
    EXPECT_EQ(rowOf(*whole, 4242)->name, QStringLiteral("Orvane Quon"));
    EXPECT_EQ(rowOf(*whole, 4242)->kind, ProcessKind::app);
}

// The processors a share is of are those the tick reading lists now (the kernel lists only the online
// ones), not the count read at start (four on the made-up machine): one brought online or taken offline
// counts from the next reading.
TEST_F(ActivitySampling, SharesAreOfTheProcessorsOnlineAtTheReading)
{
    const struct {
        const char *name;
        int online;
    } cases[] = { { "eight online", 8 }, { "one online", 1 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        machine.add({ .pid = 100, .command = "editor", .path = "/home/u/bin/editor", .cpuTicks = 100 });
        machine.ticks.value.set(QList<platform::CoreTimes>(c.online, core(100, 100)));
        ActivityReader reader(machine.bundle(), machine.clock);
        // Every listed processor 90 % busy, the editor half of one of them.
        const auto sample = sampleWith(reader, [this, &c] {
            machine.add({ .pid = 100, .command = "editor", .path = "/home/u/bin/editor", .cpuTicks = 150 });
            machine.ticks.value.set(QList<platform::CoreTimes>(c.online, core(190, 110)));
        });
        ASSERT_TRUE(sample);
        ASSERT_DOUBLE_EQ(rowOf(*sample, 100)->cpuPercent, 50.0) << "the editor was read twice";
        EXPECT_DOUBLE_EQ(sample->totals.cpu, 0.9);
        EXPECT_DOUBLE_EQ(sample->totals.cpuUser, 50.0 / (100.0 * c.online));
        EXPECT_DOUBLE_EQ(sample->totals.cpuSystem, 0.9 - 50.0 / (100.0 * c.online));
    }
}

// The list's stat of each process (Linux reads it to tell kernel threads) is the one its counters use,
// the user's processes and other users' alike: a collection reads no stat again.
TEST_F(ActivitySampling, ACollectionUsesTheStatTheListRead)
{
    machine.processes.setListGivesStats(true);
    ActivityReader reader(machine.bundle(), machine.clock);
    const int before = machine.processes.statReads();
    const auto sample = sampleWith(reader); // a baseline and a collection
    ASSERT_TRUE(sample);
    ASSERT_NE(rowOf(*sample, 100), nullptr);
    EXPECT_GT(rowOf(*sample, 100)->cpuSeconds, 0.0);
    ASSERT_NE(rowOf(*sample, 200), nullptr);
    EXPECT_EQ(machine.processes.statReads(), before);
}

TEST_F(ActivitySampling, FootprintsAreMeasuredNowAndThenNotOnEverySample)
{
    // The editor's memory follows its anonymous memory between measurements; node has none to measure
    // (no anonymous memory, no footprint); cron and the first process are another user's.
    addFollowedEditor();
    ActivityReader reader(machine.bundle(), machine.clock);
    ASSERT_TRUE(sampleWith(reader)); // a baseline and a collection
    const int afterFirst = machine.processes.footprintReads();
    for (int i = 0; i < 5; ++i) {
        machine.clock.advance(2s);
        const auto sample = sampleWith(reader);
        ASSERT_TRUE(sample);
        EXPECT_EQ(rowOf(*sample, 100)->memory, 5000u);
    }
    EXPECT_EQ(afterFirst, 2) << "the editor and node, each measured once over two collections";
    EXPECT_EQ(machine.processes.footprintReads(), afterFirst) << "not again in the next five samples";
}

TEST_F(ActivitySampling, FootprintsAreMeasuredOnlyWhereShownAndOnceWhereAnotherReaderMeasuredThem)
{
    // Samples for a view without memory measure no footprint: the editor reads its resident size, as a
    // process not measured yet does. The health record's reading shares its measurements: the editor's,
    // made after the first sample, is taken at once by the next that shows memory, which measures only
    // node (no measurement to share).
    addFollowedEditor();
    machine.processes.setTicksSinceBoot(1000);
    const auto store = std::make_shared<ProcessCounters::FootprintStore>();
    ActivityReader reader(machine.bundle(), machine.clock, std::nullopt, ActivityReader::SandboxRows::ownTree,
                          store);
    const auto unshown = sampleWith(reader, {}, ActivityNeeds { false, false, false });
    ASSERT_TRUE(unshown);
    EXPECT_EQ(machine.processes.footprintReads(), 0);
    EXPECT_FALSE(rowOf(*unshown, 100)->memory);
    EXPECT_EQ(rowOf(*unshown, 100)->realMemory, 10u * 4096) << "its resident size";

    const auto stat = machine.processes.stat(100);
    ASSERT_TRUE(stat);
    store->put(100, { stat->startTicks, ProcessCounters::Activity::of(*stat, 4096), 7000, 1100 });
    machine.processes.setTicksSinceBoot(1200);
    machine.clock.advance(2s);
    const auto shown = sampleWith(reader);
    ASSERT_TRUE(shown);
    EXPECT_EQ(rowOf(*shown, 100)->memory, 7000u) << "the other reader's measurement";
    EXPECT_EQ(machine.processes.footprintReads(), 1) << "node alone";
}

TEST_F(ActivitySampling, TheApplicationsOwnMemoryIsItsFootprintInEverySample)
{
    // The first sample measures the application's footprint and the next measures nothing and follows
    // that measurement: both give its footprint, beside its resident size, whether it has just started
    // or twenty of the user's programs before it in the list wait for their first measurement.
    const struct {
        const char *what;
        quint64 started; // 100 ticks a second; the readings are at 100000, then 104000
        int waiting; // the user's programs before it, never measured
    } cases[] = {
        { "just started", 99'500, 0 },
        { "behind programs never measured", 100, 20 },
    };
    qint32 me = 4242;
    for (const auto &c : cases) {
        for (qint32 pid = 500; pid < 500 + c.waiting; ++pid)
            machine.add({ .pid = pid,
                          .command = "tool",
                          .path = "/usr/bin/tool",
                          .footprint = 3000,
                          .anonymous = 2048 });
        machine.add({ .pid = me,
                      .command = "orvane-quon",
                      .path = "/opt/orvane/bin/orvane-quon",
                      .startTicks = c.started,
                      .footprint = 62'300'000,
                      .anonymous = 60'000'000 });
        machine.processes.setTicksSinceBoot(100'000);
        ActivityReader reader(machine.bundle(me), machine.clock);
        for (int sample = 0; sample < 2; ++sample) {
            const auto read = sampleWith(reader);
            ASSERT_TRUE(read) << c.what;
            const ProcessRow *own = rowOf(*read, me);
            ASSERT_NE(own, nullptr) << c.what;
            EXPECT_EQ(own->memory, 62'300'000u) << c.what << ", sample " << sample;
            EXPECT_EQ(own->realMemory, 10u * 4096) << c.what << ", sample " << sample;
            machine.processes.setTicksSinceBoot(104'000);
            machine.clock.advance(2s);
        }
        machine.remove(me);
        ++me;
    }
}

TEST_F(ActivitySampling, ACollectionTakesAnotherReadersFreshTableAndTellsRatesFromItsTime)
{
    // The health record's reading of the table serves a collection while it is at most 1 s old and
    // later than the collection's last: the list is read once, and the editor's rate is over the two
    // readings' times. The baseline's reading is never taken twice, one 1.2 s old is not taken, and an
    // id another program took is never read as the process that had it.
    const auto bundle = machine.bundle();
    const auto share = std::make_shared<ProcessTableShare>();
    ActivityReader reader(bundle, machine.clock, std::nullopt, ActivityReader::SandboxRows::ownTree, nullptr,
                          share);
    const auto recordReads = [&] {
        ProcessTableShare::read(share.get(), bundle->processes, machine.clock.monotonicNow(), 1s,
                                std::nullopt);
    };
    const auto editor = [this](quint64 ticks, quint64 started, quint64 footprint) {
        machine.add({ .pid = 100,
                      .command = "editor",
                      .path = "/home/u/bin/editor",
                      .startTicks = started,
                      .cpuTicks = ticks,
                      .footprint = footprint });
    };
    recordReads();
    ASSERT_TRUE(sampleWith(reader)); // its baseline now and its collection a second later
    EXPECT_EQ(machine.processes.listReads(), 2)
        << "the baseline took the record's reading, not the collection";

    const struct {
        const char *what;
        std::chrono::milliseconds untilRecord, untilCollection;
        quint64 ticks, started, footprint;
        int lists; // list reads by the collection's end
        double cpuPercent; // the editor's
    } turns[] = {
        { "taken 0.5 s after", 2s, 500ms, 200, 100, 5000, 3, 100.0 / 2.0 },
        { "not taken 1.2 s after", 2s, 1200ms, 300, 100, 5000, 5, 100.0 / 3.7 },
        { "another program at the editor's id", 2s, 300ms, 305, 4000, 9000, 6, 0.0 },
    };
    for (const auto &t : turns) {
        machine.clock.advance(t.untilRecord);
        editor(t.ticks, t.started, t.footprint);
        recordReads();
        machine.clock.advance(t.untilCollection);
        const auto sample = sampleWith(reader);
        ASSERT_TRUE(sample) << t.what;
        EXPECT_EQ(machine.processes.listReads(), t.lists) << t.what;
        const ProcessRow *row = rowOf(*sample, 100);
        ASSERT_NE(row, nullptr) << t.what;
        EXPECT_NEAR(row->cpuPercent, t.cpuPercent, 1e-9) << t.what;
        EXPECT_EQ(row->memory, t.footprint) << t.what;
        EXPECT_NEAR(row->cpuSeconds.value_or(-1), double(t.ticks) / 100, 1e-9) << t.what;
    }
}

// The thumbnail helpers the application started, and what they start, go under the application as its
// own process does; a program of that name it did not start, and an app it opened, stay themselves.
TEST_F(ActivitySampling, TheApplicationsHelpersCountAsTheApplication)
{
    const QString helper = QStringLiteral("/opt/orvane/libexec/orvane-quon/orvane-thumbnailer");
    machine.add({ .pid = 4242, .command = "orvane-quon", .path = "/opt/orvane/bin/orvane-quon" });
    machine.add({ .pid = 4300, .parent = 4242, .command = "orvane-thumbnai", .path = helper });
    machine.add(
        { .pid = 4301, .parent = 4300, .command = "ffmpegthumbnail", .path = "/usr/bin/ffmpegthumbnailer" });
    machine.add({ .pid = 4302, .parent = 4242, .command = "gedit", .path = "/usr/bin/gedit" });
    machine.add({ .pid = 5000, .command = "orvane-thumbnai", .path = helper });
    ActivityReader reader(machine.bundle(4242), machine.clock);
    const auto sample = sampleWith(reader);
    ASSERT_TRUE(sample);
    const struct {
        qint32 pid;
        std::optional<QString> app;
    } cases[] = {
        { 4242, std::nullopt },
        { 4300, QStringLiteral("Orvane Quon") },
        { 4301, QStringLiteral("Orvane Quon") },
        { 4302, std::nullopt },
        { 5000, std::nullopt },
    };
    for (const auto &each : cases) {
        const ProcessRow *row = rowOf(*sample, each.pid);
        ASSERT_TRUE(row) << each.pid;
        EXPECT_EQ(row->app, each.app) << each.pid;
    }
    EXPECT_EQ(rowOf(*sample, 4242)->name, QStringLiteral("Orvane Quon"));
    EXPECT_EQ(rowOf(*sample, 4300)->name, QStringLiteral("orvane-thumbnailer")) << "still named as itself";
}
