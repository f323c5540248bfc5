/*
 * Runs one child process and gathers its output through a pipe, in a single loop that reaps,
 * enforces the time limit, polls and reads in turn. The loop ends at end-of-file, on an error, or
 * when the grace period after the child's end is used up. Only then is the exit status decoded, so
 * a result returned earlier keeps the ending notStarted.
 */
#include "Platform/ProgramRunner.h"

#include "Platform/FileDescriptor.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace orvane::platform {

namespace {

constexpr int descendantGraceMs = 1000;

struct Pipe {
    FileDescriptor read;
    FileDescriptor write;
};

// Reaps the child when it has ended; true then, with its status in `status`.
bool reaped(pid_t child, int &status)
{
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return true;
        if (done < 0 && errno == EINTR)
            continue;
        // Zero means the child is still running; a waitpid error other than EINTR is reported the
        // same way.
        return false;
    }
}

} // namespace

ProgramRun runProgram(const QString &path, const QStringList &arguments, std::chrono::milliseconds timeout,
                      ProgramOutput output)
{
    ProgramRun run;
    Pipe pipe;
    int ends[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copies made by dup2 do
    // not inherit the flag.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return run;
    pipe.read.reset(ends[0]);
    pipe.write.reset(ends[1]);

    const QByteArray program = QFile::encodeName(path);
    std::vector<QByteArray> storage { program };
    for (const QString &argument : arguments)
        storage.push_back(argument.toUtf8());
    std::vector<char *> argv;
    // The pointers refer to the arrays in storage, so it is filled first and must outlive the
    // spawn call.
    for (QByteArray &piece : storage)
        argv.push_back(piece.data());
    argv.push_back(nullptr);
    char environment[] = "LC_ALL=C";
    char *envp[] = { environment, nullptr };

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipe.write.get(), STDOUT_FILENO);
    if (output == ProgramOutput::merged)
        posix_spawn_file_actions_adddup2(&actions, pipe.write.get(), STDERR_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = ::posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    // While the parent holds a write end, read() can never report end-of-file.
    pipe.write.reset();

    QElapsedTimer clock;
    clock.start();
    int status = 0;
    bool ended = false;
    qint64 endedAt = -1;
    char buffer[65536];
    for (;;) {
        if (!ended && reaped(child, status)) {
            ended = true;
            endedAt = clock.elapsed();
        }
        // The budget is the rest of the time-out until the child ends, then the rest of the grace
        // period. With an end seen at 300 ms and the clock at 900, 1000 - 600 leaves 400 ms, which
        // the clamp below cuts to a 50 ms slice.
        qint64 wait
            = ended ? descendantGraceMs - (clock.elapsed() - endedAt) : timeout.count() - clock.elapsed();
        if (!ended && wait <= 0 && !run.timedOut) {
            ::kill(child, SIGKILL); // still running: not yet reaped
            run.timedOut = true;
        }
        if (ended && wait <= 0)
            break; // a descendant holds the pipe open
        // Poll in short slices so that the end of the child is noticed while its output goes on.
        wait = std::clamp<qint64>(wait, 0, 50);
        pollfd watch { pipe.read.get(), POLLIN, 0 };
        const int ready = ::poll(&watch, 1, static_cast<int>(wait));
        if (ready < 0 && errno != EINTR)
            break;
        // An empty slice or an interrupted poll goes back to the top, where the child and the
        // deadline are checked again.
        if (ready <= 0)
            continue;
        const ssize_t got = ::read(pipe.read.get(), buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break; // every writer closed the pipe
        run.output.append(buffer, got);
    }
    // End-of-file can come before the child was reaped, so its status is collected here with a
    // blocking wait.
    if (!ended) {
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    }
    if (WIFEXITED(status)) {
        // posix_spawn reports an exec failure as exit status 127 of the child.
        run.ending = ProgramRun::Ending::exited;
        run.exitStatus = WEXITSTATUS(status);
    } else {
        run.ending = ProgramRun::Ending::signalled;
    }
    return run;
}

} // namespace orvane::platform
