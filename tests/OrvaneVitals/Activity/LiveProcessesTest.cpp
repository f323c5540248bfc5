// Balance the Load's process control over a made-up machine: the load reading with its processes and
// apps, the front-app watch, background moves and their exact put-back, and asking apps to quit.
#include "ActivityFakes.h"

#include <QCoro/QCoroTask>

#include <cerrno>
#include <gtest/gtest.h>
#include <sched.h>

using namespace orvane;
using namespace orvane::vitals;
using namespace std::chrono_literals;
using orvane::testing::FakeMachine;
using orvane::testing::FakeProcess;
using orvane::testing::spinUntil;

namespace {

// The desktop entry and the faked processes use the very same path, and that match is what ties a
// process to its app. Change one side alone and the app disappears from the readings.
const QString firefox = QStringLiteral("/usr/lib/firefox-esr/firefox-esr");
const QString firefoxEntry = QStringLiteral("/usr/share/applications/firefox-esr.desktop");
const QString editor = QStringLiteral("/usr/bin/gnome-text-editor");

constexpr quint64 mib = 1024 * 1024;

// Each test starts from this machine and builds its own LiveProcesses or ProcessList on it.
// Process fields left out take the fake's defaults, and later checks lean on them: a start at tick
// 100, pid 1 as the parent and the user's own uid.
class LoadReadings : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The browser's entry names a folder of its own in the last field; the editor's leaves it
        // empty, so only its exact program path identifies it.
        machine.apps.value.set(platform::DesktopAppIndex({
            { "firefox-esr", "Firefox ESR", firefoxEntry, firefox, "/usr/lib/firefox-esr" },
            { "org.gnome.TextEditor", "Text Editor", "/usr/share/applications/t.desktop", editor, {} },
        }));
        machine.processFacts.boot.set(1'704'067'000); // 200 s before the clock's start
        machine.add(
            { .pid = 1, .parent = 0, .uid = 0, .command = "systemd", .path = "/usr/lib/systemd/systemd" });
        machine.add({ .pid = 100, .command = "firefox-esr", .path = firefox, .footprint = 300 * mib });
        machine.add(
            { .pid = 101, .parent = 100, .command = "firefox-esr", .path = firefox, .footprint = 50 * mib });
        // This helper runs another program than the one the desktop entry starts, so it is counted
        // to the app through its parent, 100. It also holds the idle lock set below, which has to
        // show up on the app.
        machine.add({ .pid = 102,
                      .parent = 100,
                      .command = "plugin-contain",
                      .path = "/usr/lib/firefox-esr/plugin-container",
                      .footprint = 99 * mib });
        // With 1 MiB this process is far below the memory limit of the list; only the processor
        // time a test gives it later can bring it in.
        machine.add({ .pid = 103, .command = "busy", .path = "/home/u/bin/busy", .footprint = mib });
        machine.add({ .pid = 110, .command = "gnome-text-edit", .path = editor, .footprint = mib });
        // Its 500 MiB are well over the limit, yet the reading is expected to leave it out,
        // because it has no program path.
        machine.add({ .pid = 120, .command = "nopath", .footprint = 500 * mib });
        machine.inhibitors.value.set(
            QList<platform::Inhibitor> { { "idle", "fx", "video", "block", 1000, 102 } });
        // Processors 0 and 1 are the performance cores, 2 and 3 the efficiency cores. The per-kind
        // loads and the processors a background move allows, 2 and 3, both follow from this order.
        machine.topology.value.set(
            { 4,
              QList<platform::CoreClass> { platform::CoreClass::performance, platform::CoreClass::performance,
                                           platform::CoreClass::efficiency,
                                           platform::CoreClass::efficiency } });
        machine.thermal.value.set(platform::ThermalLevel::serious);
        machine.volumes.value.set(platform::VolumeCapacity { 1000, 400 });
    }

    // The object under test reads these fakes anew at each call, so a change made here after it
    // was built, such as removing a process, shows in its next answer.
    FakeMachine machine;
};

} // namespace

