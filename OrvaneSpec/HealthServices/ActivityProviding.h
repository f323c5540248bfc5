// What the activity views ask of the reader of running processes: a sample of every process with the
// machine's totals and the AI agents, the slower facts about one process, and whether and how a process
// or an agent session may be quit.
#pragma once

#include "OrvaneSpec/Health/ActivitySample.h"
#include "OrvaneSpec/Health/ProcessRow.h"
#include "OrvaneSpec/Health/RunningAgents.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane {

class ActivityProviding {
public:
    virtual ~ActivityProviding() = default;

    // One sample; none when the process list cannot be read. `needs.network` fills the rows' network
    // figures; the agents are read in every sample.
    virtual QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds needs) = 0;
    virtual QCoro::Task<ProcessDetails> details(ProcessRow row) = 0;
    // The sentence that refuses quitting the process, or none when it may be quit.
    virtual std::optional<QString> refusalToQuit(const ProcessRow &row) const = 0;
    virtual QCoro::Task<QuitOutcome> quit(ProcessRow row, bool force) = 0;
    virtual std::optional<QString> refusalToQuitSession(const AgentSession &session) const = 0;
    // Quits the session's processes from the last to the first, its root last.
    virtual QCoro::Task<QuitOutcome> quitSession(AgentSession session, bool force) = 0;
};

} // namespace orvane
