// The /proc/PID readers on the kernel's text and on this test process itself.
#include "Platform/ProcessTable.h"

#include "Platform/InhibitorLocks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace orvane::platform;

TEST(ProcessTable, StatLines)
{
    const struct {
        const char *line;
        std::optional<QByteArray> command;
        quint64 user;
        quint64 start;
        quint64 pages;
        bool kernelThread = false;
        quint64 minorFaults = 0;
        quint64 majorFaults = 0;
    } rows[] = {
        // minflt 100, cminflt 40 (its ended children's), majflt 3, cmajflt 2.
        { "42 (bash) S 1 42 42 0 -1 4194560 100 40 3 2 7 3 0 0 20 0 1 0 12345 1000 250 184467", "bash", 7,
          12345, 250, false, 100, 3 },
        { "43 (a) (b) c) R 1 43 43 0 -1 0 0 0 0 0 1 1 0 0 20 0 4 0 99 1000 -5 18", "a) (b) c", 1, 99, 0 },
        { "44 (short) S 1 2 3", std::nullopt, 0, 0, 0 },
        { "45 no brackets S 1", std::nullopt, 0, 0, 0 },
        // PF_KTHREAD (0x00200000) among the flags (69238880 = 0x4208060).
        { "46 (kworker/3:1-events) I 1 0 0 0 -1 69238880 0 0 0 0 0 12 0 0 20 0 1 0 310 0 0 "
          "18446744073709551615",
          "kworker/3:1-events", 0, 310, 0, true },
        { "47 (x) S 1 47 47 0 -1 four 0 0 0 0 1 1 0 0 20 0 4 0 99 1000 5 18", std::nullopt, 0, 0, 0 },
        { "48 (x) S 1 48 48 0 -1 0 -1 0 0 0 1 1 0 0 20 0 4 0 99 1000 5 18", std::nullopt, 0, 0, 0 },
    };
    for (const auto &row : rows) {
        const auto stat = parseProcessStat(row.line);
        ASSERT_EQ(stat.has_value(), row.command.has_value()) << row.line;
        if (!stat)
            continue;
        EXPECT_EQ(stat->command, *row.command);
        EXPECT_EQ(stat->parent, 1);
        EXPECT_EQ(stat->userTicks, row.user);
        EXPECT_EQ(stat->startTicks, row.start);
        EXPECT_EQ(stat->residentPages, row.pages);
        EXPECT_EQ(stat->kernelThread, row.kernelThread) << row.line;
        EXPECT_EQ(stat->minorFaults, row.minorFaults) << row.line;
        EXPECT_EQ(stat->majorFaults, row.majorFaults) << row.line;
    }
    EXPECT_EQ(parseProcessStat(rows[1].line)->threads, 4);
}

TEST(ProcessTable, StatusIoAndFootprint)
{
    EXPECT_EQ(parseEffectiveUid("Name:\tx\nUmask:\t0022\nUid:\t1000\t0\t0\t0\nGid:\t1\t1\t1\t1\n"), 0u);
    EXPECT_EQ(parseEffectiveUid("Name:\tx\nUid:\t1000\n"), std::nullopt);
    EXPECT_EQ(
        parseProcessIo("rchar: 9\nwchar: 9\nread_bytes: 4096\nwrite_bytes: 8192\ncancelled_write_bytes: 0\n"),
        (ProcessIo { 4096, 8192 }));
    EXPECT_EQ(parseProcessIo("rchar: 9\n"), std::nullopt);
    EXPECT_EQ(parseFootprint("Rss: 900 kB\nPrivate_Clean: 10 kB\nPrivate_Dirty: 20 kB\nSwapPss: 5 kB\n"),
              35u * 1024);
    EXPECT_EQ(parseFootprint("Rss: 900 kB\n"), std::nullopt);
    EXPECT_EQ(parseAnonymousBytes("VmRSS:\t900 kB\nRssAnon:\t300 kB\nVmSwap:\t12 kB\n"), 312u * 1024);
    EXPECT_EQ(parseAnonymousBytes("RssAnon:\t300 kB\n"), 300u * 1024);
    EXPECT_EQ(parseAnonymousBytes("Name:\tkthreadd\n"), std::nullopt);
}