// One timed read, followed through both of its samples: the counters are set, the read is started
// and left sleeping on the fake clock, the counters are changed, and the clock is moved on by the
// 2 s asked for.
TEST_F(LoadReadings, ProcessesAppsAndTheMachine)
{
    // Built before the first activation, because the time an app has gone unused is counted from
    // the front changes this object has watched.
    LiveProcesses control(machine.bundle(), machine.clock);
    // The editor is in front for 5 minutes and then gives way to the browser, which stays there
    // for 10 minutes and the 2 s of the read. The editor is therefore unused for 10 min 2 s, the
    // browser for 0.
    machine.windows.activate(110);
    machine.clock.advance(std::chrono::minutes(5));
    machine.windows.activate(100);
    machine.clock.advance(std::chrono::minutes(10));
    // The first sample of the processor counters: four cores, all at zero, so the values set later
    // are also the differences.
    machine.ticks.value.set(QList<platform::CoreTimes> { {}, {}, {}, {} });

    // The outer optional tells whether the read has finished, the inner one whether it gave a
    // reading.
    std::optional<std::optional<LoadReading>> result;
    // A named coroutine lambda: its captures must outlive the coroutine.
    const auto read = [&]() -> QCoro::Task<> { result = co_await control.readLoad(2.0); };
    auto task = read();
    // Once the read sleeps on the clock, its first sample is taken. Counters changed before that
    // would be in both samples and show no difference, and a clock moved before that would leave
    // the read waiting for time already gone.
    ASSERT_TRUE(spinUntil([&] { return machine.clock.sleeperCount() == 1; }));
    // Adding pid 103 again replaces its entry. The start tick stays at the default, so it is still
    // the same process, now with 300 ticks of processor time; at 100 ticks a second that is 3 s.
    machine.add(
        { .pid = 103, .command = "busy", .path = "/home/u/bin/busy", .cpuTicks = 300, .footprint = mib });
    platform::CoreTimes busy;
    busy.user = 100;
    busy.idle = 100;
    platform::CoreTimes idle;
    idle.idle = 200;
    // The busy cores spent 100 of 200 ticks working, which is 0.5, and the idle one 0. All four
    // give (0.5 + 0 + 0.5 + 0.5) / 4 = 0.375, the performance pair (0.5 + 0) / 2 = 0.25 and the
    // efficiency pair 0.5.
    machine.ticks.value.set(QList<platform::CoreTimes> { busy, idle, busy, busy });
    machine.clock.advance(2s);
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(*result);
    const LoadReading &reading = **result;

    // Listed: 1 % of a core or at least 100 MiB, busiest first; 102 (99 MiB, idle) is not.
    QList<qint32> listed;
    for (const LoadProcess &p : reading.processes)
        listed.append(p.pid);
    // 103 comes first with its processor time despite its 1 MiB; 100 follows for its 300 MiB
    // alone. 101 is idle at 50 MiB and stays out.
    EXPECT_EQ(listed, (QList<qint32> { 103, 100 }));
    const LoadProcess &busiest = reading.processes.first();
    EXPECT_DOUBLE_EQ(busiest.cpuPercent, 150.0); // 3 s of processor in 2 s
    EXPECT_EQ(busiest.command, QStringLiteral("busy"));
    EXPECT_EQ(busiest.started, 100u);
    // True because its parent is pid 1, the service manager.
    EXPECT_EQ(busiest.isLaunchdJob, true);
    EXPECT_DOUBLE_EQ(*busiest.cpuSeconds, 3.0);
    EXPECT_DOUBLE_EQ(*busiest.age, 200.0 + 902.0 - 1.0); // 200 s + 15 min + 2 s since boot, started at 1 s
    EXPECT_FALSE(busiest.isBackground);
    // The app is given as the path of its desktop entry, while the name comes from the entry's
    // title and not from the process's command.
    EXPECT_EQ(reading.processes[1].app, firefoxEntry);
    EXPECT_EQ(reading.processes[1].name, QStringLiteral("Firefox ESR"));

    ASSERT_EQ(reading.apps.size(), 2); // firefox's second process is its helper, not an app
    const LoadApp &fx = reading.apps[0];
    EXPECT_EQ(fx.pid, 100);
    EXPECT_EQ(fx.bundle, firefoxEntry);
    EXPECT_EQ(fx.bundleIdentifier, QStringLiteral("firefox-esr"));
    EXPECT_TRUE(fx.isFront);
    EXPECT_EQ(fx.unusedMinutes, 0.0);
    // The sum is 449 MiB. It takes in 101 and 102, which are too small for the process list, so an
    // app's memory can't be worked out from the listed processes.
    EXPECT_EQ(fx.memoryBytes, (300 + 50 + 99) * mib);
    EXPECT_TRUE(fx.keepsAwake); // through its helper's lock
    const LoadApp &text = reading.apps[1];
    EXPECT_FALSE(text.isFront);
    EXPECT_NEAR(*text.unusedMinutes, 10.0 + 2.0 / 60.0, 1e-9); // left when firefox came to the front
    EXPECT_FALSE(text.keepsAwake);

    EXPECT_DOUBLE_EQ(reading.processor, 0.375);
    EXPECT_DOUBLE_EQ(*reading.performance, 0.25);
    EXPECT_DOUBLE_EQ(*reading.efficiency, 0.5);
    EXPECT_EQ(reading.performanceCores, 2);
    EXPECT_EQ(reading.efficiencyCores, 2);
    EXPECT_EQ(reading.thermal, VitalsSnapshot::Thermal::serious);
    EXPECT_EQ(reading.disk, (VitalsSnapshot::Disk { 1000, 400 }));
    EXPECT_EQ(reading.orvane, 4242);
    EXPECT_EQ(reading.seconds, 2.0);
}

