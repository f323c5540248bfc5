// The AI agent programs the activity reader recognises: each running instance (a session: a root
// process and the processes under it), each agent with its sessions, and all agents of one sample
// with their share of the machine and how heavily they weigh on it.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneSpec/Health/ProcessRow.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace orvane {

ORVANE_ENUM(AgentLoad, none, light, moderate, heavy)

// "None", "Light", "Moderate", "Heavy".
QString title(AgentLoad load);

struct AgentSession {
    ProcessRow root; // the others run under it
    QList<ProcessRow> processes; // every process of the session, the root among them

    qint32 id() const { return root.pid; }
    double cpuPercent() const;
    double cpuSeconds() const; // a process without the figure counts 0
    quint64 memoryBytes() const; // footprint where known, else resident size, else 0
    std::optional<double> watts() const; // absent when no process has the figure
    std::optional<double> energyImpact() const;
    double diskPerSecond() const; // read plus written, absent figures counting 0
    std::optional<double> networkPerSecond() const; // absent when no process has an incoming rate

    bool operator==(const AgentSession &) const = default;
};

struct RunningAgent {
    QString id; // one per known agent
    QString name;
    QString about; // one sentence on what the agent is
    std::optional<QString> appPath;
    QList<AgentSession> sessions; // busiest first

    int processCount() const;
    double cpuPercent() const;
    quint64 memoryBytes() const;
    std::optional<double> watts() const; // absent when no process of any session has the figure
    std::optional<double> energyImpact() const;
    std::optional<QDateTime> started() const; // the earliest start among the sessions' roots

    bool operator==(const RunningAgent &) const = default;
};

struct AgentsReading {
    QList<RunningAgent> agents; // busiest first
    double processorShare = 0; // 0 to 1
    quint64 memory = 0; // bytes
    double memoryShare = 0; // of physical memory; 0 without it
    std::optional<double> watts;
    AgentLoad load = AgentLoad::none; // worked out when made, stored as it is

    // A reading with its load worked out from the other fields.
    static AgentsReading make(QList<RunningAgent> agents, double processorShare, quint64 memory,
                              double memoryShare, std::optional<double> watts);
    // The reading of these agents: their processor use over 100 times the active cores (at least
    // one), held at 1; their memory and its share of the physical memory; their watts.
    static AgentsReading of(QList<RunningAgent> agents, int activeCores, quint64 physicalMemory);
    static AgentLoad loadOf(qsizetype agentCount, double processorShare, double memoryShare);

    int sessionCount() const;
    bool operator==(const AgentsReading &) const = default;
};

size_t qHash(const AgentSession &v, size_t seed = 0);
size_t qHash(const RunningAgent &v, size_t seed = 0);
size_t qHash(const AgentsReading &v, size_t seed = 0);

} // namespace orvane
