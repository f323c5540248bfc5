// Stands in for the "Statistics" of every IOBlockStorageDriver in the IOKit registry: the bytes read
// and written by the computer's drives. Linux counts sectors of 512 bytes per block device in
// /proc/diskstats; only whole physical disks count (those with /sys/block/NAME/device), so that
// partitions, loop devices, RAM disks, zram and device-mapper volumes are not counted twice or at all.
#pragma once

#include "Platform/ProcFs.h"

#include <QSet>

#include <optional>

namespace orvane::platform {

struct DiskBytes {
    quint64 read = 0;
    quint64 written = 0;

    bool operator==(const DiskBytes &) const = default;
};

// The sums over the named disks of /proc/diskstats' text (sectors read and written times 512, wrapping
// on overflow); none when none of them is listed.
std::optional<DiskBytes> sumDiskStats(QByteArrayView diskstats, const QSet<QByteArray> &disks);

class DiskStatsReader {
public:
    virtual ~DiskStatsReader() = default;
    virtual std::optional<DiskBytes> read() const = 0;
};

class LinuxDiskStats final : public DiskStatsReader {
public:
    explicit LinuxDiskStats(SystemRoot root = SystemRoot());
    std::optional<DiskBytes> read() const override;

    // Names in /sys/block that are whole physical disks.
    QSet<QByteArray> physicalDisks() const;

private:
    SystemRoot m_root;
};

} // namespace orvane::platform
