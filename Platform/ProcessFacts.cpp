/*
 * Reads facts about single processes from their folders under /proc, with the text parsing kept in
 * free functions that need no file. LinuxProcessFacts reads the files anew on each call, except
 * for the boot time, which its constructor fetches once. Facts that cannot be read come back as
 * none, or as an empty list for threads.
 */
#include "Platform/ProcessFacts.h"

#include "Platform/ProcessTable.h"

#include <algorithm>

namespace orvane::platform {

std::optional<qint32> parseProcessGroup(QByteArrayView stat)
{
    // The name in brackets may hold spaces and brackets: the fields start after the last ")".
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // For "12 (a) b) S 1 12" the rest is "S 1 12", so the third word is the group, 12.
    const auto fields = procfs::words(stat.sliced(close + 1));
    // state(3) ppid(4) pgrp(5)
    if (fields.size() < 3)
        return std::nullopt;
    const auto group = procfs::parseSigned(fields[2]);
    if (!group || *group < 0 || *group > 0x7FFFFFFF)
        return std::nullopt;
    return static_cast<qint32>(*group);
}

std::optional<qint64> parseBootTime(QByteArrayView procStat)
{
    for (const QByteArrayView line : procfs::lines(procStat)) {
        const auto fields = procfs::words(line);
        // The line must consist of just the key and its value.
        if (fields.size() == 2 && fields[0] == "btime")
            return procfs::parseSigned(fields[1]);
    }
    return std::nullopt;
}

QDateTime startDate(qint64 bootSeconds, quint64 startTicks, quint64 ticksPerSecond)
{
    const quint64 perSecond = ticksPerSecond > 0 ? ticksPerSecond : 100;
    // Whole seconds and leftover ticks are converted apart, which keeps the milliseconds without
    // multiplying the full tick count. Boot at 1000 s and 250 ticks at 100 per second give 1000000
    // + 2000 + 500 = 1002500 ms. A rate of 0 is taken as 100, so nothing divides by zero.
    const qint64 millis = bootSeconds * 1000 + static_cast<qint64>(startTicks / perSecond) * 1000
        + static_cast<qint64>((startTicks % perSecond) * 1000 / perSecond);
    return QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC);
}

LinuxProcessFacts::LinuxProcessFacts(SystemRoot root)
    : m_root(std::move(root))
{
    if (const auto text = procfs::readFile(m_root.path("proc/stat")))
        m_bootTime = parseBootTime(*text);
}

QByteArray LinuxProcessFacts::processPath(qint32 pid, const char *file) const
{
    return m_root.path("proc/" + QByteArray::number(pid) + '/' + file);
}

std::optional<quint32> LinuxProcessFacts::effectiveUid(qint32 pid) const
{
    const auto text = procfs::readFile(processPath(pid, "status"), 16 * 1024);
    return text ? parseEffectiveUid(*text) : std::nullopt;
}

std::optional<qint32> LinuxProcessFacts::processGroup(qint32 pid) const
{
    const auto text = procfs::readFile(processPath(pid, "stat"), 4096);
    return text ? parseProcessGroup(*text) : std::nullopt;
}

std::optional<QByteArray> LinuxProcessFacts::cgroup(qint32 pid) const
{
    return procfs::readFile(processPath(pid, "cgroup"), 64 * 1024);
}

QList<qint32> LinuxProcessFacts::threadIds(qint32 pid) const
{
    QList<qint32> ids;
    for (const QByteArray &name : procfs::folderEntries(processPath(pid, "task"))) {
        const auto tid = procfs::parseUnsigned(name);
        if (tid && *tid > 0 && *tid <= 0x7FFFFFFF)
            ids.append(static_cast<qint32>(*tid));
    }
    // The folder has no fixed order, so the ids are sorted first: for pid 50, the threads 60, 50
    // and 12 come out as 50, 12, 60.
    std::sort(ids.begin(), ids.end());
    // The main thread's id is the pid: it goes first.
    if (ids.removeOne(pid))
        ids.prepend(pid);
    return ids;
}

std::optional<qint64> LinuxProcessFacts::bootTime() const
{
    return m_bootTime;
}

} // namespace orvane::platform