TEST(ProcessTable, StatmAndSwaps)
{
    const struct {
        const char *statm;
        std::optional<std::optional<quint64>> anonymous;
    } statms[] = {
        { "900 500 200 10 0 300 0\n", std::optional<quint64>(300u * 4096) },
        { "900 500 500 10 0 300 0\n", std::optional<quint64>(0) },
        { "0 0 0 0 0 0 0\n", std::optional<quint64>() }, // a zombie: no memory of its own
        { "900 200 500 10 0 300 0\n", std::nullopt }, // more shared than resident: not statm's
        { "900 500\n", std::nullopt },
        { "900 x 200 10 0 300 0\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &each : statms)
        EXPECT_EQ(parseStatmAnonymousBytes(each.statm, 4096), each.anonymous) << each.statm;

    const QByteArray header = "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n";
    const struct {
        QByteArray swaps;
        bool inUse;
    } swaps[] = {
        { header, false },
        { header + "/dev/vda3                               partition\t2097148\t\t0\t\t-2\n", false },
        { header + "/swap\\040file                            file\t\t1048572\t\t0\t\t-3\n"
              + "/dev/zram0                              partition\t4194300\t\t5120\t\t100\n",
          true },
        { header + "/dev/vda3 partition 2097148\n", true }, // no "Used": not known
        { "", true },
        { "Something else\n", true },
    };
    for (const auto &each : swaps)
        EXPECT_EQ(parseSwapInUse(each.swaps), each.inUse) << each.swaps.constData();
}

TEST(ProcessTable, ThisProcess)
{
    const LinuxProcessTable table;
    const qint32 self = static_cast<qint32>(::getpid());
    const auto all = table.allProcesses();
    ASSERT_TRUE(all);
    const auto entry
        = std::find_if(all->cbegin(), all->cend(), [self](const ProcessEntry &e) { return e.pid == self; });
    ASSERT_NE(entry, all->cend());
    EXPECT_EQ(entry->effectiveUid, static_cast<quint32>(::geteuid()));
    ASSERT_TRUE(entry->anonymousBytes);
    EXPECT_GT(*entry->anonymousBytes, 0u);

    const auto stat = table.stat(self);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->parent, static_cast<qint32>(::getppid()));
    EXPECT_GT(stat->startTicks, 0u);
    EXPECT_GT(stat->residentPages, 0u);
    EXPECT_GE(stat->threads, 1);
    EXPECT_TRUE(table.footprintBytes(self).has_value());
    EXPECT_EQ(table.executablePath(self),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_FALSE(table.commandLine(self).isEmpty());
    EXPECT_FALSE(table.stat(0x7FFFFFF0).has_value());
}

namespace {

void writeProcFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(text), text.size());
}

} // namespace

// The list reads each process's stat first: a kernel thread is the superuser's with no memory of its
// own, without its status being read; another process's user and anonymous memory come from its status,
// read whole however long it is; a process that ended between the listing and its files is left out.
TEST(ProcessTable, TheListTellsKernelThreadsByTheirStat)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString proc = root.filePath(QStringLiteral("proc/"));
    const QByteArray user = "10 (editor) S 1 10 10 0 -1 4194560 0 0 0 0 7 3 0 0 20 0 1 0 500 1000 250 1";
    writeProcFile(proc + "10/stat", user);
    // Longer than the first read's buffer: the user and the anonymous memory come after the padding.
    writeProcFile(proc + "10/status",
                  "Name:\teditor\nPadding:\t" + QByteArray(9000, 'x') + "\nUid:\t1000\t1000\t1000\t1000\n"
                      + "RssAnon:\t300 kB\nVmSwap:\t12 kB\n");
    writeProcFile(proc + "11/stat",
                  "11 (kworker/0:2) I 2 0 0 0 -1 69238880 0 0 0 0 0 5 0 0 20 0 1 0 320 0 0 1");
    writeProcFile(proc + "12/stat", "12 (gone) S 1 12 12 0 -1 4194560 0 0 0 0 1 1 0 0 20 0 1 0 600 1000 2 1");
    writeProcFile(proc + "13/status", "Name:\tgone\nUid:\t0\t0\t0\t0\n");
    writeProcFile(proc + "uptime", "1234.56 4321.00\n");

    const LinuxProcessTable table { SystemRoot(root.path()) };
    const auto all = table.allProcesses();
    ASSERT_TRUE(all);
    QMap<qint32, ProcessEntry> byId;
    for (const ProcessEntry &entry : *all)
        byId.insert(entry.pid, entry);
    EXPECT_EQ(byId.keys(), (QList<qint32> { 10, 11 })) << "12 has no status, 13 no stat";
    EXPECT_EQ(byId[10].effectiveUid, 1000u);
    EXPECT_EQ(byId[10].anonymousBytes, 312u * 1024);
    EXPECT_EQ(byId[10].stat, parseProcessStat(user));
    EXPECT_EQ(byId[11].effectiveUid, 0u);
    EXPECT_EQ(byId[11].anonymousBytes, std::nullopt);
    ASSERT_TRUE(byId[11].stat);
    EXPECT_TRUE(byId[11].stat->kernelThread);
    EXPECT_EQ(byId[11].stat->startTicks, 320u);
    EXPECT_EQ(table.ticksSinceBoot(), 1234 * table.ticksPerSecond() + 56 * table.ticksPerSecond() / 100);
}

