#include "OrvaneQuonLive/Storage/TreeRemoval.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane::live::treeRemoval {

namespace {

// A folder being emptied: its open listing, its name in the folder above, and whether everything in it
// went so far.
struct Level {
    DIR *listing = nullptr;
    QByteArray name;
    bool emptied = true;
};

// Opens the folder `name` of `parent` for emptying, never through a link and never across a mount point
// (what is mounted there is not ours to remove).
DIR *openForEmptying(int parent, const QByteArray &name, const struct stat &status)
{
    struct stat parentStatus { };
    if (::fstat(parent, &parentStatus) != 0 || parentStatus.st_dev != status.st_dev)
        return nullptr;
    const int inner = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0)
        return nullptr;
    DIR *listing = ::fdopendir(inner);
    if (listing == nullptr)
        ::close(inner);
    return listing;
}

} // namespace

bool removeEntry(int folder, const QByteArray &name)
{
    struct stat status { };
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(status.st_mode))
        return ::unlinkat(folder, name.constData(), 0) == 0;

    // The folders being emptied, outermost first. The walk keeps its own stack, so a deep tree costs
    // one open folder per level and no call depth; a level that cannot be opened is simply not removed.
    std::vector<Level> levels;
    DIR *top = openForEmptying(folder, name, status);
    if (top == nullptr)
        return false;
    levels.push_back({ top, name });
    bool removed = false;
    while (!levels.empty()) {
        const int here = ::dirfd(levels.back().listing);
        errno = 0;
        if (const dirent *entry = ::readdir(levels.back().listing)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const QByteArray child(entry->d_name);
            struct stat childStatus { };
            if (::fstatat(here, child.constData(), &childStatus, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT)
                    levels.back().emptied = false;
            } else if (!S_ISDIR(childStatus.st_mode)) {
                if (::unlinkat(here, child.constData(), 0) != 0)
                    levels.back().emptied = false;
            } else if (DIR *inner = openForEmptying(here, child, childStatus)) {
                levels.push_back({ inner, child });
            } else {
                levels.back().emptied = false;
            }
            continue;
        }
        // The listing has ended (or failed: then the folder is not known to be empty).
        const bool emptied = levels.back().emptied && errno == 0;
        const QByteArray leaving = levels.back().name;
        ::closedir(levels.back().listing);
        levels.pop_back();
        const int parent = levels.empty() ? folder : ::dirfd(levels.back().listing);
        const bool gone = emptied && ::unlinkat(parent, leaving.constData(), AT_REMOVEDIR) == 0;
        if (levels.empty())
            removed = gone;
        else if (!gone)
            levels.back().emptied = false;
    }
    return removed;
}

} // namespace orvane::live::treeRemoval
