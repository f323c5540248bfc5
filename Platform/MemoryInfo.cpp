/*
 * Turns the kernel's memory texts into one set of figures with a pressure level. The reader only
 * gathers the texts and adds up zram's sizes; the parsing and the thresholds are free functions
 * over text and numbers, which can be run without a real machine. The stall averages decide the
 * level when they can be parsed, and the share of available memory only when they cannot.
 */
#include "Platform/MemoryInfo.h"

#include <unistd.h>

namespace orvane::platform {

namespace {

std::optional<double> averageAfter(QByteArrayView line, QByteArrayView key)
{
    // With the key "avg10=", the line "some avg10=1.50 avg60=0.40" gives 1.5 from its second word.
    for (const QByteArrayView word : procfs::words(line)) {
        if (!word.startsWith(key))
            continue;
        bool ok = false;
        const double value = word.sliced(key.size()).toByteArray().toDouble(&ok);
        if (ok)
            return value;
    }
    return std::nullopt;
}

quint64 kilobytes(QByteArrayView meminfo, QByteArrayView key)
{
    // A missing row counts as 0, so it only drops out of a sum. The rows count units of 1024
    // bytes: 16 becomes 16384.
    return procfs::keyedNumber(meminfo, key).value_or(0) * 1024;
}

} // namespace

std::optional<PressureStall> parsePressureStall(QByteArrayView text)
{
    std::optional<double> some;
    std::optional<double> full;
    for (const QByteArrayView line : procfs::lines(text)) {
        if (line.startsWith("some "))
            some = averageAfter(line, "avg10=");
        else if (line.startsWith("full "))
            full = averageAfter(line, "avg10=");
    }
    // The "some" line is required; a missing "full" line counts as 0 and so cannot raise the
    // level.
    if (!some)
        return std::nullopt;
    return PressureStall { *some, full.value_or(0) };
}

MemoryPressureLevel pressureLevel(const std::optional<PressureStall> &stall, quint64 availableBytes,
                                  quint64 totalBytes)
{
    if (stall) {
        // Critical is tested first, as 40 would also pass the test for a warning. The limit on
        // full is strict: 12 and 5.0 give a warning, 12 and 5.1 critical.
        if (stall->someAvg10 >= 40 || stall->fullAvg10 > 5)
            return MemoryPressureLevel::critical;
        if (stall->someAvg10 >= 10)
            return MemoryPressureLevel::warning;
        return MemoryPressureLevel::normal;
    }
    // Without a total there is no share to work out, and the division below would be by 0.
    if (totalBytes == 0)
        return MemoryPressureLevel::normal;
    const double available = static_cast<double>(availableBytes) / static_cast<double>(totalBytes);
    if (available < 0.05)
        return MemoryPressureLevel::critical;
    if (available < 0.10)
        return MemoryPressureLevel::warning;
    return MemoryPressureLevel::normal;
}

std::optional<MemoryFigures> memoryFigures(QByteArrayView meminfo, std::optional<QByteArrayView> pressure,
                                           quint64 zramCompressedBytes)
{
    MemoryFigures figures;
    figures.totalBytes = kilobytes(meminfo, "MemTotal");
    if (figures.totalBytes == 0)
        return std::nullopt;
    figures.appBytes = kilobytes(meminfo, "AnonPages");
    figures.wiredBytes = kilobytes(meminfo, "Unevictable") + kilobytes(meminfo, "SUnreclaim")
        + kilobytes(meminfo, "KernelStack") + kilobytes(meminfo, "PageTables");
    const quint64 zswap = kilobytes(meminfo, "Zswap");
    // One source or the other, never their sum: zram counts only while the zswap pool is empty or
    // not reported.
    figures.compressedBytes = zswap > 0 ? zswap : zramCompressedBytes;
    const quint64 swapTotal = kilobytes(meminfo, "SwapTotal");
    const quint64 swapFree = kilobytes(meminfo, "SwapFree");
    // Unsigned numbers would wrap to a huge figure if the free part were ever above the total.
    figures.swapUsedBytes = swapTotal > swapFree ? swapTotal - swapFree : 0;
    const auto stall = pressure ? parsePressureStall(*pressure) : std::nullopt;
    // Kept optional because a missing row and a row of 0 differ: without stall figures, the first
    // gives normal and the second critical.
    const auto available = procfs::keyedNumber(meminfo, "MemAvailable");
    // Without either source there is no evidence of pressure.
    figures.pressure = stall || available
        ? pressureLevel(stall, available.value_or(0) * 1024, figures.totalBytes)
        : MemoryPressureLevel::normal;
    return figures;
}

LinuxMemory::LinuxMemory(SystemRoot root)
    : m_root(std::move(root))
{
}

std::optional<MemoryFigures> LinuxMemory::read() const
{
    const auto meminfo = procfs::readFile(m_root.path("proc/meminfo"));
    if (!meminfo)
        return std::nullopt;
    const auto pressure = procfs::readFile(m_root.path("proc/pressure/memory"));
    // zram's mm_stat: orig_data_size compr_data_size mem_used_total ...; the second is the compressed size.
    quint64 zram = 0;
    // Several zram devices are added up; one whose statistics cannot be read or parsed adds
    // nothing.
    for (const QByteArray &name : procfs::folderEntries(m_root.path("sys/block"))) {
        if (!name.startsWith("zram"))
            continue;
        const auto stat = procfs::readLine(m_root.path("sys/block/" + name + "/mm_stat"));
        if (!stat)
            continue;
        const auto words = procfs::words(*stat);
        if (words.size() >= 2)
            zram += procfs::parseUnsigned(words[1]).value_or(0);
    }
    return memoryFigures(*meminfo, pressure ? std::optional<QByteArrayView>(*pressure) : std::nullopt, zram);
}

quint64 LinuxMemory::physicalBytes() const
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    // sysconf answers -1 on failure, which the cast would turn into an enormous count, so both
    // signs are checked first.
    return pages > 0 && pageSize > 0 ? static_cast<quint64>(pages) * static_cast<quint64>(pageSize) : 0;
}

} // namespace orvane::platform