// Where no swap is in use the list does not read a process's status: its user is its folder's owner
// (the kernel's rule for /proc/PID) and its anonymous memory statm's resident less shared pages.
// Where swap holds pages, or cannot be told, or a tree has no statm, the status answers as before.
TEST(ProcessTable, WithoutSwapInUseTheStatusIsNotRead)
{
    const quint32 me = ::geteuid();
    ASSERT_NE(me, 4242u);
    const QByteArray header = "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n";
    const QByteArray area = "/dev/vda3                               partition\t2097148\t\t";
    const struct {
        const char *what;
        std::optional<QByteArray> swaps;
        bool statusRead;
    } cases[] = {
        { "no swap area", header, false },
        { "an empty swap area", header + area + "0\t\t-2\n", false },
        { "pages in swap", header + area + "1024\t\t-2\n", true },
        { "swaps not readable", std::nullopt, true },
    };
    const QByteArray status = "Name:\tx\nUid:\t4242\t4242\t4242\t4242\nRssAnon:\t7 kB\nVmSwap:\t5 kB\n";
    for (const auto &each : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString proc = root.filePath(QStringLiteral("proc/"));
        // A user's process, with what its status would say.
        writeProcFile(proc + "10/stat",
                      "10 (editor) S 1 10 10 0 -1 4194560 0 0 0 0 7 3 0 0 20 0 1 0 500 1000 250 1");
        writeProcFile(proc + "10/statm", "900 500 200 10 0 300 0\n");
        writeProcFile(proc + "10/status", status);
        // A kernel thread: its stat alone.
        writeProcFile(proc + "11/stat",
                      "11 (kworker/0:2) I 2 0 0 0 -1 69238880 0 0 0 0 0 5 0 0 20 0 1 0 320 0 0 1");
        // A zombie: no memory of its own.
        writeProcFile(proc + "12/stat",
                      "12 (done) Z 10 12 12 0 -1 4194564 0 0 0 0 1 1 0 0 20 0 1 0 600 0 0 1");
        writeProcFile(proc + "12/statm", "0 0 0 0 0 0 0\n");
        writeProcFile(proc + "12/status", "Name:\tdone\nState:\tZ (zombie)\nUid:\t4242\t4242\t4242\t4242\n");
        // Ended between the listing and the reads: only the stat was read.
        writeProcFile(proc + "13/stat",
                      "13 (gone) S 1 13 13 0 -1 4194560 0 0 0 0 1 1 0 0 20 0 1 0 700 1000 2 1");
        // A tree that has only status for this one.
        writeProcFile(proc + "14/stat",
                      "14 (old) S 1 14 14 0 -1 4194560 0 0 0 0 1 1 0 0 20 0 1 0 800 1000 2 1");
        writeProcFile(proc + "14/status", "Name:\told\nUid:\t1000\t1000\t1000\t1000\nRssAnon:\t40 kB\n");
        if (each.swaps)
            writeProcFile(proc + "swaps", *each.swaps);

        const LinuxProcessTable table { SystemRoot(root.path()) };
        const auto all = table.allProcesses();
        ASSERT_TRUE(all) << each.what;
        QMap<qint32, ProcessEntry> byId;
        for (const ProcessEntry &entry : *all)
            byId.insert(entry.pid, entry);
        ASSERT_EQ(byId.keys(), (QList<qint32> { 10, 11, 12, 14 })) << each.what;
        const quint64 page = table.pageSize();
        EXPECT_EQ(byId[10].effectiveUid, each.statusRead ? 4242u : me) << each.what;
        EXPECT_EQ(byId[10].anonymousBytes, each.statusRead ? 12u * 1024 : 300 * page) << each.what;
        ASSERT_TRUE(byId[10].stat) << each.what;
        EXPECT_EQ(byId[10].stat->startTicks, 500u) << each.what;
        EXPECT_EQ(byId[11].effectiveUid, 0u) << each.what;
        EXPECT_EQ(byId[11].anonymousBytes, std::nullopt) << each.what;
        EXPECT_EQ(byId[12].effectiveUid, each.statusRead ? 4242u : me) << each.what;
        EXPECT_EQ(byId[12].anonymousBytes, std::nullopt) << each.what;
        EXPECT_EQ(byId[14].effectiveUid, 1000u) << each.what;
        EXPECT_EQ(byId[14].anonymousBytes, 40u * 1024) << each.what;
    }
}