// A wait of 0 takes no sleep, so the read finishes without anyone moving the clock. With no time
// between samples there is no difference to divide, and the loads are 0 instead of an undefined
// ratio.
TEST_F(LoadReadings, NoWaitNoDisplayNoMemory)
{
    machine.windows.setAvailable(false);
    machine.memory.value.set(std::nullopt);
    // The memory reading is absent but the installed amount is known: the total falls back to it,
    // while swap stays unset and is not reported as 0.
    machine.memory.physical.set(8 * 1024 * mib);
    LiveProcesses control(machine.bundle(), machine.clock);
    const auto reading = QCoro::waitFor(control.readLoad(0));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->processor, 0.0);
    EXPECT_EQ(reading->performance, 0.0); // both kinds of core
    EXPECT_EQ(reading->efficiency, 0.0);
    EXPECT_EQ(reading->memoryTotal, 8 * 1024 * mib);
    EXPECT_EQ(reading->swapUsed, std::nullopt);
    // Without a display no front app is known. The unused time must then be empty, since 0 would
    // say that the app is in use right now.
    for (const LoadApp &app : reading->apps) {
        EXPECT_FALSE(app.isFront);
        EXPECT_EQ(app.unusedMinutes, std::nullopt) << app.name.toStdString(); // nothing watched
    }
    // When the processes can't be listed there is no reading at all, so a caller can't take the
    // failure for a machine with nothing running.
    machine.processes.setListable(false);
    EXPECT_EQ(QCoro::waitFor(control.readLoad(0)), std::nullopt);
}

// While this application (pid 4242) is in front itself, the app that was there before it still
// counts as the front one.
TEST_F(LoadReadings, FrontWhileThisApplicationIsInFront)
{
    machine.add({ .pid = 4242, .command = "orvane", .path = "/home/u/bin/orvane" });
    LiveProcesses control(machine.bundle(), machine.clock);
    machine.windows.activate(110);
    machine.windows.activate(4242);
    EXPECT_EQ(control.frontPid(), 110);
    EXPECT_EQ(control.watch().lastOther, 110);
    // The remembered pid is checked against the running processes when asked for, so an app that
    // has ended is not reported as the front one.
    machine.remove(110);
    EXPECT_EQ(control.frontPid(), std::nullopt);
}

namespace {

// Builds the value the fake scheduler holds for a thread, with the second member at 0, so that a
// whole schedule can be compared at once.
platform::ThreadSchedule schedule(int policy, int io, QList<int> cpus)
{
    return { policy, 0, io, std::move(cpus) };
}

} // namespace

