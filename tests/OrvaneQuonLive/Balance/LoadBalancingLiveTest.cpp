// Balance the Load on this machine: a busy child process of the test is moved to the background band
// through the real process control and put back.
#include "OrvaneQuonLive/Balance/LoadBalancing.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "OrvaneSpec/Health/ProcessAbout.h"
#include "OrvaneVitals/Activity/LiveProcesses.h"
#include "Platform/Machine.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>
#include <sched.h>

using namespace orvane;
using namespace std::chrono_literals;

TEST(LoadBalancingLive, SlowsABusyChildAndPutsItBack)
{
    // A child starts in its parent's cgroup, so when this test runs among the session's services
    // the shell below would count as one of them too.
    QFile cgroup(QStringLiteral("/proc/self/cgroup"));
    if (cgroup.open(QIODevice::ReadOnly)
        && ProcessAbout::isSessionService(QString::fromUtf8(cgroup.readAll())))
        GTEST_SKIP() << "the test runs among the session's own services, which are never moved";

    QProcess busy;
    // The loop has no end, so the shell stays busy until the kill at the bottom; if an ASSERT
    // returns early, the QProcess destructor ends it instead.
    busy.start(QStringLiteral("/bin/sh"), { QStringLiteral("-c"), QStringLiteral("while :; do :; done") });
    ASSERT_TRUE(busy.waitForStarted());
    const qint32 pid = qint32(busy.processId());
    // The starting policy is pinned first, so that SCHED_BATCH further down is known to come from
    // the move.
    ASSERT_EQ(sched_getscheduler(pid), SCHED_OTHER);

    vitals::LiveProcesses processes(std::make_shared<const platform::Machine>(platform::Machine::live()),
                                    Clock::system());
    const std::optional<LoadReading> reading = QCoro::waitFor(processes.readLoad(1));
    ASSERT_TRUE(reading.has_value());
    // The entry has to come from the real reading because it carries the start time, which goes
    // with the pid when the process is asked about later.
    const auto child = std::find_if(reading->processes.cbegin(), reading->processes.cend(),
                                    [&](const LoadProcess &p) { return p.pid == pid; });
    ASSERT_NE(child, reading->processes.cend());

    ManualClock clock;
    const live::LoadBalancing balancing(processes, clock);
    const QList<BalanceCandidate> chosen = { { BalanceCandidate::Slow { *child }, {}, true } };
    std::optional<BalanceOutcome> outcome;
    auto act = [&]() -> QCoro::Task<> { outcome = co_await balancing.act(chosen, *reading); };
    auto task = act();
    const QDeadlineTimer deadline(30'000);
    // The settling wait runs on the manual clock, and the test cannot see when act reaches it. So
    // time moves on by a second in each round while events are processed, for at most 30 real
    // seconds.
    while (!outcome && !deadline.hasExpired()) {
        clock.advance(1s);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::usleep(1000);
    }
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->sentence.startsWith(QStringLiteral("Moved ") + child->name))
        << outcome->sentence.toStdString();
    ASSERT_EQ(outcome->slowed.size(), 1);
    // The kernel is asked directly, so this check does not rest on what the process control says
    // about its own work.
    EXPECT_EQ(sched_getscheduler(pid), SCHED_BATCH);
    EXPECT_EQ(QCoro::waitFor(processes.isInBackground(pid, child->started)), std::optional<bool>(true));

    EXPECT_EQ(QCoro::waitFor(balancing.putBack(outcome->slowed)),
              QStringLiteral("Put ") + child->name + QStringLiteral(" back on every core."));
    EXPECT_EQ(sched_getscheduler(pid), SCHED_OTHER);

    busy.kill();
    busy.waitForFinished();
    // Once it has ended there is nothing left to put back.
    EXPECT_EQ(QCoro::waitFor(balancing.putBack(outcome->slowed)),
              QStringLiteral("Nothing to put back: those processes have ended."));
}
