#include "OrvaneQuonLive/Storage/TreeRemoval.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::treeRemoval {

bool removeEntry(int folder, const QByteArray &name)
{
    struct stat status { };
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(folder, name.constData(), 0) == 0;

    struct stat parent { };
    if (::fstat(folder, &parent) != 0 || parent.st_dev != status.st_dev)
        return false; // a mount point: what is mounted there is not ours to remove
    const int inner = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0)
        return false;
    DIR *listing = ::fdopendir(inner);
    if (listing == nullptr) {
        ::close(inner);
        return false;
    }
    bool emptied = true;
    while (const dirent *entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        emptied = removeEntry(::dirfd(listing), QByteArray(entry->d_name)) && emptied;
    }
    ::closedir(listing);
    return emptied && ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0;
}

} // namespace orvane::treeRemoval