// On this computer's own /proc the list says what the status says, for a process that made itself
// undumpable too (the files of its folder then belong to the superuser, the folder does not).
namespace {

// A child process with `size` bytes of memory of its own, touched so that they are resident, that
// stands still (stopped) until the end of the scope.
class StoppedChild {
public:
    StoppedChild(size_t size, bool dumpable)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            if (!dumpable)
                ::prctl(PR_SET_DUMPABLE, 0);
            void *memory = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (memory != MAP_FAILED)
                std::memset(memory, 1, size);
            const char done = memory != MAP_FAILED ? 'y' : 'n';
            (void)!::write(ready[1], &done, 1);
            ::raise(SIGSTOP);
            ::_exit(0);
        }
        ::close(ready[1]);
        char done = 0;
        const bool made = m_pid > 0 && ::read(ready[0], &done, 1) == 1 && done == 'y';
        ::close(ready[0]);
        int state = 0;
        m_stopped = made && ::waitpid(m_pid, &state, WUNTRACED) == m_pid && WIFSTOPPED(state);
    }
    ~StoppedChild()
    {
        if (m_pid <= 0)
            return;
        int state = 0;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &state, 0);
    }
    StoppedChild(const StoppedChild &) = delete;
    StoppedChild &operator=(const StoppedChild &) = delete;

    // Whether the child holds its memory and stands still.
    bool ready() const { return m_stopped; }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    bool m_stopped = false;
};

} // namespace

TEST(ProcessTable, TheListAgreesWithTheStatusOfAnUndumpableProcess)
{
    const StoppedChild child(4 << 20, false);
    ASSERT_TRUE(child.ready());
    QFile statusFile(QStringLiteral("/proc/%1/status").arg(child.pid()));
    ASSERT_TRUE(statusFile.open(QIODevice::ReadOnly));
    const QByteArray status = statusFile.readAll();
    const auto all = LinuxProcessTable().allProcesses();
    ASSERT_TRUE(all);
    const auto entry = std::find_if(all->cbegin(), all->cend(),
                                    [&child](const ProcessEntry &e) { return e.pid == child.pid(); });
    ASSERT_NE(entry, all->cend());
    EXPECT_EQ(entry->effectiveUid, parseEffectiveUid(status));
    ASSERT_TRUE(entry->anonymousBytes);
    EXPECT_EQ(entry->anonymousBytes, parseAnonymousBytes(status));
    EXPECT_GE(*entry->anonymousBytes, quint64(4 << 20));
}