// Takes a process with two threads into the background and back, then makes one thread refuse, and
// at the end asks for processes that must not be moved. The start tick goes with the pid in each
// call, because a pid alone can come to mean a later process.
TEST_F(LoadReadings, BackgroundMovesAndTheirRefusals)
{
    // A system tool the user's own program started may be moved.
    machine.add({ .pid = 200, .parent = 103, .command = "rg", .path = "/usr/bin/rg", .startTicks = 700 });
    // The table is read out, changed and set again as a whole. Two threads are needed because
    // scheduling is kept per thread, and a move has to reach both.
    auto facts = machine.processFacts.processes.get();
    facts[200].threads = { 200, 201 };
    machine.processFacts.processes.set(facts);
    // The two schedules differ from each other and from the defaults: one has its own disk
    // priority, the other is held to processor 1. Only so can an exact put-back be told from a
    // reset to the defaults.
    const auto before
        = schedule(SCHED_OTHER, platform::ioPriorityValue(platform::ioClassBestEffort, 4), { 0, 1, 2, 3 });
    const auto other = schedule(SCHED_OTHER, 0, { 1 });
    machine.scheduler.setThread(200, before);
    machine.scheduler.setThread(201, other);

    LiveProcesses control(machine.bundle(), machine.clock);
    EXPECT_EQ(control.backgroundNow(200, 700), false);
    ASSERT_TRUE(control.moveNow(200, 700, true));
    // In the background a thread has the batch policy, the idle disk class and just the efficiency
    // cores, 2 and 3.
    EXPECT_EQ(machine.scheduler.thread(200),
              schedule(SCHED_BATCH, platform::ioPriorityValue(platform::ioClassIdle, 0), { 2, 3 }));
    EXPECT_EQ(machine.scheduler.thread(201)->cpus, (QList<int> { 2, 3 }));
    EXPECT_EQ(control.backgroundNow(200, 700), true);
    EXPECT_EQ(control.backgroundNow(200, 701), std::nullopt); // another process
    // A second move in keeps what the threads had before the first.
    ASSERT_TRUE(control.moveNow(200, 700, true));
    ASSERT_TRUE(control.moveNow(200, 700, false));
    EXPECT_EQ(machine.scheduler.thread(200), before);
    EXPECT_EQ(machine.scheduler.thread(201), other);

    // After a restart nothing is remembered: putting back gives the defaults.
    ASSERT_TRUE(control.moveNow(200, 700, true));
    // What the threads had before is kept inside the LiveProcesses object, so a second one starts
    // without it. The disk priority and the hold to processor 1 are then lost, and the threads get
    // the normal policy and all four processors.
    LiveProcesses restarted(machine.bundle(), machine.clock);
    ASSERT_TRUE(restarted.moveNow(200, 700, false));
    EXPECT_EQ(machine.scheduler.thread(200), schedule(SCHED_OTHER, 0, { 0, 1, 2, 3 }));

    // A thread that refuses leaves every thread as it was.
    machine.scheduler.setThread(200, before);
    machine.scheduler.setThread(201, other);
    // Thread 200 accepts the change and 201 refuses it, so the move has to undo what it did to
    // 200. EPERM is reported as not allowed; another error, such as EIO, as a failure carrying the
    // system's text.
    machine.scheduler.failApply(201, EPERM);
    EXPECT_EQ(control.moveNow(200, 700, true), unexpected(ProcessControlFailure::notAllowed()));
    EXPECT_EQ(machine.scheduler.thread(200), before);
    machine.scheduler.failApply(201, EIO);
    const auto failed = control.moveNow(200, 700, true);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), ProcessControlFailure::failed(platform::SystemError { EIO }.text()));

    machine.add({ .pid = 210, .parent = 1, .command = "indexer", .path = "/usr/libexec/indexer" });
    machine.add(
        { .pid = 211,
          .command = "pipewire",
          .path = "/usr/bin/pipewire",
          .cgroup = "0::/user.slice/user-1000.slice/user@1000.service/session.slice/pipewire.service\n" });
    // The program lies in a home folder, so nothing but the uid can be the ground for refusing
    // this one.
    machine.add({ .pid = 212, .uid = 0, .command = "rootd", .path = "/home/u/rootd" });
    machine.add({ .pid = 213, .command = "nopath" });
    machine.add({ .pid = 4242, .command = "orvane", .path = "/home/u/orvane" });
    const auto notAllowed = unexpected(ProcessControlFailure::notAllowed());
    const auto gone = unexpected(ProcessControlFailure::gone());
    // Two kinds of refusal are told apart: a process that is there but must be left alone, and one
    // that can't be identified any more. The second covers a missing pid, a start tick that
    // doesn't match and a program path that can't be read.
    const struct {
        const char *what;
        qint32 pid;
        quint64 started;
        Expected<Done, ProcessControlFailure> answer;
    } cases[] = {
        { "the first process", 1, 100, notAllowed },
        { "this application", 4242, 100, notAllowed },
        { "another user's", 212, 100, notAllowed },
        { "a system job the service manager runs", 210, 100, notAllowed },
        { "a session service", 211, 100, notAllowed },
        { "no such process", 999, 100, gone },
        { "a later process under the pid", 200, 701, gone },
        { "no readable program", 213, 100, gone },
    };
    for (const auto &c : cases)
        EXPECT_EQ(control.moveNow(c.pid, c.started, true), c.answer) << c.what;
}

