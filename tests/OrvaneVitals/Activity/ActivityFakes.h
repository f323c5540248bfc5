// A made-up machine for the activity tests: the fake readers of every kind, filled through one call per
// process so that the process table and the process facts agree.
#pragma once

#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneVitals/Activity/LiveProcesses.h"
#include "tests/Support/PlatformFakes.h"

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
    std::optional<quint64> anonymous; // RssAnon + VmSwap; none as for a kernel thread
    std::optional<qint32> group; // the pid when not given
    QByteArray cgroup = "0::/user.slice/user-1000.slice/app.slice/x.scope\n";
    QStringList arguments;
    char state = 'S';
};

// The fake machine, filled one process at a time, with a hand-moved clock.
class FakeMachine : public platform::FakeMachine {
public:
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
        processes.setProcess(
            p.pid,
            { p.uid, stat, platform::ProcessIo { 0, 0 }, p.footprint, p.anonymous, p.path, p.arguments });
        auto all = processFacts.processes.get();
        all.insert(p.pid, { p.uid, p.group.value_or(p.pid), p.cgroup, { p.pid } });
        processFacts.processes.set(all);
    }

    void remove(qint32 pid)
    {
        processes.removeProcess(pid);
        auto all = processFacts.processes.get();
        all.remove(pid);
        processFacts.processes.set(all);
    }

    // The bundle the services take, with `me` as the application's own process.
    std::shared_ptr<const platform::Machine> bundle(qint32 me = 4242)
    {
        return std::make_shared<const platform::Machine>(machine(me));
    }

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