namespace {

// How many of this process's descriptors are open on a file of /proc/PID.
int descriptorsOnProcess(pid_t pid)
{
    const QByteArray prefix = "/proc/" + QByteArray::number(pid) + '/';
    int count = 0;
    const QStringList names = QDir(QStringLiteral("/proc/self/fd"))
                                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        char target[256];
        const QByteArray link = "/proc/self/fd/" + name.toLatin1();
        const ssize_t length = ::readlink(link.constData(), target, sizeof target);
        if (length > 0 && QByteArrayView(target, length).startsWith(prefix))
            ++count;
    }
    return count;
}

} // namespace

// The records read at every reading stay open from one reading to the next and are read again from
// their start: a later reading opens nothing, sees what changed since, and reads what a table opening
// them afresh reads; once the process has ended, the next listing closes them.
TEST(ProcessTable, TheRecordsReadAtEveryReadingStayOpenUntilTheProcessEnds)
{
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(go[1]);
        char byte = 0;
        if (::read(go[0], &byte, 1) == 1)
            ::prctl(PR_SET_NAME, "renamed");
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    ::close(go[0]);
    const LinuxProcessTable table;
    const quint64 start = table.filesOpened();
    const auto first = table.stat(child);
    const bool firstIo = table.io(child).has_value();
    const quint64 opened = table.filesOpened() - start;

    const char byte = 'g';
    int state = 0;
    const bool renamed
        = ::write(go[1], &byte, 1) == 1 && ::waitpid(child, &state, WUNTRACED) == child && WIFSTOPPED(state);
    ::close(go[1]);
    const auto second = table.stat(child);
    const auto secondIo = table.io(child);
    const quint64 openedAgain = table.filesOpened() - start - opened;
    const auto [freshStat, freshIo] = [child] {
        const LinuxProcessTable fresh;
        return std::pair { fresh.stat(child), fresh.io(child) };
    }();
    const int keptWhileRunning = descriptorsOnProcess(child);

    ::kill(child, SIGKILL);
    ::waitpid(child, &state, 0);
    const auto listed = table.allProcesses();
    const int keptAfterItEnded = descriptorsOnProcess(child);

    ASSERT_TRUE(renamed);
    ASSERT_TRUE(first && firstIo && second && secondIo);
    EXPECT_EQ(opened, 2u);
    EXPECT_EQ(openedAgain, 0u) << "the second reading opens nothing";
    EXPECT_NE(first->command, "renamed");
    EXPECT_EQ(second->command, "renamed");
    EXPECT_EQ(second, freshStat);
    EXPECT_EQ(secondIo, freshIo);
    EXPECT_EQ(keptWhileRunning, 2);
    ASSERT_TRUE(listed);
    EXPECT_EQ(keptAfterItEnded, 0);
    EXPECT_FALSE(table.stat(child).has_value());
}

// A copied tree's file would still read after it was removed, so there each reading opens its files.
TEST(ProcessTable, ACopiedTreeIsReadAfreshEachTime)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString stat = root.filePath(QStringLiteral("proc/10/stat"));
    writeProcFile(stat, "10 (editor) S 1 10 10 0 -1 4194560 0 0 0 0 7 3 0 0 20 0 1 0 500 1000 250 1");
    const LinuxProcessTable table { SystemRoot(root.path()) };
    EXPECT_TRUE(table.stat(10).has_value());
    ASSERT_TRUE(QFile::remove(stat));
    EXPECT_FALSE(table.stat(10).has_value());
    EXPECT_EQ(table.filesOpened(), 2u);
}

