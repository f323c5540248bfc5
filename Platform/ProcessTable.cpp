#include "Platform/ProcessTable.h"

#include <QFile>

#include <unistd.h>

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
    // state(3) ppid(4) … utime(14) stime(15) … num_threads(20) … starttime(22) vsize(23) rss(24)
    if (fields.size() < 22 || fields[0].size() != 1)
        return std::nullopt;
    const auto parent = procfs::parseSigned(fields[1]);
    const auto user = procfs::parseUnsigned(fields[11]);
    const auto system = procfs::parseUnsigned(fields[12]);
    const auto threads = procfs::parseSigned(fields[17]);
    const auto start = procfs::parseUnsigned(fields[19]);
    const auto rss = procfs::parseSigned(fields[21]);
    if (!parent || !user || !system || !threads || !start || !rss)
        return std::nullopt;
    ProcessStat stat;
    stat.command = text.sliced(open + 1, close - open - 1).toByteArray();
    stat.state = fields[0][0];
    stat.parent = static_cast<qint32>(*parent);
    stat.userTicks = *user;
    stat.systemTicks = *system;
    stat.startTicks = *start;
    stat.threads = *threads;
    stat.residentPages = *rss > 0 ? static_cast<quint64>(*rss) : 0;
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

std::optional<quint64> parseFootprint(QByteArrayView smapsRollup)
{
    const auto clean = procfs::keyedNumber(smapsRollup, "Private_Clean");
    const auto dirty = procfs::keyedNumber(smapsRollup, "Private_Dirty");
    if (!clean || !dirty)
        return std::nullopt;
    const quint64 swap = procfs::keyedNumber(smapsRollup, "SwapPss").value_or(0);
    return (*clean + *dirty + swap) * 1024;
}

LinuxProcessTable::LinuxProcessTable(SystemRoot root)
    : m_root(std::move(root))
{
}

QByteArray LinuxProcessTable::processPath(qint32 pid, const char *file) const
{
    return m_root.path("proc/" + QByteArray::number(pid) + '/' + file);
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
    if (!procfs::exists(folder))
        return std::nullopt;
    QList<ProcessEntry> entries;
    for (const QByteArray &name : procfs::folderEntries(folder)) {
        const auto pid = procfs::parseUnsigned(name);
        if (!pid || *pid == 0 || *pid > 0x7FFFFFFF)
            continue;
        // The status file is small and readable for every process; a process that ended meanwhile
        // has none and is left out.
        const auto status = procfs::readFile(processPath(static_cast<qint32>(*pid), "status"), 16 * 1024);
        if (!status)
            continue;
        if (const auto uid = parseEffectiveUid(*status))
            entries.append(ProcessEntry { static_cast<qint32>(*pid), *uid, parseAnonymousBytes(*status) });
    }
    return entries;
}

std::optional<ProcessStat> LinuxProcessTable::stat(qint32 pid) const
{
    const auto text = procfs::readFile(processPath(pid, "stat"), 4096);
    return text ? parseProcessStat(*text) : std::nullopt;
}

std::optional<ProcessIo> LinuxProcessTable::io(qint32 pid) const
{
    const auto text = procfs::readFile(processPath(pid, "io"), 4096);
    return text ? parseProcessIo(*text) : std::nullopt;
}

std::optional<quint64> LinuxProcessTable::footprintBytes(qint32 pid) const
{
    const auto text = procfs::readFile(processPath(pid, "smaps_rollup"), 8192);
    return text ? parseFootprint(*text) : std::nullopt;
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
    const auto text = procfs::readFile(processPath(pid, "cmdline"), 256 * 1024);
    if (!text)
        return arguments;
    for (const QByteArray &argument : text->split('\0'))
        arguments.append(QString::fromUtf8(argument));
    // The list ends with a NUL, which leaves one empty piece behind.
    if (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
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
