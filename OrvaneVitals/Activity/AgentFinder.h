// Recognises AI coding agents, AI chat apps and local model runners among the running processes: a
// fixed table of known agents, a matcher that decides which one a process is from its executable, its
// name and (for interpreters) its arguments, and a session builder that groups one sample's rows into
// running agents, each with its sessions (a root process and the processes under it).
//
// Linux: the arguments are /proc/PID/cmdline. The table's app pieces name macOS's app bundles and
// so match only where such a path exists; the executables and arguments match on Linux as they are.
#pragma once

#include "OrvaneSpec/Health/RunningAgents.h"
#include "Platform/ProcessTable.h"

#include <QByteArrayView>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::vitals {

class AgentFinder {
public:
    struct Known {
        QString id; // sessions are grouped by it
        QString name;
        QString about;
        QStringList apps; // path pieces of the agent's app
        QStringList executables; // executable file names, compared whole
        QStringList paths; // further path pieces, tried after the executable names
        QStringList arguments; // argument pieces, tried only for interpreter processes
        bool operator==(const Known &) const = default;
    };

    // A process id to its argument vector, or none.
    using ArgumentReader = std::function<std::optional<QStringList>(qint32 pid)>;

    AgentFinder() = delete;

    static const QList<Known> &knownAgents();
    static const QSet<QString> &interpreters();
    // Whether an executable name is an interpreter's: one of interpreters() or beginning with one.
    static bool isInterpreter(const QString &executableName);

    // The first known agent that the process is, or none.
    static std::optional<Known> known(const QString &name, const std::optional<QString> &path,
                                      const std::optional<QStringList> &arguments);
    // The name of the agent that the process is, reading its path and arguments itself, without the cache.
    static std::optional<QString> agentName(qint32 pid, const QString &name,
                                            const platform::ProcessTableReader &table);
    // The process's argument vector, the program as started first; none when it cannot be read.
    static std::optional<QStringList> arguments(qint32 pid, const platform::ProcessTableReader &table);
    // The text before the first NUL byte, as UTF-8 with invalid bytes replaced.
    static QString pathString(QByteArrayView buffer);

    // The running agents among one sample's rows, with their share of `processors` cores (taken as 1
    // below 2) and of `memoryTotal` bytes.
    static AgentsReading agents(const QList<ProcessRow> &rows, int processors, quint64 memoryTotal,
                                const ArgumentReader &arguments);

    // The match cache shared by every caller: its size, and emptying it (for tests).
    static qsizetype cachedCount();
    static void emptyCache();
    static constexpr qsizetype cacheLimit = 20000;
};

} // namespace orvane::vitals