// In a tree that is not the kernel's /proc another program may put a pipe at a record's name: it is
// refused by its type, never read (each pipe here has a writer and text waiting, so a reader that took
// it would read that text), and the list leaves the process out.
TEST(ProcessTable, APipeAtARecordsNameIsNotRead)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeProcFile(root.filePath(QStringLiteral("proc/11/stat")),
                  "11 (editor) S 1 11 11 0 -1 4194560 0 0 0 0 7 3 0 0 20 0 1 0 500 1000 250 1");
    writeProcFile(root.filePath(QStringLiteral("proc/11/cmdline")), QByteArray("editor\0notes.txt\0", 17));
    std::vector<FileDescriptor> writers; // closed at the end, whatever fails
    for (const char *name : { "proc/10/stat", "proc/10/statm", "proc/10/status", "proc/10/io",
                              "proc/10/cmdline", "proc/uptime" }) {
        const QByteArray path = QFile::encodeName(root.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("proc/10"))));
        ASSERT_EQ(::mkfifo(path.constData(), 0600), 0) << name;
        writers.emplace_back(::open(path.constData(), O_RDWR | O_CLOEXEC));
        const int writer = writers.back().get();
        ASSERT_GE(writer, 0) << name;
        static constexpr char text[]
            = "10 (pipe) S 1 10 10 0 -1 4194560 0 0 0 0 7 3 0 0 20 0 1 0 500 1000 250 1\0pipe";
        ASSERT_EQ(::write(writer, text, sizeof text), ssize_t(sizeof text)) << name;
    }
    const LinuxProcessTable table { SystemRoot(root.path()) };
    EXPECT_FALSE(table.stat(10).has_value());
    EXPECT_FALSE(table.io(10).has_value());
    EXPECT_EQ(table.commandLine(10), QStringList());
    EXPECT_FALSE(table.ticksSinceBoot().has_value());
    EXPECT_EQ(table.commandLine(11), QStringList({ QStringLiteral("editor"), QStringLiteral("notes.txt") }));
    const auto listed = table.allProcesses();
    ASSERT_TRUE(listed);
    QList<qint32> pids;
    for (const ProcessEntry &entry : *listed)
        pids.append(entry.pid);
    EXPECT_FALSE(pids.contains(10));
}

// The most a footprint can be: resident size, anonymous memory and swap, and the pages the kernel's
// counters may lag behind (four counters, a delta below max(32, 2 × cores) pages on each core, and 64
// events a thread on older kernels). None where it cannot be told.
TEST(ProcessTable, TheCeilingOfAFootprint)
{
    const auto stat = [](quint64 residentPages, qint64 threads, bool kernelThread = false) {
        ProcessStat s { "app", 'S', 1, 0, 0, 50, threads, residentPages };
        s.kernelThread = kernelThread;
        return s;
    };
    constexpr quint64 page = 4096;
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    const struct {
        const char *what;
        ProcessStat stat;
        std::optional<quint64> anonymous;
        int cpus;
        std::optional<quint64> ceiling;
    } rows[] = {
        { "4 cores, 1 thread", stat(100, 1), 8192, 4, (100 + 4 * 32 * 4 + 64) * page + 8192 },
        { "64 cores, 10 threads", stat(100, 10), 0, 64, (100 + 4 * 128 * 64 + 640) * page },
        { "no threads told", stat(0, 0), 0, 1, (4 * 32 + 64) * page },
        { "no anonymous memory told", stat(100, 1), std::nullopt, 4, std::nullopt },
        { "cores not known", stat(100, 1), 0, 0, std::nullopt },
        { "kernel thread", stat(0, 1, true), 0, 4, std::nullopt },
        { "beyond 64 bits", stat(largest / page, 1), 0, 4, largest },
        { "anonymous beyond 64 bits", stat(1, 1), largest - 10, 4, largest },
    };
    for (const auto &row : rows)
        EXPECT_EQ(footprintCeiling(row.stat, row.anonymous, page, row.cpus), row.ceiling) << row.what;

    // The table counts the cores its root names as possible.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const ProcessStat s = stat(100, 1);
    EXPECT_EQ(LinuxProcessTable(SystemRoot(root.path())).footprintCeiling(s, 0), std::nullopt);
    writeProcFile(root.filePath(QStringLiteral("sys/devices/system/cpu/possible")), "0-3,8\n");
    const LinuxProcessTable table { SystemRoot(root.path()) };
    EXPECT_EQ(table.footprintCeiling(s, 0), footprintCeiling(s, 0, table.pageSize(), 5));
}

// A process with memory of its own, measured while it stands still: its footprint is
// not above its ceiling.
TEST(ProcessTable, AFootprintIsNotAboveItsCeiling)
{
    const StoppedChild child(16 << 20, true);
    ASSERT_TRUE(child.ready());
    const LinuxProcessTable table;
    const auto all = table.allProcesses();
    const auto footprint = table.footprintBytes(child.pid());
    ASSERT_TRUE(all && footprint);
    const auto entry = std::find_if(all->cbegin(), all->cend(),
                                    [&child](const ProcessEntry &e) { return e.pid == child.pid(); });
    ASSERT_NE(entry, all->cend());
    ASSERT_TRUE(entry->stat);
    EXPECT_GE(*footprint, quint64(16 << 20));
    const auto ceiling = table.footprintCeiling(*entry->stat, entry->anonymousBytes);
    ASSERT_TRUE(ceiling);
    EXPECT_LE(*footprint, *ceiling);
}

