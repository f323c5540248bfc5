// What Balance the Load asks of the running processes: the machine's load over a short window,
// whether one process runs in the background band, moving the user's process into it and back, and
// asking an app to quit. A process is named by its id and its start time, so a later process given
// the same id is never taken for it. Why a move failed: ProcessControlFailure (BalanceResults.h).
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Health/BalanceResults.h"
#include "OrvaneSpec/Health/LoadReading.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    // The load over `seconds` (no wait at 0); none when the process list cannot be read.
    virtual QCoro::Task<std::optional<LoadReading>> readLoad(double seconds) = 0;
    // Whether the process runs in the background band; none when it is gone.
    virtual QCoro::Task<std::optional<bool>> isInBackground(qint32 pid, quint64 started) = 0;
    // Moves the process into the band (`into`) or back out of it.
    virtual QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64 started,
                                                                             bool into)
        = 0;
    // True when the app is not running any more when this ends.
    virtual QCoro::Task<bool> quitApp(LoadApp app) = 0;
};

} // namespace orvane
