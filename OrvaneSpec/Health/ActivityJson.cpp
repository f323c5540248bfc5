/*
 * Lists which members of the activity and agent records go into JSON, and under which key. A
 * fields() function returns a tuple that pairs key strings with member pointers, and the macro
 * line below it goes with that list to make up the record's coder. The records nest: a sample
 * holds process rows, totals and perhaps an agents reading, and their lists stand above its own. A
 * key is a string of its own, so renaming a member leaves the JSON as it was, while editing the
 * string changes the stored form.
 */
#include "OrvaneSpec/Health/ActivityJson.h"

namespace orvane::json {

auto Coder<ProcessRow>::fields()
{
    using R = ProcessRow;
    // The start time is the one entry here with an explicit type argument: Since2001 picks the
    // numeric date form, so two starts an hour apart differ by 3600.
    return std::tuple {
        field("pid", &R::pid),
        field("parent", &R::parent),
        field("name", &R::name),
        field("app", &R::app),
        field("path", &R::path),
        field("bundleID", &R::bundleID),
        field("user", &R::user),
        field("isOwn", &R::isOwn),
        field("kind", &R::kind),
        field("agent", &R::agent),
        field("cpuPercent", &R::cpuPercent),
        field("cpuSeconds", &R::cpuSeconds),
        field("threads", &R::threads),
        field("idleWakeups", &R::idleWakeups),
        field("memory", &R::memory),
        field("realMemory", &R::realMemory),
        field("watts", &R::watts),
        field("energyImpact", &R::energyImpact),
        field("preventsSleep", &R::preventsSleep),
        field("diskReadPerSecond", &R::diskReadPerSecond),
        field("diskWrittenPerSecond", &R::diskWrittenPerSecond),
        field("diskReadTotal", &R::diskReadTotal),
        field("diskWrittenTotal", &R::diskWrittenTotal),
        field("networkInPerSecond", &R::networkInPerSecond),
        field("networkOutPerSecond", &R::networkOutPerSecond),
        field("networkInTotal", &R::networkInTotal),
        field("networkOutTotal", &R::networkOutTotal),
        field<Since2001>("started", &R::started),
    };
}
// fields() has a deduced return type, which C++ allows to be used only after the definition, so
// this line has to stay below it.
ORVANE_RECORD_CODER_BODY(ProcessRow)

auto Coder<AgentSession>::fields()
{
    return std::tuple { field("root", &AgentSession::root), field("processes", &AgentSession::processes) };
}
ORVANE_RECORD_CODER_BODY(AgentSession)

auto Coder<RunningAgent>::fields()
{
    return std::tuple {
        field("id", &RunningAgent::id),
        field("name", &RunningAgent::name),
        field("about", &RunningAgent::about),
        field("appPath", &RunningAgent::appPath),
        field("sessions", &RunningAgent::sessions),
    };
}
ORVANE_RECORD_CODER_BODY(RunningAgent)

auto Coder<AgentsReading>::fields()
{
    return std::tuple {
        field("agents", &AgentsReading::agents), field("processorShare", &AgentsReading::processorShare),
        field("memory", &AgentsReading::memory), field("memoryShare", &AgentsReading::memoryShare),
        field("watts", &AgentsReading::watts),   field("load", &AgentsReading::load),
    };
}
ORVANE_RECORD_CODER_BODY(AgentsReading)

auto Coder<ActivityTotals>::fields()
{
    using T = ActivityTotals;
    // cpuUser, cpuSystem, watts, processes and threads are listed like the measured figures
    // although countRows derives them, so a stored sample carries the derived values beside the
    // rows they came from.
    return std::tuple {
        field<Since2001>("date", &T::date),
        field("cpu", &T::cpu),
        field("cpuUser", &T::cpuUser),
        field("cpuSystem", &T::cpuSystem),
        field("memoryUsed", &T::memoryUsed),
        field("memoryTotal", &T::memoryTotal),
        field("compressed", &T::compressed),
        field("swapUsed", &T::swapUsed),
        field("pressure", &T::pressure),
        field("watts", &T::watts),
        field("diskReadPerSecond", &T::diskReadPerSecond),
        field("diskWrittenPerSecond", &T::diskWrittenPerSecond),
        field("networkInPerSecond", &T::networkInPerSecond),
        field("networkOutPerSecond", &T::networkOutPerSecond),
        field("processes", &T::processes),
        field("threads", &T::threads),
    };
}
ORVANE_RECORD_CODER_BODY(ActivityTotals)

auto Coder<ActivitySample>::fields()
{
    return std::tuple {
        field("rows", &ActivitySample::rows),
        field("totals", &ActivitySample::totals),
        field("agents", &ActivitySample::agents),
    };
}
ORVANE_RECORD_CODER_BODY(ActivitySample)

auto Coder<ProcessDetails>::fields()
{
    using D = ProcessDetails;
    // The two flags are plain bools and the other six members are optionals, so a process about
    // which nothing was learned is written with just isSigned and isApple. An absent ports list is
    // distinct from an empty one.
    return std::tuple {
        field("signer", &D::signer),
        field("isSigned", &D::isSigned),
        field("isApple", &D::isApple),
        field("parentName", &D::parentName),
        field("ports", &D::ports),
        field("about", &D::about),
        field("busyBecause", &D::busyBecause),
        field("protectedBecause", &D::protectedBecause),
    };
}
ORVANE_RECORD_CODER_BODY(ProcessDetails)

} // namespace orvane::json
