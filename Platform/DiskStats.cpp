/*
 * Adds up the bytes read and written by whole disks. The names found under sys/block decide which
 * lines of the kernel's table count towards the sums.
 */
#include "Platform/DiskStats.h"

namespace orvane::platform {

std::optional<DiskBytes> sumDiskStats(QByteArrayView diskstats, const QSet<QByteArray> &disks)
{
    DiskBytes sum;
    bool counted = false;
    for (const QByteArrayView line : procfs::lines(diskstats)) {
        const auto words = procfs::words(line);
        // major minor name reads merged sectors-read ms writes merged sectors-written ...
        if (words.size() < 10 || !disks.contains(words[2].toByteArray()))
            continue;
        // Positions count from zero, so the ten words required above reach the sectors written at
        // 9. If either number cannot be parsed the whole line is skipped, and no disk adds half
        // its figures.
        const auto sectorsRead = procfs::parseUnsigned(words[5]);
        const auto sectorsWritten = procfs::parseUnsigned(words[9]);
        if (!sectorsRead || !sectorsWritten)
            continue;
        sum.read += *sectorsRead * 512;
        sum.written += *sectorsWritten * 512;
        counted = true;
    }
    // Keeps a listed disk with no traffic, which gives zeros, apart from having no usable line.
    if (!counted)
        return std::nullopt;
    return sum;
}

LinuxDiskStats::LinuxDiskStats(SystemRoot root)
    : m_root(std::move(root))
{
}

QSet<QByteArray> LinuxDiskStats::physicalDisks() const
{
    QSet<QByteArray> disks;
    for (const QByteArray &name : procfs::folderEntries(m_root.path("sys/block"))) {
        // Dropped by name first, so these stay out even where a "device" entry exists.
        if (name.startsWith("loop") || name.startsWith("ram") || name.startsWith("zram")
            || name.startsWith("dm-"))
            continue;
        if (procfs::exists(m_root.path("sys/block/" + name + "/device")))
            disks.insert(name);
    }
    return disks;
}

std::optional<DiskBytes> LinuxDiskStats::read() const
{
    const auto text = procfs::readFile(m_root.path("proc/diskstats"));
    if (!text)
        return std::nullopt;
    return sumDiskStats(*text, physicalDisks());
}

} // namespace orvane::platform
