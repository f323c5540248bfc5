/*
 * Asks statvfs about the file system that holds a path and turns its block counts into bytes.
 */
#include "Platform/VolumeSpace.h"

#include <QFile>

#include <sys/statvfs.h>

namespace orvane::platform {

std::optional<VolumeCapacity> LinuxVolumeSpace::read(const QString &path) const
{
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    // Counts are widened to 64 bits before multiplying: 1000 blocks of 4096 bytes give 4096000.
    const quint64 unit = info.f_frsize > 0 ? info.f_frsize : info.f_bsize;
    return VolumeCapacity { static_cast<quint64>(info.f_blocks) * unit,
                            static_cast<quint64>(info.f_bavail) * unit };
}

} // namespace orvane::platform
