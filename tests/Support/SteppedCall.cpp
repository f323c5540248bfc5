#include "tests/Support/SteppedCall.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvane::testing {
namespace {

#if defined(__x86_64__)
constexpr unsigned ownArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned ownArch = AUDIT_ARCH_AARCH64;
#else
#error "the stepped calls know the system call numbers of x86-64 and AArch64 only"
#endif

// Numbers shared by every architecture, for calls newer than the kernel headers here.
constexpr int fchmodat2Call = 452;
constexpr int setxattratCall = 463;
constexpr int getxattratCall = 464;
constexpr int listxattratCall = 465;
constexpr int removexattratCall = 466;

constexpr int workingFolder = -1; // a name read from the thread's working folder

// A name a call looks up: the argument holding the folder it is read in (or workingFolder), and the one
// holding the name.
struct NameArgument {
    int folder;
    int name;
};

struct NamingCall {
    long number;
    std::vector<NameArgument> names;
};

// The calls that look up a name, each a moment of the call; a call the architecture lacks is left out.
const std::vector<NamingCall> &namingCalls()
{
    static const std::vector<NamingCall> calls = [] {
        const NameArgument atFolder { 0, 1 };
        // A name read in the folder its first argument holds, as most calls of the *at family take it.
        std::vector<NamingCall> known;
        for (long number : { SYS_openat, SYS_openat2, SYS_newfstatat, SYS_statx, SYS_faccessat,
                             SYS_faccessat2, SYS_readlinkat, SYS_unlinkat, SYS_mkdirat, SYS_mknodat,
                             SYS_fchmodat, fchmodat2Call, SYS_fchownat, SYS_utimensat, SYS_name_to_handle_at,
                             setxattratCall, getxattratCall, listxattratCall, removexattratCall })
            known.push_back({ number, { atFolder } });
        // Two names, each in its own folder; a link's own name (its target is never looked up).
        for (long number : { SYS_renameat, SYS_renameat2, SYS_linkat })
            known.push_back({ number, { atFolder, { 2, 3 } } });
        known.push_back({ SYS_symlinkat, { { 1, 2 } } });
        for (long number :
             { SYS_truncate, SYS_statfs, SYS_getxattr, SYS_lgetxattr, SYS_setxattr, SYS_lsetxattr,
               SYS_listxattr, SYS_llistxattr, SYS_removexattr, SYS_lremovexattr, SYS_chdir })
            known.push_back({ number, { { workingFolder, 0 } } });
#if defined(SYS_open)
        for (long number : { SYS_open, SYS_creat, SYS_stat, SYS_lstat, SYS_access, SYS_readlink, SYS_unlink,
                             SYS_rmdir, SYS_mkdir, SYS_mknod, SYS_chmod, SYS_chown, SYS_lchown, SYS_utimes })
            known.push_back({ number, { { workingFolder, 0 } } });
        known.push_back({ SYS_rename, { { workingFolder, 0 }, { workingFolder, 1 } } });
        known.push_back({ SYS_link, { { workingFolder, 0 }, { workingFolder, 1 } } });
        known.push_back({ SYS_symlink, { { workingFolder, 1 } } });
        known.push_back({ SYS_futimesat, { atFolder } });
#endif
        return known;
    }();
    return calls;
}

const NamingCall *namingCall(long number)
{
    for (const NamingCall &call : namingCalls())
        if (call.number == number)
            return &call;
    return nullptr;
}

// Where an open descriptor of this process leads, or the thread `thread`'s working folder. Plain bytes,
// no allocation beyond the answer: it runs for every call the stepped thread makes.
std::optional<std::string> folderPath(pid_t thread, long descriptor)
{
    char link[64];
    if (descriptor == AT_FDCWD)
        std::snprintf(link, sizeof link, "/proc/%d/cwd", int(thread));
    else
        std::snprintf(link, sizeof link, "/proc/self/fd/%ld", descriptor);
    char target[4096];
    const ssize_t length = ::readlink(link, target, sizeof target);
    if (length <= 0 || std::size_t(length) >= sizeof target)
        return std::nullopt;
    return std::string(target, std::size_t(length));
}

// The path with empty and "." parts left out; none when it holds a ".." (whose meaning depends on links).
std::optional<std::string> plainPath(std::string_view path)
{
    std::string plain;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..")
            return std::nullopt;
        plain.append("/").append(part);
    }
    return plain.empty() ? std::string("/") : plain;
}

