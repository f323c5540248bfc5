#include "Platform/ProcessTable.h"

#include "OrvaneCore/FileReading.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace orvane::platform {

std::optional<ProcessStat> parseProcessStat(QByteArrayView text)
{
    const qsizetype open = text.indexOf('(');
    // The name ends at the last ")" of the line: it may contain ") " itself.
    qsizetype close = -1;
    for (qsizetype i = text.size() - 1; i > open; --i) {
        if (text[i] == ')') {
            close = i;
            break;
        }
    }
    if (open < 0 || close < 0)
        return std::nullopt;
    const auto fields = procfs::words(text.sliced(close + 1), 22);
    // state(3) ppid(4) … flags(9) minflt(10) cminflt(11) majflt(12) cmajflt(13) utime(14) stime(15) …
    // num_threads(20) … starttime(22) vsize(23) rss(24)
    if (fields.size() < 22 || fields[0].size() != 1)
        return std::nullopt;
    const auto parent = procfs::parseSigned(fields[1]);
    const auto flags = procfs::parseUnsigned(fields[6]);
    const auto minor = procfs::parseUnsigned(fields[7]);
    const auto major = procfs::parseUnsigned(fields[9]);
    const auto user = procfs::parseUnsigned(fields[11]);
    const auto system = procfs::parseUnsigned(fields[12]);
    const auto threads = procfs::parseSigned(fields[17]);
    const auto start = procfs::parseUnsigned(fields[19]);
    const auto rss = procfs::parseSigned(fields[21]);
    if (!parent || !flags || !minor || !major || !user || !system || !threads || !start || !rss)
        return std::nullopt;
    constexpr quint64 kernelThreadFlag = 0x00200000; // PF_KTHREAD
    ProcessStat stat;
    stat.command = text.sliced(open + 1, close - open - 1).toByteArray();
    stat.state = fields[0][0];
    stat.parent = static_cast<qint32>(*parent);
    stat.userTicks = *user;
    stat.systemTicks = *system;
    stat.startTicks = *start;
    stat.threads = *threads;
    stat.residentPages = *rss > 0 ? static_cast<quint64>(*rss) : 0;
    stat.kernelThread = (*flags & kernelThreadFlag) != 0;
    stat.minorFaults = *minor;
    stat.majorFaults = *major;
    return stat;
}

std::optional<ProcessIo> parseProcessIo(QByteArrayView text)
{
    const auto read = procfs::keyedNumber(text, "read_bytes");
    const auto written = procfs::keyedNumber(text, "write_bytes");
    if (!read || !written)
        return std::nullopt;
    return ProcessIo { *read, *written };
}

std::optional<quint32> parseEffectiveUid(QByteArrayView status)
{
    const qsizetype at = status.indexOf("\nUid:");
    if (at < 0)
        return std::nullopt;
    qsizetype end = status.indexOf('\n', at + 1);
    if (end < 0)
        end = status.size();
    const auto ids = procfs::words(status.sliced(at + 5, end - at - 5), 2);
    if (ids.size() < 2)
        return std::nullopt;
    const auto uid = procfs::parseUnsigned(ids[1]);
    if (!uid || *uid > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<quint32>(*uid);
}

std::optional<quint64> parseAnonymousBytes(QByteArrayView status)
{
    const auto anonymous = procfs::keyedNumber(status, "RssAnon");
    if (!anonymous)
        return std::nullopt;
    return (*anonymous + procfs::keyedNumber(status, "VmSwap").value_or(0)) * 1024;
}

std::optional<std::optional<quint64>> parseStatmAnonymousBytes(QByteArrayView statm, quint64 pageSize)
{
    const auto fields = procfs::words(statm, 3);
    if (fields.size() < 3)
        return std::nullopt;
    const auto size = procfs::parseUnsigned(fields[0]);
    const auto resident = procfs::parseUnsigned(fields[1]);
    const auto shared = procfs::parseUnsigned(fields[2]);
    if (!size || !resident || !shared || *shared > *resident)
        return std::nullopt;
    if (*size == 0)
        return std::optional<quint64>(); // no memory of its own
    return std::optional<quint64>((*resident - *shared) * pageSize);
}

bool parseSwapInUse(QByteArrayView swaps)
{
    // "Filename Type Size Used Priority", then one line for each area, its sizes in KiB (a name's
    // blanks are written as octal escapes).
    const auto rows = procfs::lines(swaps);
    if (rows.isEmpty() || !rows.front().startsWith("Filename"))
        return true;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (rows[i].trimmed().isEmpty())
            continue;
        const auto fields = procfs::words(rows[i], 4);
        const auto used = fields.size() == 4 ? procfs::parseUnsigned(fields[3]) : std::nullopt;
        if (!used || *used > 0)
            return true;
    }
    return false;
}

