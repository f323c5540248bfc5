/*
 * Asks the system for a volume's free space and an item's device number, with none when the call
 * fails, and raises the open-file limit at most once per process.
 */
#include "StorageCleaning/Folder.h"

#include <algorithm>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace orvane::storage {

std::optional<qint64> availableSpace(const QString &path)
{
    struct statvfs figures { };
    if (::statvfs(path.toUtf8().constData(), &figures) != 0)
        return std::nullopt;
    // Blocks open to ordinary users, not all free ones: 1000 blocks of 4096 bytes give 4096000.
    return qint64(figures.f_bavail) * qint64(figures.f_frsize);
}

std::optional<qint64> deviceNumber(const QString &path)
{
    struct stat status { };
    if (::lstat(path.toUtf8().constData(), &status) != 0)
        return std::nullopt;
    return qint64(status.st_dev);
}

void raiseOpenFileLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur > 4095)
            return;
        // A hard limit of 2048 caps the new soft limit at 2048.
        limit.rlim_cur = std::min<rlim_t>(4096, limit.rlim_max);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    });
}

} // namespace orvane::storage
