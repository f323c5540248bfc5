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
    QByteArray relative;
    bool emptied = true;
};

// The first failure of a removal; later ones do not replace it.
struct FirstFailure {
    int error = 0;
    void note(int value)
    {
        if (error == 0)
            error = value != 0 ? value : EIO;
    }
};

// Opens the folder `name` of `parent` for emptying, never through a link and never across a mount point
// (what is mounted there is not ours to remove: EXDEV).
platform::FolderStream openForEmptying(int parent, const QByteArray &name, const struct stat &status,
                                       FirstFailure &failure)
{
    // The folder opened is the one whose status was read, not one put at its name since.
    const auto same = [&](const platform::FolderStream &opened) {
        struct stat facts { };
        return ::fstat(opened.descriptor(), &facts) == 0 && facts.st_dev == status.st_dev
            && facts.st_ino == status.st_ino;
    };
    struct stat parentStatus { };
    if (::fstat(parent, &parentStatus) != 0) {
        failure.note(errno);
        return {};
    }
    if (parentStatus.st_dev != status.st_dev) {
        failure.note(EXDEV);
        return {};
    }
    platform::FolderStream opened(platform::FileDescriptor(
        ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
    if (!opened) {
        failure.note(errno);
    } else if (!same(opened)) {
        failure.note(ENOENT);
        return {};
    }
    return opened;
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.isEmpty() ? name : folder + '/' + name;
}

} // namespace

int removeEntry(int folder, const QByteArray &name)
{
    return removeEntry(folder, name, {}, nullptr);
}

int removeEntry(int folder, const QByteArray &name, const MayGo &mayGo, QList<QByteArray> *removed)
{
    struct stat status { };
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    // Kept entries: what may not go stays, and so does every folder holding it.
    bool kept = false;
    const auto mayRemove = [&](const QByteArray &relative, const struct stat &facts) {
        if (!mayGo || mayGo(relative, facts))
            return true;
        kept = true;
        return false;
    };
    const auto went = [&](const QByteArray &relative) {
        if (removed)
            removed->append(relative);
    };
    if (!mayRemove({}, status))
        return ESTALE;
    if (!S_ISDIR(status.st_mode)) {
        if (::unlinkat(folder, name.constData(), 0) != 0)
            return errno;
        went({});
        return 0;
    }

    // The folders being emptied, outermost first. The walk keeps its own stack, so a deep tree costs
    // one open folder per level and no call depth; a level that cannot be opened is simply not removed.
    FirstFailure failure;
    std::vector<Level> levels;
    platform::FolderStream top = openForEmptying(folder, name, status, failure);
    if (!top)
        return failure.error;
    levels.push_back({ std::move(top), name, {} });
    while (!levels.empty()) {
        const int here = levels.back().listing.descriptor();
        errno = 0;
        if (const dirent *entry = ::readdir(levels.back().listing.get())) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const QByteArray child(entry->d_name);
            const QByteArray relative = joined(levels.back().relative, child);
            struct stat childStatus { };
            if (::fstatat(here, child.constData(), &childStatus, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    failure.note(errno);
                    levels.back().emptied = false;
                }
            } else if (!mayRemove(relative, childStatus)) {
                levels.back().emptied = false;
            } else if (!S_ISDIR(childStatus.st_mode)) {
                if (::unlinkat(here, child.constData(), 0) != 0) {
                    failure.note(errno);
                    levels.back().emptied = false;
                } else {
                    went(relative);
                }
            } else if (platform::FolderStream inner = openForEmptying(here, child, childStatus, failure)) {
                levels.push_back({ std::move(inner), child, relative });
            } else {
                levels.back().emptied = false;
            }
            continue;
        }
        // The listing has ended (or failed: then the folder is not known to be empty).
        if (errno != 0)
            failure.note(errno);
        const bool emptied = levels.back().emptied && errno == 0;
        const QByteArray leaving = levels.back().name;
        const QByteArray leavingRelative = levels.back().relative;
        levels.pop_back(); // closes its listing
        const int parent = levels.empty() ? folder : levels.back().listing.descriptor();
        bool gone = false;
        if (emptied) {
            gone = ::unlinkat(parent, leaving.constData(), AT_REMOVEDIR) == 0;
            if (gone)
                went(leavingRelative);
            else
                failure.note(errno);
        }
        if (!gone && !levels.empty())
            levels.back().emptied = false;
        if (!gone && levels.empty() && !kept)
            failure.note(EIO);
    }
    if (failure.error == 0 && kept)
        return ESTALE;
    return failure.error;
}

} // namespace orvane::platform::treeRemoval