std::optional<quint64> parseFootprint(QByteArrayView smapsRollup)
{
    const auto clean = procfs::keyedNumber(smapsRollup, "Private_Clean");
    const auto dirty = procfs::keyedNumber(smapsRollup, "Private_Dirty");
    if (!clean || !dirty)
        return std::nullopt;
    const quint64 swap = procfs::keyedNumber(smapsRollup, "SwapPss").value_or(0);
    return (*clean + *dirty + swap) * 1024;
}

std::optional<quint64> footprintCeiling(const ProcessStat &stat, std::optional<quint64> anonymousBytes,
                                        quint64 pageSize, int cpus)
{
    if (!anonymousBytes || cpus <= 0 || pageSize == 0 || stat.kernelThread)
        return std::nullopt;
    constexpr quint64 counters = 4; // file, anonymous, shared memory, swap entries
    const quint64 cores = quint64(cpus);
    const quint64 perCore = std::max<quint64>(32, 2 * cores);
    const quint64 perThread = 64;
    const quint64 threads = quint64(std::max<qint64>(stat.threads, 1));
    const quint64 marginPages = counters * perCore * cores + perThread * threads;
    // RssAnon is among the resident pages, so resident + (RssAnon + VmSwap) is above resident + swap.
    constexpr quint64 largest = std::numeric_limits<quint64>::max();
    const quint64 pages = stat.residentPages + marginPages;
    if (pages < stat.residentPages || pages > largest / pageSize)
        return largest;
    const quint64 bytes = pages * pageSize;
    return bytes > largest - *anonymousBytes ? largest : bytes + *anonymousBytes;
}

// Each process's stat, statm (or status) and io are read at every reading. The kernel makes the text
// of such a record anew whenever it is read from its start, so the descriptor opened at the first
// reading serves the later ones: one pread in place of an openat, a read and a close, and the kernel
// neither looks the file up nor sets it up again. A descriptor belongs to the process it was opened
// for, not to its number: once that process has ended its reads fail (ESRCH), and a later process
// given the same number is opened afresh.
struct LinuxProcessTable::KeptRecords {
    std::mutex lock;
    std::unordered_map<quint64, FileDescriptor> open;
    // Each kept record holds a descriptor and a page of the kernel's memory: at most a quarter of the
    // descriptors this process may open are kept, and never more than 512 (2 MiB of kernel memory); the
    // records beyond them are opened at each reading as before.
    std::size_t budget = 0;

    static quint64 key(qint32 pid, Record record) { return (quint64(quint32(pid)) << 2) | quint64(record); }
    static qint32 pidOf(quint64 key) { return qint32(key >> 2); }
};

namespace {

// The whole of an open record from its start, into a buffer of this thread (valid until its next
// read); none when it cannot be read (a kept record of a process that ended).
std::optional<QByteArrayView> readWhole(int fd, qsizetype limit)
{
    // These files are one record each, which the kernel writes whole at the first read (a regular
    // file's short read is its end too): a read that does not fill the buffer has the whole file, so
    // the read that would only say "the end" is not made. A full buffer is doubled and read on, from
    // where the kernel's copy of the record left off.
    thread_local QByteArray buffer(4096, Qt::Uninitialized);
    qsizetype used = 0;
    while (true) {
        const qsizetype room = std::min(buffer.size(), limit) - used;
        if (room <= 0)
            break;
        const ssize_t got = ::pread(fd, buffer.data() + used, static_cast<size_t>(room), off_t(used));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        used += got;
        if (got < room) // the whole record, or the end of the file
            break;
        if (used == buffer.size() && buffer.size() < limit)
            buffer.resize(std::min(buffer.size() * 2, limit));
    }
    return QByteArrayView(buffer.constData(), used);
}

const char *recordName(int record)
{
    static constexpr const char *names[] = { "stat", "statm", "status", "io" };
    return names[record];
}

} // namespace