// Whether the call waiting now may see `watched` or anything below it: a name it looks up is at or
// below it, or cannot be told (a ".." anywhere, a folder that cannot be read back).
bool reachesInto(const seccomp_notif &asked, const NamingCall &call, const std::string &watched)
{
    static constexpr std::string_view ownDescriptors = "/proc/self/fd/";
    for (const NameArgument &argument : call.names) {
        // The waiting thread is one of this process's: its argument is readable here while it waits.
        const auto *name = reinterpret_cast<const char *>(asked.data.args[argument.name]);
        const long folder
            = argument.folder == workingFolder ? AT_FDCWD : long(int(asked.data.args[argument.folder]));
        std::string path = name ? std::string(name) : std::string();
        if (path.empty() || path.front() != '/') {
            const std::optional<std::string> base = folderPath(pid_t(asked.pid), folder);
            if (!base)
                return true;
            path = path.empty() ? *base : *base + '/' + path;
        }
        if (std::string_view(path).substr(0, ownDescriptors.size()) == ownDescriptors) {
            const std::size_t slash = path.find('/', ownDescriptors.size());
            char *end = nullptr;
            const long descriptor = std::strtol(path.c_str() + ownDescriptors.size(), &end, 10);
            const std::optional<std::string> base = end == path.c_str() + std::min(slash, path.size())
                ? folderPath(pid_t(asked.pid), descriptor)
                : std::nullopt;
            if (!base)
                return true;
            path = *base + (slash == std::string::npos ? std::string() : path.substr(slash));
        }
        const std::optional<std::string> plain = plainPath(path);
        if (!plain || *plain == watched
            || (plain->size() > watched.size() && plain->compare(0, watched.size(), watched) == 0
                && (*plain)[watched.size()] == '/'))
            return true;
    }
    return false;
}

// The thread starts that are refused: a thread started under the filter would keep it.
std::vector<long> threadStarts()
{
    return { SYS_clone, SYS_clone3 };
}

enum class Answer : unsigned { notify = SECCOMP_RET_USER_NOTIF, allow = SECCOMP_RET_ALLOW };

// A filter that notifies the listener of each naming call and each thread start, and lets every other
// call through.
std::vector<sock_filter> filterProgram()
{
    std::vector<long> notified;
    for (const NamingCall &call : namingCalls())
        notified.push_back(call.number);
    for (long call : threadStarts())
        notified.push_back(call);
    std::vector<sock_filter> program;
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ownArch, 1, 0));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, unsigned(Answer::allow)));
    program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
    // Each test jumps to the notifying return at the end when it matches.
    for (std::size_t index = 0; index < notified.size(); ++index) {
        const auto ahead = static_cast<unsigned char>(notified.size() - index);
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(notified[index]), ahead, 0));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, unsigned(Answer::allow)));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, unsigned(Answer::notify)));
    return program;
}

int seccompCall(unsigned operation, unsigned flags, void *argument)
{
    return int(::syscall(SYS_seccomp, operation, flags, argument));
}

// Installs the filter on the calling thread only; its listener, or -errno.
int listenToOwnCalls()
{
    // Without it a filter needs CAP_SYS_ADMIN; it only keeps this thread's exec from gaining rights.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return -errno;
    std::vector<sock_filter> program = filterProgram();
    sock_fprog filter { static_cast<unsigned short>(program.size()), program.data() };
    const int listener = seccompCall(SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter);
    return listener >= 0 ? listener : -errno;
}

bool isThreadStart(int call)
{
    for (long start : threadStarts())
        if (call == start)
            return true;
    return false;
}

struct SteppedRun {
    Stepped stepped;
    std::optional<QString> broke; // why the stepping itself failed; the call may not have run whole
};

