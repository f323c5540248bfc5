// Quitting one process, the same way on both roads that quit: the activity list's Quit and Force Quit,
// and Balance the Load's quitting of an unused app. The process is asked (or made) to end, then looked
// at every 0.1 s for up to three seconds.
#pragma once

#include "OrvaneSpec/Concurrency/Clock.h"
#include "Platform/Machine.h"
#include "Platform/SystemError.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace orvane::vitals {

enum class QuitManner {
    ask, // only the polite request: its windows are asked to close, so it can ask to save first
    askElseSignal, // its windows are asked to close when it has any, else it gets SIGTERM
    force, // SIGKILL
};

struct QuitAttempt {
    enum class Result {
        ended,
        stillRunning, // asked, but it had not ended when the looks ran out
        couldNotAsk, // `ask` only: no window manager, or no window of the process to ask
        refused, // the signal could not be sent
    };
    Result result = Result::ended;
    std::optional<platform::SystemError> error; // why the signal was refused

    bool operator==(const QuitAttempt &) const = default;
};

// Whether the process is gone: no such process, a zombie, or the id now names a process that started
// at another time. A `startTicks` of 0 matches any start.
bool hasEnded(const platform::ProcessTableReader &table, qint32 pid, quint64 startTicks);

// Quits the process `pid` that started at `startTicks` (clock ticks after boot) in the given manner and
// waits for it to end on `clock`. A process that has already ended counts as ended. `windowsOf`: the
// processes whose windows are asked to close, when they are others than `pid` alone (an app's real
// program that its own launcher started).
QCoro::Task<QuitAttempt> quitProcess(const platform::Machine &machine, Clock &clock, qint32 pid,
                                     quint64 startTicks, QuitManner manner, QList<qint32> windowsOf = {});

} // namespace orvane::vitals