LinuxProcessTable::LinuxProcessTable(SystemRoot root)
    : m_root(std::move(root))
    , m_proc(::open(m_root.path("proc").constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{
    if (const auto text = procfs::readLine(m_root.path("sys/devices/system/cpu/possible"))) {
        if (const auto cores = procfs::parseCpuList(*text))
            m_possibleCores = int(cores->size());
    }
    struct statfs system { };
    if (!m_proc || ::fstatfs(m_proc.get(), &system) != 0 || system.f_type != PROC_SUPER_MAGIC)
        return;
    m_kernelProc = true;
    rlimit descriptors {};
    if (::getrlimit(RLIMIT_NOFILE, &descriptors) != 0)
        return;
    m_kept = std::make_unique<KeptRecords>();
    m_kept->budget = descriptors.rlim_cur == RLIM_INFINITY
        ? 512
        : std::min<std::size_t>(512, std::size_t(descriptors.rlim_cur / 4));
}

LinuxProcessTable::~LinuxProcessTable() = default;

QByteArray LinuxProcessTable::processPath(qint32 pid, const char *file) const
{
    return m_root.path("proc/" + QByteArray::number(pid) + '/' + file);
}

std::optional<QByteArrayView> LinuxProcessTable::readRecord(qint32 pid, const char *file,
                                                            qsizetype limit) const
{
    char relative[64];
    auto [end, failed] = std::to_chars(relative, relative + 16, pid);
    if (failed != std::errc())
        return std::nullopt;
    const size_t length = std::strlen(file);
    if (length + 2 > sizeof(relative) - size_t(end - relative))
        return std::nullopt;
    *end++ = '/';
    std::memcpy(end, file, length + 1);
    return readProcFile(relative, limit);
}

FileDescriptor LinuxProcessTable::openProcFile(const char *relative) const
{
    m_opened.fetch_add(1, std::memory_order_relaxed);
    // Opened without blocking: outside the kernel's own /proc (a copied tree) another program may have
    // put a pipe at the record's name, which is then refused, as is anything but a file. The kernel's
    // records are files that nothing else can replace, so they are not checked.
    constexpr int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    FileDescriptor fd(m_proc ? ::openat(m_proc.get(), relative, flags)
                             : ::open(m_root.path(QByteArray("proc/") + relative).constData(), flags));
    if (fd && !m_kernelProc) {
        struct stat facts { };
        if (::fstat(fd.get(), &facts) != 0 || !S_ISREG(facts.st_mode))
            return FileDescriptor();
    }
    return fd;
}

std::optional<QByteArrayView> LinuxProcessTable::readProcFile(const char *relative, qsizetype limit) const
{
    const FileDescriptor fd = openProcFile(relative);
    return fd ? readWhole(fd.get(), limit) : std::nullopt;
}

std::optional<QByteArrayView> LinuxProcessTable::readKeptRecord(qint32 pid, Record record,
                                                                qsizetype limit) const
{
    if (!m_kept)
        return readRecord(pid, recordName(int(record)), limit);
    const quint64 key = KeptRecords::key(pid, record);
    const std::lock_guard guard(m_kept->lock);
    if (const auto kept = m_kept->open.find(key); kept != m_kept->open.end()) {
        if (const auto text = readWhole(kept->second.get(), limit))
            return text;
        // The process it was opened for has ended; another may have its number now.
        m_kept->open.erase(kept);
    }
    char relative[32];
    auto [end, failed] = std::to_chars(relative, relative + 16, pid);
    if (failed != std::errc())
        return std::nullopt;
    *end++ = '/';
    std::strcpy(end, recordName(int(record)));
    FileDescriptor fd = openProcFile(relative);
    if (!fd)
        return std::nullopt;
    const auto text = readWhole(fd.get(), limit);
    if (text && m_kept->open.size() < m_kept->budget)
        m_kept->open.emplace(key, std::move(fd));
    return text;
}

bool LinuxProcessTable::swapMayBeInUse() const
{
    const auto swaps = readProcFile("swaps", 64 * 1024);
    return !swaps || parseSwapInUse(*swaps);
}

std::optional<ProcessEntry> LinuxProcessTable::entryWithoutStatus(qint32 pid) const
{
    const auto statm = readKeptRecord(pid, Record::statm, 1024);
    const auto anonymous = statm ? parseStatmAnonymousBytes(*statm, pageSize()) : std::nullopt;
    if (!anonymous)
        return std::nullopt;
    // The kernel makes the folder of a process (dr-xr-xr-x) belong to its effective user and group,
    // always, where the files inside belong to the superuser once the process is not dumpable.
    struct stat folder { };
    char name[16];
    const auto [end, failed] = std::to_chars(name, name + sizeof(name) - 1, pid);
    if (failed != std::errc())
        return std::nullopt;
    *end = '\0';
    const int looked = m_proc ? ::fstatat(m_proc.get(), name, &folder, 0)
                              : ::stat(m_root.path(QByteArray("proc/") + name).constData(), &folder);
    if (looked != 0 || !S_ISDIR(folder.st_mode))
        return std::nullopt;
    return ProcessEntry { pid, static_cast<quint32>(folder.st_uid), *anonymous, std::nullopt };
}

bool LinuxProcessTable::isAvailable() const
{
    return procfs::exists(m_root.path("proc/self/stat"));
}

qsizetype countProcesses(const SystemRoot &root)
{
    qsizetype count = 0;
    for (const QByteArray &name : procfs::folderEntries(root.path("proc"))) {
        const auto pid = procfs::parseUnsigned(name);
        if (pid && *pid > 0 && *pid <= 0x7FFFFFFF)
            ++count;
    }
    return count;
}

std::optional<QList<ProcessEntry>> LinuxProcessTable::allProcesses() const
{
    const QByteArray folder = m_root.path("proc");
    const FolderStream listing = FolderStream::open(folder.constData());
    if (!listing)
        return procfs::exists(folder) ? std::optional(QList<ProcessEntry> {}) : std::nullopt;
    // Without swap in use no process has memory in it (VmSwap 0), and a process's user and
    // anonymous memory come cheaper than from its status, one of the dearest files of /proc (some
    // fifty lines of masks and lists): from its folder's owner and its statm.
    const bool readStatus = swapMayBeInUse();
    QList<ProcessEntry> entries;
    std::vector<qint32> listed;
    while (const dirent *item = ::readdir(listing.get())) {
        const auto number = procfs::parseUnsigned(QByteArrayView(item->d_name));
        if (!number || *number == 0 || *number > 0x7FFFFFFF)
            continue;
        const auto pid = static_cast<qint32>(*number);
        listed.push_back(pid);
        // "stat" and "status" are small and readable for every process; a process that ended
        // meanwhile has neither and is left out.
        auto processStat = stat(pid);
        if (!processStat)
            continue;
        // A kernel thread runs with the kernel's own credentials (the superuser) and has no memory
        // of its own: its status has nothing more to say (about half of the processes of a computer).
        if (processStat->kernelThread) {
            entries.append(ProcessEntry { pid, 0, std::nullopt, std::move(processStat) });
            continue;
        }
        if (!readStatus) {
            if (auto entry = entryWithoutStatus(pid)) {
                entry->stat = std::move(processStat);
                entries.append(std::move(*entry));
                continue;
            }
            // A tree without statm (or a process that ended meanwhile, whose status is gone too).
        }
        const auto status = readKeptRecord(pid, Record::status, 16 * 1024);
        if (!status)
            continue;
        if (const auto uid = parseEffectiveUid(*status))
            entries.append(ProcessEntry { pid, *uid, parseAnonymousBytes(*status), std::move(processStat) });
    }
    forgetAllBut(std::move(listed));
    return entries;
}

void LinuxProcessTable::forgetAllBut(std::vector<qint32> listed) const
{
    if (!m_kept)
        return;
    std::sort(listed.begin(), listed.end());
    const std::lock_guard guard(m_kept->lock);
    std::erase_if(m_kept->open, [&listed](const auto &kept) {
        return !std::binary_search(listed.begin(), listed.end(), KeptRecords::pidOf(kept.first));
    });
}

std::optional<ProcessStat> LinuxProcessTable::stat(qint32 pid) const
{
    const auto text = readKeptRecord(pid, Record::stat, 4096);
    return text ? parseProcessStat(*text) : std::nullopt;
}

std::optional<ProcessIo> LinuxProcessTable::io(qint32 pid) const
{
    const auto text = readKeptRecord(pid, Record::io, 4096);
    return text ? parseProcessIo(*text) : std::nullopt;
}

std::optional<quint64> LinuxProcessTable::footprintBytes(qint32 pid) const
{
    const auto text = readRecord(pid, "smaps_rollup", 8192);
    return text ? parseFootprint(*text) : std::nullopt;
}

std::optional<quint64> LinuxProcessTable::footprintCeiling(const ProcessStat &stat,
                                                           std::optional<quint64> anonymousBytes) const
{
    return platform::footprintCeiling(stat, anonymousBytes, pageSize(), m_possibleCores);
}

std::optional<QString> LinuxProcessTable::executablePath(qint32 pid) const
{
    auto target = procfs::readLink(processPath(pid, "exe"));
    if (!target || target->isEmpty())
        return std::nullopt;
    // A program started from a file in memory (runc, a sealed copy of itself) names it "/memfd:NAME
    // (deleted)": no file on disk stands behind it.
    if (target->startsWith("/memfd:"))
        return std::nullopt;
    if (target->endsWith(" (deleted)"))
        target->chop(int(sizeof(" (deleted)") - 1));
    return QFile::decodeName(*target);
}

QStringList LinuxProcessTable::commandLine(qint32 pid) const
{
    QStringList arguments;
    char relative[32];
    auto [end, failed] = std::to_chars(relative, relative + 16, pid);
    if (failed != std::errc())
        return arguments;
    std::strcpy(end, "/cmdline");
    // Another program may have put a pipe at the name in a tree that is not the kernel's: opened
    // without blocking and read only where it is a file; at most 256 KiB of it.
    const QByteArray path = m_proc ? QByteArray() : m_root.path(QByteArray("proc/") + relative);
    const auto opened
        = openFileToRead(m_proc ? m_proc.get() : AT_FDCWD, m_proc ? relative : path.constData());
    if (!opened)
        return arguments;
    const auto text = readStart(*opened, 256 * 1024);
    if (!text)
        return arguments;
    for (const QByteArray &argument : text->split('\0'))
        arguments.append(QString::fromUtf8(argument));
    // The list ends with a NUL, which leaves one empty piece behind.
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

std::optional<quint64> LinuxProcessTable::ticksSinceBoot() const
{
    // "/proc/uptime": the seconds since the start with two decimals, then the idle seconds.
    const auto text = readProcFile("uptime", 4096);
    if (!text)
        return std::nullopt;
    const auto words = procfs::words(*text, 1);
    if (words.isEmpty())
        return std::nullopt;
    const QByteArrayView uptime = words.first();
    const qsizetype point = uptime.indexOf('.');
    const auto whole = procfs::parseUnsigned(point < 0 ? uptime : uptime.first(point));
    const auto hundredths
        = point < 0 ? std::optional<quint64>(0) : procfs::parseUnsigned(uptime.sliced(point + 1));
    if (!whole || !hundredths || (point >= 0 && uptime.size() - point - 1 != 2))
        return std::nullopt;
    return *whole * ticksPerSecond() + *hundredths * ticksPerSecond() / 100;
}

quint32 LinuxProcessTable::ownUid() const
{
    return ::geteuid();
}

quint64 LinuxProcessTable::ticksPerSecond() const
{
    static const long ticks = ::sysconf(_SC_CLK_TCK);
    return ticks > 0 ? static_cast<quint64>(ticks) : 100;
}

quint64 LinuxProcessTable::pageSize() const
{
    static const long size = ::sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<quint64>(size) : 4096;
}

} // namespace orvane::platform
