// HomeBuilder::runUnprivileged: a forked child that gives up root before it runs a part of a test.
//
// The child talks to the parent through one pipe. Its first byte says how the drop went:
//   'D'                       the drop took effect; the body's bytes follow
//   'F' <stage> <int errno>   the drop failed at <stage>; nothing else follows
// so the parent never mistakes a child that kept root for one that dropped it.
#include "tests/Support/HomeBuilder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::testing {

namespace {

constexpr int dropFailedStatus = 125;
constexpr int bodyThrewStatus = 126;

// Drop stages, as the child reports them.
constexpr char stageGroups = 'G';
constexpr char stageGid = 'g';
constexpr char stageUid = 'u';
constexpr char stageCheck = 'c';
constexpr char stageRegain = 'r';
constexpr char stageParent = 'p';

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

[[noreturn]] void reportDropFailure(int fd, char stage, int error)
{
    char message[2 + sizeof(int)] = { 'F', stage };
    std::memcpy(message + 2, &error, sizeof(int));
    writeAll(fd, message, sizeof message);
    ::_exit(dropFailedStatus);
}

// Runs in the forked child only: plain system calls, then the body, then _exit.
[[noreturn]] void runChild(int fd, pid_t parent, const std::function<QByteArray()> &body)
{
    const uid_t uid = HomeBuilder::unprivilegedUid;
    const gid_t gid = HomeBuilder::unprivilegedGid;
    if (::setgroups(0, nullptr) != 0)
        reportDropFailure(fd, stageGroups, errno);
    if (::setgid(gid) != 0)
        reportDropFailure(fd, stageGid, errno);
    if (::setuid(uid) != 0)
        reportDropFailure(fd, stageUid, errno);

    uid_t ruid = 0, euid = 0, suid = 0;
    gid_t rgid = 0, egid = 0, sgid = 0;
    if (::getresuid(&ruid, &euid, &suid) != 0 || ::getresgid(&rgid, &egid, &sgid) != 0)
        reportDropFailure(fd, stageCheck, errno);
    if (ruid != uid || euid != uid || suid != uid || rgid != gid || egid != gid || sgid != gid
        || ::getgroups(0, nullptr) != 0)
        reportDropFailure(fd, stageCheck, EPERM);
    // With every capability gone this must fail; if it works, the child is still root in all but name.
    if (::setuid(0) == 0)
        reportDropFailure(fd, stageRegain, EPERM);

    // Changing credentials clears the parent-death signal, so it is set only now. A parent that already
    // died would leave the child running the body for nobody.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        reportDropFailure(fd, stageParent, ESRCH);

    if (!writeAll(fd, "D", 1))
        ::_exit(dropFailedStatus);
    QByteArray output;
    try {
        output = body();
    } catch (...) {
        ::_exit(bodyThrewStatus);
    }
    writeAll(fd, output.constData(), static_cast<size_t>(output.size()));
    ::_exit(0);
}

QString stageName(char stage)
{
    switch (stage) {
    case stageGroups:
        return QStringLiteral("setgroups");
    case stageGid:
        return QStringLiteral("setgid");
    case stageUid:
        return QStringLiteral("setuid");
    case stageCheck:
        return QStringLiteral("checking the new ids");
    case stageRegain:
        return QStringLiteral("making sure root cannot be regained");
    case stageParent:
        return QStringLiteral("watching the parent");
    default:
        return QStringLiteral("an unknown step");
    }
}

QString errnoText(int error)
{
    const char *symbol = strerrorname_np(error);
    return symbol ? QString::fromLatin1(symbol) : QStringLiteral("E%1").arg(error);
}

// Reads until the child closes its end; false when the deadline passed first.
bool readUntilClosed(int fd, std::chrono::milliseconds timeout, QByteArray *received)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd poller { fd, POLLIN, 0 };
        const int ready = ::poll(&poller, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false; // the deadline passed (or poll itself failed): the caller kills the child
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return true;
        received->append(buffer, got);
    }
}

UnprivilegedResult runInProcess(const std::function<QByteArray()> &body)
{
    UnprivilegedResult result;
    try {
        result.output = body();
        result.exitCode = 0;
    } catch (...) {
        result.error = QStringLiteral("The body threw an exception");
    }
    return result;
}

} // namespace

UnprivilegedResult HomeBuilder::runUnprivileged(const std::function<QByteArray()> &body,
                                                std::chrono::milliseconds timeout)
{
    if (!isRoot())
        return runInProcess(body);

    UnprivilegedResult result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.error = QStringLiteral("Could not make a pipe: %1").arg(errnoText(errno));
        return result;
    }
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        result.error = QStringLiteral("Could not fork: %1").arg(errnoText(errno));
        ::close(fds[0]);
        ::close(fds[1]);
        return result;
    }
    if (child == 0) {
        ::close(fds[0]);
        runChild(fds[1], parent, body);
    }

    ::close(fds[1]);
    QByteArray received;
    const bool finished = readUntilClosed(fds[0], timeout, &received);
    ::close(fds[0]);
    if (!finished)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);

    if (!finished) {
        result.error
            = QStringLiteral("The child did not finish within %1 ms and was killed").arg(timeout.count());
        return result;
    }
    if (received.startsWith('F') && received.size() >= qsizetype(2 + sizeof(int))) {
        int error = 0;
        std::memcpy(&error, received.constData() + 2, sizeof(int));
        result.error = QStringLiteral("Could not drop to uid %1: %2 failed (%3)")
                           .arg(unprivilegedUid)
                           .arg(stageName(received.at(1)), errnoText(error));
        return result;
    }
    if (!received.startsWith('D')) {
        result.error = QStringLiteral("The child ended before it dropped root (exit status %1, signal %2)")
                           .arg(result.exitCode)
                           .arg(result.signal);
        return result;
    }
    result.inChild = true;
    result.output = received.mid(1);
    if (result.exitCode == bodyThrewStatus && result.output.isEmpty())
        result.error = QStringLiteral("The body threw an exception");
    return result;
}

} // namespace orvane::testing
