#include "Platform/TreeRemoval.h"

#include "Platform/FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane::platform::treeRemoval {

namespace {

// A folder being emptied: its open listing, its name in the folder above, and whether everything in it
// went so far.
struct Level {
    platform::FolderStream listing;
    QByteArray name;
    bool emptied = true;
};

// Opens the folder `name` of `parent` for emptying, never through a link and never across a mount point
// (what is mounted there is not ours to remove).
platform::FolderStream openForEmptying(int parent, const QByteArray &name, const struct stat &status)
{
    struct stat parentStatus { };
    if (::fstat(parent, &parentStatus) != 0 || parentStatus.st_dev != status.st_dev)
        return {};
    return platform::FolderStream(platform::FileDescriptor(
        ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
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
    platform::FolderStream top = openForEmptying(folder, name, status);
    if (!top)
        return false;
    levels.push_back({ std::move(top), name });
    bool removed = false;
    while (!levels.empty()) {
        const int here = levels.back().listing.descriptor();
        errno = 0;
        if (const dirent *entry = ::readdir(levels.back().listing.get())) {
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
            } else if (platform::FolderStream inner = openForEmptying(here, child, childStatus)) {
                levels.push_back({ std::move(inner), child });
            } else {
                levels.back().emptied = false;
            }
            continue;
        }
        // The listing has ended (or failed: then the folder is not known to be empty).
        const bool emptied = levels.back().emptied && errno == 0;
        const QByteArray leaving = levels.back().name;
        levels.pop_back(); // closes its listing
        const int parent = levels.empty() ? folder : levels.back().listing.descriptor();
        const bool gone = emptied && ::unlinkat(parent, leaving.constData(), AT_REMOVEDIR) == 0;
        if (levels.empty())
            removed = gone;
        else if (!gone)
            levels.back().emptied = false;
    }
    return removed;
}

} // namespace orvane::platform::treeRemoval
