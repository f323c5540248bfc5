/*
 * Ends one process by window requests or by a signal, then polls until it is gone. Every check
 * compares the start ticks as well as the pid, so a new process under a reused pid counts as the
 * old one having ended. A signal is sent only when no window request went through.
 */
#include "OrvaneVitals/Activity/ProcessQuit.h"

#include <cerrno>
#include <csignal>

namespace orvane::vitals {

namespace {

constexpr int endLooks = 30;
constexpr auto endWait = std::chrono::milliseconds(100);

} // namespace

bool hasEnded(const platform::ProcessTableReader &table, qint32 pid, quint64 startTicks)
{
    const auto stat = table.stat(pid);
    return !stat || stat->state == 'Z' || (startTicks != 0 && stat->startTicks != startTicks);
}

// The task refers to the machine and the clock across its waits, so both must outlive it;
// windowsOf is held by value.
QCoro::Task<QuitAttempt> quitProcess(const platform::Machine &machine, Clock &clock, qint32 pid,
                                     quint64 startTicks, QuitManner manner, QList<qint32> windowsOf)
{
    const platform::ProcessTableReader &table = *machine.processes;
    if (hasEnded(table, pid, startTicks))
        co_return QuitAttempt {};
    platform::WindowManagerLink *windows = machine.windows.get();
    if (windowsOf.isEmpty())
        windowsOf = { pid };
    bool asked = false;
    for (const qint32 asking : std::as_const(windowsOf)) {
        // The call stands left of the || so that every listed process is asked, even after one has
        // accepted.
        if (manner == QuitManner::ask)
            asked = (windows && windows->askToClose(asking)) || asked;
        else if (manner == QuitManner::askElseSignal && windows && windows->hasWindows(asking))
            asked = windows->askToClose(asking) || asked;
    }
    if (!asked) {
        if (manner == QuitManner::ask)
            co_return QuitAttempt { QuitAttempt::Result::couldNotAsk, std::nullopt };
        // Through a descriptor of this very process, so a reused pid is never hit.
        const auto sent
            = machine.signaller->send(pid, startTicks, manner == QuitManner::force ? SIGKILL : SIGTERM);
        // ESRCH means the process vanished before the signal, so the looks below settle the
        // result.
        if (!sent && sent.error().code != ESRCH)
            co_return QuitAttempt { QuitAttempt::Result::refused, sent.error() };
    }
    for (int look = 0; look < endLooks; ++look) {
        if (hasEnded(table, pid, startTicks))
            co_return QuitAttempt {};
        co_await clock.sleep(endWait); // a cancelled wait counts as done
    }
    // One last look, for an end during the thirtieth wait.
    if (hasEnded(table, pid, startTicks))
        co_return QuitAttempt {};
    co_return QuitAttempt { QuitAttempt::Result::stillRunning, std::nullopt };
}

} // namespace orvane::vitals