// Runs `call` on a thread of its own under the filter and answers each of its calls as stepThrough says.
// The listener is closed on every road before the thread is waited for: from then on a call the thread
// makes under the filter fails with ENOSYS instead of waiting for an answer nobody sends (glibc opens
// /proc/sys/vm/overcommit_memory as a thread ends and trims its heap).
SteppedRun runStepped(const std::function<void()> &call, const std::function<void(int moment)> &before,
                      const std::optional<std::string> &watchedFolder)
{
    SteppedRun run;
    Stepped &stepped = run.stepped;
    std::array<int, 2> finished {};
    if (::pipe2(finished.data(), O_CLOEXEC) != 0) {
        run.broke = QStringLiteral("no pipe for the stepped call: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return run;
    }
    // The two threads take turns and never run at once: kept on one processor, each hands over to the
    // other without waking a second one, which halved the cost of a step on a virtual machine. The
    // call's thread takes this thread's processors as it starts; this thread gets its own back after.
    cpu_set_t processors;
    const bool narrowed = ::sched_getaffinity(0, sizeof processors, &processors) == 0 && [&processors] {
        int processor = ::sched_getcpu();
        if (processor < 0 || !CPU_ISSET(processor, &processors))
            for (processor = 0; processor < CPU_SETSIZE - 1 && !CPU_ISSET(processor, &processors);)
                ++processor;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        return ::sched_setaffinity(0, sizeof one, &one) == 0;
    }();
    std::promise<int> listening;
    std::future<int> listener = listening.get_future();
    std::thread caller([&] {
        const int own = listenToOwnCalls();
        listening.set_value(own);
        if (own >= 0)
            call();
        // Not a naming call: the filter lets it through, and nothing is left waiting once it is read.
        const char done = 1;
        (void)::write(finished[1], &done, 1);
    });
    const int notifications = listener.get();
    seccomp_notif_sizes sizes {};
    if (notifications < 0)
        run.broke = QStringLiteral("the call's thread could not listen to its calls: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(-notifications)));
    else if (seccompCall(SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0)
        run.broke = QStringLiteral("seccomp does not tell the size of its notifications: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)));
    else {
        // The kernel's records may be longer than this program's headers know.
        QByteArray request(std::max<qsizetype>(sizes.seccomp_notif, sizeof(seccomp_notif)), '\0');
        QByteArray response(std::max<qsizetype>(sizes.seccomp_notif_resp, sizeof(seccomp_notif_resp)), '\0');
        while (!run.broke) {
            std::array<pollfd, 2> waits { pollfd { notifications, POLLIN, 0 },
                                          pollfd { finished[0], POLLIN, 0 } };
            if (::poll(waits.data(), waits.size(), -1) < 0) {
                if (errno == EINTR)
                    continue;
                run.broke = QStringLiteral("waiting for the stepped call failed: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
                break;
            }
            if (waits[1].revents != 0)
                break;
            if ((waits[0].revents & POLLIN) == 0)
                continue;
            request.fill('\0');
            auto *asked = reinterpret_cast<seccomp_notif *>(request.data());
            if (::ioctl(notifications, SECCOMP_IOCTL_NOTIF_RECV, asked) != 0)
                continue; // the call was interrupted meanwhile
            response.fill('\0');
            auto *answer = reinterpret_cast<seccomp_notif_resp *>(response.data());
            answer->id = asked->id;
            if (isThreadStart(asked->data.nr)) {
                stepped.startedThread = true;
                answer->error = -EAGAIN;
            } else {
                const NamingCall *naming = namingCall(asked->data.nr);
                if (!watchedFolder || !naming || reachesInto(*asked, *naming, *watchedFolder))
                    before(stepped.moments++);
                answer->flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
            }
            // ENOENT: the waiting call was interrupted (a signal) after it was received, and is gone.
            if (::ioctl(notifications, SECCOMP_IOCTL_NOTIF_SEND, answer) != 0 && errno != ENOENT)
                run.broke = QStringLiteral("a waiting call could not be let go on: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
    }
    if (notifications >= 0)
        ::close(notifications);
    caller.join();
    if (narrowed)
        ::sched_setaffinity(0, sizeof processors, &processors);
    ::close(finished[0]);
    ::close(finished[1]);
    return run;
}

} // namespace

std::optional<QString> steppingUnavailable()
{
    // One real round: a call that looks up a name waits, is let go on, and returns as it would have.
    static const std::optional<QString> reason = []() -> std::optional<QString> {
        int answered = -1;
        const SteppedRun probe = runStepped([&answered] { answered = ::faccessat(AT_FDCWD, "/", F_OK, 0); },
                                            [](int) {}, std::nullopt);
        if (probe.broke)
            return QStringLiteral("seccomp's user notifications cannot step a call here: %1")
                .arg(*probe.broke);
        if (probe.stepped.moments < 1 || answered != 0)
            return QStringLiteral("seccomp's user notifications did not let a stepped call go on here");
        return std::nullopt;
    }();
    return reason;
}

Stepped stepThrough(const std::function<void()> &call, const std::function<void(int moment)> &before,
                    const QString &watched)
{
    const std::optional<std::string> watchedFolder = watched.isEmpty()
        ? std::nullopt
        : plainPath(QFile::encodeName(QDir::cleanPath(watched)).toStdString());
    const SteppedRun run = runStepped(call, before, watchedFolder);
    if (run.broke)
        ADD_FAILURE() << "the call could not be stepped: " << run.broke->toStdString();
    return run.stepped;
}

} // namespace orvane::testing