// True means that the app is no longer running under that pid, whether or not it had to be asked;
// false means that it is still there.
TEST_F(LoadReadings, QuittingAnApp)
{
    LiveProcesses control(machine.bundle(), machine.clock);
    // Fills in just the pid, the entry and the start tick. The default of 100 is the start tick
    // the fixture's processes have, so a call without it names the process that is really there.
    const auto app = [](qint32 pid, QString bundle, quint64 started = 100) {
        LoadApp a;
        a.pid = pid;
        a.bundle = std::move(bundle);
        a.started = started;
        return a;
    };
    EXPECT_TRUE(QCoro::waitFor(control.quitApp(app(4242, firefoxEntry))));
    EXPECT_TRUE(QCoro::waitFor(control.quitApp(app(999, firefoxEntry))));
    EXPECT_TRUE(QCoro::waitFor(control.quitApp(app(100, firefoxEntry, 555)))); // a later process
    // Pid 100 is alive but belongs to another entry, so the app named here counts as gone and the
    // browser is not asked in its place.
    EXPECT_TRUE(QCoro::waitFor(control.quitApp(app(100, "/usr/share/applications/other.desktop"))));
    // No window to ask: it cannot be asked, and nothing forces it.
    EXPECT_FALSE(QCoro::waitFor(control.quitApp(app(100, firefoxEntry))));
    EXPECT_TRUE(machine.signaller.sent().isEmpty());
    machine.windows.setWindows({ 100 });
    // Closing the window ends the process, which is what lets the request succeed. The single
    // close request at the end also shows that the earlier calls for pid 100 sent none.
    machine.windows.onClose([this](qint32 pid) { machine.remove(pid); });
    EXPECT_TRUE(QCoro::waitFor(control.quitApp(app(100, firefoxEntry))));
    EXPECT_EQ(machine.windows.closeRequests(), (QList<qint32> { 100 }));
}

TEST_F(LoadReadings, AnAppStartedThroughAWrapperScriptIsItsRealProgram)
{
    // LibreOffice's entry starts soffice, a shell script, which becomes oosplash beside it; oosplash
    // starts soffice.bin, which has the windows, and that starts its python helper.
    const QString office = QStringLiteral("/usr/lib/libreoffice/program");
    const QString officeEntry = QStringLiteral("/usr/share/applications/libreoffice-writer.desktop");
    // The index is replaced as a whole: its apps are copied out, the new one is added and a new
    // index is built, so the fixture's two apps stay.
    QList<platform::DesktopApp> installed = machine.apps.value.get().apps();
    installed.append(
        { "libreoffice-writer", "LibreOffice Writer", officeEntry, office + "/soffice", office });
    machine.apps.value.set(platform::DesktopAppIndex(installed));
    // The footprint follows from the pid: 400, 401 and 402 get 10, 11 and 12 MiB, together 33.
    // None of the three runs the program named in the entry; they share only its folder.
    const auto part = [&](qint32 pid, qint32 parent, const char *command, const char *program) {
        machine.add({ .pid = pid,
                      .parent = parent,
                      .command = command,
                      .path = office + u'/' + QLatin1String(program),
                      .startTicks = quint64(pid),
                      .footprint = quint64(pid - 390) * mib });
    };
    part(400, 1, "oosplash", "oosplash");
    part(401, 400, "soffice.bin", "soffice.bin");
    part(402, 401, "python3", "python");
    LiveProcesses control(machine.bundle(), machine.clock);
    machine.windows.activate(401);

    const auto reading = QCoro::waitFor(control.readLoad(0));
    ASSERT_TRUE(reading);
    const auto isOffice = [&](const LoadApp &app) { return app.bundle == officeEntry; };
    // Three processes run from the app's folder, but they make one app, led by the topmost of
    // them, 400.
    EXPECT_EQ(std::count_if(reading->apps.cbegin(), reading->apps.cend(), isOffice), 1);
    const auto found = std::find_if(reading->apps.cbegin(), reading->apps.cend(), isOffice);
    ASSERT_NE(found, reading->apps.cend());
    EXPECT_EQ(found->pid, 400);
    EXPECT_EQ(found->name, QStringLiteral("LibreOffice Writer"));
    EXPECT_EQ(found->memoryBytes, (10 + 11 + 12) * mib); // with its helpers
    EXPECT_TRUE(found->isFront); // through the window of soffice.bin

    // Asked to quit, it is asked through the windows of soffice.bin; oosplash ends with it.
    machine.windows.setWindows({ 401 });
    // The request goes to 401, the owner of the window, although the app is known by 400. Both
    // have to be gone before the app counts as ended, so both are removed.
    machine.windows.onClose([this](qint32 pid) {
        machine.remove(pid);
        machine.remove(400);
    });
    EXPECT_TRUE(QCoro::waitFor(control.quitApp(*found)));
    EXPECT_EQ(machine.windows.closeRequests(), (QList<qint32> { 401 }));
}

