// Stands in for Foundation's Process with a pipe and a kill timer: runs one program by absolute path,
// with no shell and an environment of exactly "LC_ALL=C", collects its output and kills it with
// SIGKILL when it overruns. Linux has posix_spawn, pipes and poll.
#pragma once

#include <QByteArray>
#include <QStringList>

#include <chrono>

namespace orvane::platform {

struct ProgramRun {
    enum class Ending {
        exited, // the program exited by itself; exitStatus holds its status
        signalled, // a signal ended it (the time-out's kill among them)
        notStarted, // it could not be started (missing or not executable)
    };

    Ending ending = Ending::notStarted;
    int exitStatus = -1;
    bool timedOut = false; // the time-out's kill was sent
    QByteArray output;
};

enum class ProgramOutput {
    standardOutput, // standard error goes to /dev/null
    merged, // standard error goes into the same pipe, interleaved as the program wrote
};

// Blocks the calling thread until the program has ended. A descendant that keeps the pipe open after
// the program itself has ended is not waited for longer than one second.
ProgramRun runProgram(const QString &path, const QStringList &arguments, std::chrono::milliseconds timeout,
                      ProgramOutput output);

} // namespace orvane::platform
