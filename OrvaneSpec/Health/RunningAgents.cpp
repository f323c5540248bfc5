/*
 * Adds figures up in layers: a session sums its process rows, an agent sums its sessions, and
 * AgentsReading::of sums the agents, then turns the totals into shares of the machine and a load.
 * Watts, energy impact and network rate stay absent until at least one process has them, while the
 * other sums count a missing figure as 0. The sums of sessions and agents are not cached, so each
 * call walks the lists again. The reading stores its totals and load, which do not follow later
 * changes to its agents.
 */
#include "OrvaneSpec/Health/RunningAgents.h"

#include "OrvaneCore/Hashing.h"

#include <algorithm>

namespace orvane {

namespace {

// The sum of an optional figure: absent when no element has it, else absent ones count 0.
template <typename List, typename Figure> std::optional<double> sumOfPresent(const List &list, Figure figure)
{
    // The optional is both the total and the sign that a value was seen: absent, 2.0 and 1.5 give
    // 3.5, an empty list stays absent, and a single present 0 gives 0.
    std::optional<double> sum;
    for (const auto &element : list)
        if (const std::optional<double> value = figure(element))
            sum = sum.value_or(0) + *value;
    return sum;
}

} // namespace

QString title(AgentLoad load)
{
    switch (load) {
    case AgentLoad::none:
        return QStringLiteral("None");
    case AgentLoad::light:
        return QStringLiteral("Light");
    case AgentLoad::moderate:
        return QStringLiteral("Moderate");
    case AgentLoad::heavy:
        return QStringLiteral("Heavy");
    }
    return {};
}

double AgentSession::cpuPercent() const
{
    double sum = 0;
    for (const ProcessRow &row : processes)
        sum += row.cpuPercent;
    return sum;
}

double AgentSession::cpuSeconds() const
{
    double sum = 0;
    for (const ProcessRow &row : processes)
        sum += row.cpuSeconds.value_or(0);
    return sum;
}

quint64 AgentSession::memoryBytes() const
{
    quint64 sum = 0;
    // The choice goes by presence, not size: a footprint of 0 is still used, and the resident size
    // steps in only for a row without a footprint, so one sum can mix both measures.
    for (const ProcessRow &row : processes)
        sum += row.memory.value_or(row.realMemory.value_or(0));
    return sum;
}

std::optional<double> AgentSession::watts() const
{
    return sumOfPresent(processes, [](const ProcessRow &row) { return row.watts; });
}

std::optional<double> AgentSession::energyImpact() const
{
    return sumOfPresent(processes, [](const ProcessRow &row) { return row.energyImpact; });
}

double AgentSession::diskPerSecond() const
{
    double sum = 0;
    for (const ProcessRow &row : processes)
        sum += row.diskReadPerSecond.value_or(0) + row.diskWrittenPerSecond.value_or(0);
    return sum;
}

std::optional<double> AgentSession::networkPerSecond() const
{
    // The incoming rate alone decides whether the network counts as measured. Once one row has it,
    // both rates of all rows are added, absent ones as 0.
    const bool measured = std::any_of(processes.cbegin(), processes.cend(), [](const ProcessRow &row) {
        return row.networkInPerSecond.has_value();
    });
    if (!measured)
        return std::nullopt;
    double sum = 0;
    for (const ProcessRow &row : processes)
        sum += row.networkInPerSecond.value_or(0) + row.networkOutPerSecond.value_or(0);
    return sum;
}

int RunningAgent::processCount() const
{
    qsizetype count = 0;
    for (const AgentSession &session : sessions)
        count += session.processes.size();
    return int(count);
}

double RunningAgent::cpuPercent() const
{
    double sum = 0;
    for (const AgentSession &session : sessions)
        sum += session.cpuPercent();
    return sum;
}

quint64 RunningAgent::memoryBytes() const
{
    quint64 sum = 0;
    for (const AgentSession &session : sessions)
        sum += session.memoryBytes();
    return sum;
}

std::optional<double> RunningAgent::watts() const
{
    // A session without the figure returns an absent value, which sumOfPresent skips, so one
    // measured process in one session is enough.
    return sumOfPresent(sessions, [](const AgentSession &session) { return session.watts(); });
}

std::optional<double> RunningAgent::energyImpact() const
{
    return sumOfPresent(sessions, [](const AgentSession &session) { return session.energyImpact(); });
}

std::optional<QDateTime> RunningAgent::started() const
{
    std::optional<QDateTime> earliest;
    // Roots without a start time are passed over; testing !earliest first keeps the comparison
    // from reading an absent value.
    for (const AgentSession &session : sessions)
        if (session.root.started && (!earliest || *session.root.started < *earliest))
            earliest = session.root.started;
    return earliest;
}

AgentLoad AgentsReading::loadOf(qsizetype agentCount, double processorShare, double memoryShare)
{
    if (agentCount == 0)
        return AgentLoad::none;
    // The bands are tried from the top and either share is enough: processor 0.05 with memory 0.4
    // is heavy, 0.1 with 0.02 is moderate, 0.09 with 0.09 is light.
    if (processorShare >= 0.33 || memoryShare >= 0.33)
        return AgentLoad::heavy;
    if (processorShare >= 0.1 || memoryShare >= 0.1)
        return AgentLoad::moderate;
    return AgentLoad::light;
}

AgentsReading AgentsReading::make(QList<RunningAgent> agents, double processorShare, quint64 memory,
                                  double memoryShare, std::optional<double> watts)
{
    // Taken before the list is moved from on the next line, since its size is needed here. The
    // braces there fill the fields in the order they are declared.
    const AgentLoad load = loadOf(agents.size(), processorShare, memoryShare);
    return AgentsReading { std::move(agents), processorShare, memory, memoryShare, watts, load };
}

AgentsReading AgentsReading::of(QList<RunningAgent> agents, int activeCores, quint64 physicalMemory)
{
    double cpu = 0;
    quint64 memory = 0;
    // The const view keeps the loop from detaching, and so copying, a list that shares its data.
    for (const RunningAgent &agent : std::as_const(agents)) {
        cpu += agent.cpuPercent();
        memory += agent.memoryBytes();
    }
    // Processor use is in percent of one core, so 8 cores make 800 and a use of 200 gives 0.25. A
    // core count of 0 or less is taken as 1, which avoids a division by 0.
    const double processorShare = std::min(cpu / (100.0 * std::max(activeCores, 1)), 1.0);
    const double memoryShare = physicalMemory == 0 ? 0 : double(memory) / double(physicalMemory);
    const std::optional<double> watts
        = sumOfPresent(agents, [](const RunningAgent &agent) { return agent.watts(); });
    return make(std::move(agents), processorShare, memory, memoryShare, watts);
}

int AgentsReading::sessionCount() const
{
    qsizetype count = 0;
    for (const RunningAgent &agent : agents)
        count += agent.sessions.size();
    return int(count);
}

size_t qHash(const AgentSession &v, size_t seed)
{
    return hashFields(seed, v.root, v.processes);
}

size_t qHash(const RunningAgent &v, size_t seed)
{
    return hashFields(seed, v.id, v.name, v.about, v.appPath, v.sessions);
}

size_t qHash(const AgentsReading &v, size_t seed)
{
    return hashFields(seed, v.agents, v.processorShare, v.memory, v.memoryShare, v.watts, v.load);
}

} // namespace orvane