TEST(ProcessTable, TicksSinceBootFromUptime)
{
    const struct {
        const char *uptime;
        std::optional<double> seconds;
    } cases[] = {
        { "1234.56 4321.00\n", 1234.56 }, { "7.05 1.00", 7.05 },      { "12 3", 12 },
        { "12.5 3", std::nullopt },       { "x.10 3", std::nullopt }, { "", std::nullopt },
    };
    for (const auto &each : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        writeProcFile(root.filePath(QStringLiteral("proc/uptime")), each.uptime);
        const LinuxProcessTable table { SystemRoot(root.path()) };
        const auto ticks = table.ticksSinceBoot();
        ASSERT_EQ(ticks.has_value(), each.seconds.has_value()) << each.uptime;
        if (ticks) {
            EXPECT_EQ(*ticks, quint64(std::llround(*each.seconds * 100)) * table.ticksPerSecond() / 100)
                << each.uptime;
        }
    }
    QTemporaryDir empty;
    EXPECT_EQ(LinuxProcessTable(SystemRoot(empty.path())).ticksSinceBoot(), std::nullopt);
    EXPECT_TRUE(LinuxProcessTable().ticksSinceBoot().has_value());
}

// The executable is the file the link names, also once deleted; a program started from a file in
// memory has none on disk.
TEST(ProcessTable, TheExecutableIsTheFileTheLinkNames)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const struct {
        qint32 pid;
        const char *link;
        std::optional<QString> executable;
    } cases[] = {
        { 10, "/usr/bin/bash", QStringLiteral("/usr/bin/bash") },
        { 11, "/opt/tool/run (deleted)", QStringLiteral("/opt/tool/run") },
        { 12, "/memfd:sealed-e5c75b46de7f (deleted)", std::nullopt },
        { 13, "/memfd:runc_cloned:/proc/self/exe (deleted)", std::nullopt },
    };
    const QDir proc(root.filePath(QStringLiteral("proc")));
    for (const auto &each : cases) {
        const QString folder = QString::number(each.pid);
        ASSERT_TRUE(proc.mkpath(folder));
        ASSERT_EQ(::symlink(each.link,
                            QFile::encodeName(proc.filePath(folder + QStringLiteral("/exe"))).constData()),
                  0);
    }
    const LinuxProcessTable table { SystemRoot(root.path()) };
    for (const auto &each : cases)
        EXPECT_EQ(table.executablePath(each.pid), each.executable) << each.link;
    EXPECT_EQ(table.executablePath(14), std::nullopt) << "a process that is gone";
}

// Only the numeric entries of /proc are processes: "self", "sys" and a zero are not.
TEST(ProcessTable, CountsTheNumericEntriesOfProc)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    for (const char *name :
         { "proc/1", "proc/42", "proc/4194304", "proc/self", "proc/sys", "proc/0", "proc/12a" })
        ASSERT_TRUE(QDir(root.path()).mkpath(QString::fromLatin1(name)));
    EXPECT_EQ(countProcesses(SystemRoot(root.path())), 3);
    EXPECT_EQ(countProcesses(SystemRoot(root.path() + QStringLiteral("/missing"))), 0);
    EXPECT_GE(countProcesses(), 1);
}

TEST(InhibitorLocks, ShapeOfWhatLogindLists)
{
    // Without a system bus (a container) the locks cannot be read; with one, each lock has a mode.
    const auto locks = LogindInhibitors(500).read();
    if (!locks)
        GTEST_SKIP() << "logind is not reachable here";
    for (const Inhibitor &lock : *locks) {
        EXPECT_FALSE(lock.what.isEmpty());
        EXPECT_TRUE(lock.mode == QLatin1String("block") || lock.mode == QLatin1String("delay"));
    }
}
