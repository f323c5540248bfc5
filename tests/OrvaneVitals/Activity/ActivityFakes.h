// A made-up machine for the activity tests: fake readers of every kind, filled through one call per
// process so that the process table and the process facts agree.
#pragma once

#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneVitals/Activity/LiveProcesses.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace orvane::testing {

struct FakeProcess {
    qint32 pid = 0;
    qint32 parent = 1;
    quint32 uid = 1000;
    QByteArray command;
    std::optional<QString> path;
    quint64 startTicks = 100;
    quint64 cpuTicks = 0; // user ticks, 100 a second
    std::optional<quint64> footprint;
    std::optional<qint32> group; // the pid when not given
    QByteArray cgroup = "0::/user.slice/user-1000.slice/app.slice/x.scope\n";
    QStringList arguments;
    char state = 'S';
};

class FakeMachine {
public:
    FakeMachine()
    {
        table.setOwnUid(1000);
        memory.value.set(platform::MemoryFigures {});
    }

    void add(const FakeProcess &p)
    {
        platform::ProcessStat stat;
        stat.command = p.command;
        stat.state = p.state;
        stat.parent = p.parent;
        stat.userTicks = p.cpuTicks;
        stat.startTicks = p.startTicks;
        stat.threads = 1;
        stat.residentPages = 10;
        table.setProcess(
            p.pid,
            { p.uid, stat, platform::ProcessIo { 0, 0 }, p.footprint, std::nullopt, p.path, p.arguments });
        auto all = facts.processes.get();
        all.insert(p.pid, { p.uid, p.group.value_or(p.pid), p.cgroup, { p.pid } });
        facts.processes.set(all);
    }

    void remove(qint32 pid)
    {
        table.removeProcess(pid);
        auto all = facts.processes.get();
        all.remove(pid);
        facts.processes.set(all);
    }

    ActivityMachine activity(qint32 me = 4242)
    {
        ActivityMachine m;
        m.table = &table;
        m.facts = &facts;
        m.apps = &apps;
        m.ticks = &ticks;
        m.memory = &memory;
        m.disks = &disks;
        m.network = &network;
        m.inhibitors = &inhibitors;
        m.signaller = &signaller;
        m.windows = &windows;
        m.clock = &clock;
        m.me = me;
        m.user = 1000;
        m.activeProcessors = 4;
        m.endpointsRoot = platform::SystemRoot(QStringLiteral("/nonexistent-activity-root"));
        m.userName
            = [](quint32 uid) { return uid == 0 ? QStringLiteral("root") : QStringLiteral("u%1").arg(uid); };
        return m;
    }

    LiveMachine live(qint32 me = 4242)
    {
        LiveMachine m;
        m.base = activity(me);
        m.topology = &topology;
        m.scheduler = &scheduler;
        m.thermal = &thermal;
        m.volumes = &volumes;
        m.power = &power;
        return m;
    }

    platform::FakeProcessTable table;
    platform::FakeProcessFacts facts;
    platform::FakeDesktopApps apps;
    platform::FakeProcessorTicks ticks;
    platform::FakeMemory memory;
    platform::FakeDiskStats disks;
    platform::FakeNetworkCounters network;
    platform::FakeInhibitors inhibitors;
    platform::FakeSignaller signaller;
    platform::FakeWindowManager windows;
    platform::FakeCoreTopology topology;
    platform::FakeThreadScheduler scheduler;
    platform::FakeThermal thermal;
    platform::FakeVolumeSpace volumes;
    platform::FakePowerSupply power;
    ManualClock clock;
};

// Runs the event loop until `done` holds (a coroutine resumed through it), at most ten seconds.
template <typename F> bool spinUntil(F done)
{
    const QDeadlineTimer deadline(10'000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return done();
}

} // namespace orvane::testing
