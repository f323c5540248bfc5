// One look at what runs: the rows, the whole machine at the same moment and the AI agents; what a
// caller asks a sample to include; the slower facts about one process; and what came of asking a
// process to quit.
#pragma once

#include "OrvaneSpec/Health/ProcessRow.h"
#include "OrvaneSpec/Health/RunningAgents.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane {

// The whole machine at the moment of a sample. When memory cannot be read the four byte counts are
// 0 and the pressure is normal.
struct ActivityTotals {
    QDateTime date;
    double cpu = 0; // 0 to 1, from the per-core ticks; 0 without an earlier tick reading
    double cpuUser = 0; // the current user's own processes that are not system programs; at most cpu
    double cpuSystem = 0; // cpu less cpuUser, never below 0
    quint64 memoryUsed = 0; // as VitalsSnapshot::Memory::usedBytes
    quint64 memoryTotal = 0;
    quint64 compressed = 0;
    quint64 swapUsed = 0;
    VitalsSnapshot::Pressure pressure = VitalsSnapshot::Pressure::normal;
    std::optional<double> watts; // sum over the rows; absent when no row has it
    double diskReadPerSecond = 0;
    double diskWrittenPerSecond = 0;
    double networkInPerSecond = 0;
    double networkOutPerSecond = 0;
    int processes = 0; // rows in the sample
    std::optional<int> threads; // sum over the rows; absent when below 1

    const QDateTime &id() const { return date; }
    // Sets cpuUser, cpuSystem, watts, processes and threads from the rows, with cpu already set:
    // the user's share is the own non-system rows' cpuPercent over 100 times the active cores.
    void countRows(const QList<ProcessRow> &rows, int activeCores);

    bool operator==(const ActivityTotals &) const = default;
};

struct ActivitySample {
    QList<ProcessRow> rows; // in the order the reader listed the processes
    ActivityTotals totals;
    std::optional<AgentsReading> agents;
    bool operator==(const ActivitySample &) const = default;
};

// What a caller of a sample wants.
struct ActivityNeeds {
    bool network = false; // only then are the rows' four network figures read
    bool agents = false; // shown by the caller; the reader reads agents either way
    // Only then are the footprints of the user's own processes measured (the rows' `memory`); else a
    // row reads its resident size (`realMemory`), as one not measured yet does, unless a measurement
    // within its reader's rules stands.
    bool footprints = true;
    bool operator==(const ActivityNeeds &) const = default;
};

// The facts about one process that take longer to read.
struct ProcessDetails {
    std::optional<QString> signer; // "Apple" for macOS's own code, else the certificate's name
    bool isSigned = false;
    bool isApple = false;
    std::optional<QString> parentName;
    std::optional<QStringList> ports; // connections and listening ports; own processes only
    std::optional<QString> about;
    std::optional<QString> busyBecause; // shown after "Why it may be busy: "
    std::optional<QString> protectedBecause; // why the application will not quit it
    bool operator==(const ProcessDetails &) const = default;
};

// What came of asking a process, or an agent session, to quit.
struct QuitOutcome {
    struct Quit {
        bool operator==(const Quit &) const = default;
    };
    struct StillRunning {
        bool operator==(const StillRunning &) const = default;
    };
    // Not quit: the application will not quit it, or the kernel refused; the sentence says why.
    struct Refused {
        QString sentence;
        bool operator==(const Refused &) const = default;
    };
    std::variant<Quit, StillRunning, Refused> value;

    bool operator==(const QuitOutcome &) const = default;
};

size_t qHash(const ActivityTotals &v, size_t seed = 0);
size_t qHash(const ActivitySample &v, size_t seed = 0);
size_t qHash(const ActivityNeeds &v, size_t seed = 0);
size_t qHash(const ProcessDetails &v, size_t seed = 0);
size_t qHash(const QuitOutcome::Refused &v, size_t seed = 0);
size_t qHash(const QuitOutcome &v, size_t seed = 0);

} // namespace orvane
