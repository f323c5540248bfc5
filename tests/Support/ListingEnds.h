// Whether the folder lies on ext4 and the kernel marks the end of its listing there, asked of the kernel
// itself rather than of the code under test: the folder (of a few entries) is read with getdents64 and its
// last record's place of the next entry compared with the largest offset (ext4 with indexed folders gives
// it; ext4 without indexes does not, and the listings take the mark only from ext4). Tests that count a
// listing's reads expect one read only there.
#pragma once

#include <QFile>
#include <QString>

#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/types.h>
#include <unistd.h>

namespace orvane::testing {

inline bool listingsMarkTheirEnd(const QString &folder)
{
    struct statfs system { };
    if (::statfs(QFile::encodeName(folder).constData(), &system) != 0 || system.f_type != EXT4_SUPER_MAGIC)
        return false;
    const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    alignas(8) char buffer[32768];
    const ssize_t read = ::getdents64(descriptor, buffer, sizeof buffer);
    ::close(descriptor);
    off64_t last = 0;
    for (ssize_t offset = 0; offset < read;) {
        const auto *record = reinterpret_cast<const dirent64 *>(buffer + offset); // the kernel's record
        last = record->d_off;
        offset += record->d_reclen;
    }
    return read > 0 && last == std::numeric_limits<off64_t>::max();
}

} // namespace orvane::testing
