// Stands in for the volume resource values (total and available capacity) and statfs on macOS.
// Linux has statvfs: the capacity is f_blocks and the space an ordinary user may fill is f_bavail,
// both in units of f_frsize. There is no "available for important usage" figure.
#pragma once

#include <QString>

#include <optional>

namespace orvane::platform {

struct VolumeCapacity {
    quint64 totalBytes = 0;
    quint64 availableBytes = 0;

    bool operator==(const VolumeCapacity &) const = default;
};

class VolumeSpaceReader {
public:
    virtual ~VolumeSpaceReader() = default;
    // The capacity of the volume that holds `path`; none when statvfs fails.
    virtual std::optional<VolumeCapacity> read(const QString &path) const = 0;
};

class LinuxVolumeSpace final : public VolumeSpaceReader {
public:
    std::optional<VolumeCapacity> read(const QString &path) const override;
};

} // namespace orvane::platform