// Asks the list directly which processes count as the system's, the same distinction by which a
// background move is refused.
TEST_F(LoadReadings, WhichProcessesAreTheSystems)
{
    machine.add({ .pid = 200, .parent = 103, .command = "rg", .path = "/usr/bin/rg" });
    machine.add({ .pid = 210, .parent = 1, .command = "indexer", .path = "/usr/libexec/indexer" });
    // Like 210 it is a system program started by pid 1, but it belongs to the group of 210 and
    // doesn't lead its own. That alone makes it work for the user's programs.
    machine.add(
        { .pid = 214, .parent = 1, .command = "worker", .path = "/usr/libexec/worker", .group = 210 });
    machine.add(
        { .pid = 211,
          .command = "pipewire",
          .path = "/usr/bin/pipewire",
          .cgroup = "0::/user.slice/user-1000.slice/user@1000.service/session.slice/pipewire.service\n" });
    machine.add({ .pid = 212, .uid = 0, .command = "rootd" });
    machine.add({ .pid = 213, .command = "nopath" });
    // Kept in a variable because the list is built on the objects it points to and reads them at
    // each question.
    const auto bundle = machine.bundle();
    const ProcessList list(*bundle->processes, *bundle->processFacts, *bundle->apps);
    // A program below /usr is not enough to be the system's: 200 has a user's program as its
    // parent, and 100 is an installed app although pid 1 started it. For another user's process
    // the uid decides even without a path.
    const struct {
        const char *what;
        qint32 pid;
        bool system;
    } cases[] = {
        { "a system tool the user's program started", 200, false },
        { "a system job the service manager runs", 210, true },
        { "a system program in another's group", 214, false },
        { "a session service", 211, true },
        { "another user's, its program unreadable", 212, true },
        { "the user's own program", 103, false },
        { "an installed app's program the service manager started", 100, false },
        { "no readable program", 213, false },
        { "no such process", 999, false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.isSystemProcess(c.pid, bundle->ownUid), c.system) << c.what;
}

// An app is looked for at the process itself and then from parent to parent, over at most eleven
// ancestors.
TEST_F(LoadReadings, TheAppAProcessWorksFor)
{
    // A chain of shells under the user's own program: 300 → 301 → … → 320.
    for (qint32 pid = 300; pid <= 320; ++pid)
        machine.add(
            { .pid = pid, .parent = pid == 300 ? 110 : pid - 1, .command = "sh", .path = "/usr/bin/sh" });
    // A process that is its own parent must not keep the walk going round, and a parent that isn't
    // in the table ends it.
    machine.add({ .pid = 330, .parent = 330, .command = "loop", .path = "/home/u/bin/loop" });
    machine.add({ .pid = 331, .parent = 999, .command = "orphan", .path = "/home/u/bin/orphan" });
    const auto bundle = machine.bundle();
    const ProcessList list(*bundle->processes, *bundle->processFacts, *bundle->apps);
    const struct {
        const char *what;
        qint32 pid;
        const char *app;
    } cases[] = {
        { "the app's own process", 100, "firefox-esr" },
        { "its helper, through the parent", 102, "firefox-esr" },
        { "the eleventh ancestor runs the app", 310, "org.gnome.TextEditor" },
        { "the twelfth is past the walk", 311, "" },
        { "a program the service manager started", 103, "" },
        { "its own parent", 330, "" },
        { "a parent that is gone", 331, "" },
        { "no such process", 999, "" },
    };
    for (const auto &c : cases) {
        const auto app = list.owningAppOf(c.pid);
        EXPECT_EQ(app ? app->id : QString(), QString::fromLatin1(c.app)) << c.what;
    }
}
