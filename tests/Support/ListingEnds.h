// Whether the folder lies on ext4 and the kernel marks the end of its listing there, asked of the kernel
// itself rather than of the code under test: the folder (of a few entries) is read with getdents64 and its
// last record's place of the next entry compared with the largest offset (ext4 with indexed folders gives
// it; ext4 without indexes does not, and the listings take the mark only from ext4). Tests that count a
// listing's reads expect one read only there.
#pragma once

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <limits>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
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
    struct Record {
        ino64_t inode;
        off64_t next;
        unsigned short length;
        unsigned char type;
        char name[1];
    };
    alignas(8) char buffer[32768];
    const long read = ::syscall(SYS_getdents64, descriptor, buffer, sizeof buffer);
    ::close(descriptor);
    off64_t last = 0;
    for (long offset = 0; offset < read;) {
        const auto *record = reinterpret_cast<const Record *>(buffer + offset);
        last = record->next;
        offset += record->length;
    }
    return read > 0 && last == std::numeric_limits<off64_t>::max();
}

} // namespace orvane::testing
