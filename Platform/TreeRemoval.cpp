#include "Platform/TreeRemoval.h"

#include "Platform/FileDescriptor.h"
#include "Platform/FileSystem.h"
#include "Platform/OpenFolder.h"

#include <QHash>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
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

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The same entry with the same contents as far as a writer leaves a trace: its modification time and size.
bool sameContents(const struct stat &now, const struct stat &judged)
{
    return identityOf(now) == identityOf(judged) && (now.st_mode & S_IFMT) == (judged.st_mode & S_IFMT)
        && nanoseconds(now.st_mtim) == nanoseconds(judged.st_mtim) && now.st_size == judged.st_size;
}

// The files with further names that this removal took a name of: the change time the removal left them
// with, and the status their first name was judged by.
struct Unlinked {
    qint64 changedAfter = 0;
    struct stat judged { };
};
using OwnUnlinks = QHash<platform::FileIdentity, Unlinked>;

// The status an entry is judged by: for a further name of a file this removal took a name of, and that
// nothing else changed since, the status the first name was judged by.
struct stat judgedStatus(const struct stat &facts, const OwnUnlinks &unlinks)
{
    const auto found = unlinks.constFind(identityOf(facts));
    if (found == unlinks.constEnd() || nanoseconds(facts.st_ctim) != found->changedAfter
        || !sameContents(facts, found->judged))
        return facts;
    struct stat judged = facts;
    judged.st_ctim = found->judged.st_ctim;
    return judged;
}

// A new hidden name for an entry set aside in its folder.
QByteArray asideName()
{
    return QByteArrayLiteral(".orvane-") + QUuid::createUuid().toByteArray(QUuid::WithoutBraces).left(13);
}

// Writes what the open file `held` holds, from its start, as a new file `name` of `folder`, with its
// permissions and modification time. 0 when whole, else the errno value (the part written is removed).
int writeBack(int held, const struct stat &facts, int folder, const QByteArray &name)
{
    const platform::FileDescriptor out(
        ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out)
        return errno;
    int error = 0;
    char buffer[1 << 16];
    for (off_t at = 0; error == 0;) {
        const ssize_t read = ::pread(held, buffer, sizeof buffer, at);
        if (read == 0)
            break;
        if (read < 0) {
            if (errno != EINTR)
                error = errno;
            continue;
        }
        for (ssize_t done = 0; done < read && error == 0;) {
            const ssize_t written = ::write(out.get(), buffer + done, size_t(read - done));
            if (written < 0 && errno != EINTR)
                error = errno;
            else if (written > 0)
                done += written;
        }
        at += read;
    }
    if (error == 0 && ::fsync(out.get()) != 0)
        error = errno;
    if (error != 0) {
        ::unlinkat(folder, name.constData(), 0);
        return error;
    }
    ::fchmod(out.get(), facts.st_mode & 07777);
    const struct timespec times[2] = { facts.st_atim, facts.st_mtim };
    ::futimens(out.get(), times);
    return 0;
}

// Puts a file this removal took from its name back: the same file at `name` while another name keeps it,
// else its bytes as a new file; where `name` is taken or the bytes cannot be written there, under a new
// hidden name beside it. Empty when it is back at `name`, else the name it is under; none when it could
// not be kept at all.
std::optional<QByteArray> putBack(int folder, const QByteArray &name, int held, const struct stat &facts)
{
    if (facts.st_nlink > 0) {
        char link[64];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", held);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QByteArray target = attempt == 0 ? name : asideName();
            if (::linkat(AT_FDCWD, link, folder, target.constData(), AT_SYMLINK_FOLLOW) == 0)
                return attempt == 0 ? QByteArray() : target;
        }
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QByteArray target = attempt == 0 ? name : asideName();
        if (writeBack(held, facts, folder, target) == 0)
            return attempt == 0 ? QByteArray() : target;
    }
    return std::nullopt;
}

// Removes the entry `name` of `folder`, not a folder, which was judged by `judged`: set aside under a
// hidden name first, so that a write between the judging and the removal is seen there, and held open
// across its removal, so that a write between that look and the removal is seen after it. 0 when it went,
// ESTALE when it was written to and is kept, else the errno value. A file kept that could not be put back
// at `name` has its hidden name in `leftAside`.
int removeJudged(int folder, const QByteArray &name, const struct stat &judged, OwnUnlinks &unlinks,
                 QByteArray &leftAside)
{
    QByteArray aside;
    int moved = EEXIST;
    for (int attempt = 0; attempt < 4 && moved == EEXIST; ++attempt) {
        aside = asideName();
        moved = platform::moveWithoutReplacingAt(folder, name, folder, aside);
    }
    if (moved != 0 && moved != ENOTSUP)
        return moved;
    const QByteArray gone = moved == 0 ? aside : name; // without an exclusive rename: by its name
    // Back under its name, when it was set aside; where that fails, it stays under the hidden one.
    const auto moveBack = [&] {
        if (gone == name)
            return;
        // Gone from there too (another program took it away): nothing is left to say where.
        if (const int back = platform::moveWithoutReplacingAt(folder, gone, folder, name);
            back != 0 && back != ENOENT)
            leftAside = gone;
    };
    // A regular file is held open for reading, so that its bytes can be written back should a write land
    // after the look; the rest cannot be written to, and are held only to be looked at.
    const platform::FileDescriptor held(
        ::openat(folder, gone.constData(),
                 S_ISREG(judged.st_mode) ? O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC
                                         : O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat now { };
    const int looked = !held ? errno : ::fstat(held.get(), &now) == 0 ? 0 : errno;
    if (looked != 0 || !sameContents(now, judged)) {
        moveBack();
        return looked != 0 ? looked : ESTALE;
    }
    if (::unlinkat(folder, gone.constData(), 0) != 0) {
        const int error = errno;
        moveBack();
        return error;
    }
    // A write that landed after the look and before the removal: the file is put back, never lost.
    struct stat after { };
    const bool lookedAfter = ::fstat(held.get(), &after) == 0;
    if (!lookedAfter)
        after = now; // kept as it was last seen, as it cannot be told unchanged
    if (!lookedAfter || !sameContents(after, judged)) {
        if (const std::optional<QByteArray> kept = putBack(folder, name, held.get(), after); !kept)
            return EIO;
        else if (!kept->isEmpty())
            leftAside = *kept;
        return ESTALE;
    }
    // Another name of the file keeps it: the change time this removal gives it is remembered.
    if (after.st_nlink > 0)
        unlinks.insert(identityOf(after), { nanoseconds(after.st_ctim), judged });
    return 0;
}

} // namespace

int removeEntry(int folder, const QByteArray &name)
{
    return removeEntry(folder, name, {}, nullptr);
}

int removeEntry(int folder, const QByteArray &name, const MayGo &mayGo, QList<QByteArray> *removed,
                QList<QByteArray> *leftAside)
{
    struct stat status { };
    if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    OwnUnlinks unlinks;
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
    // A file, link or pipe: removed by its name, or with `mayGo` only while it is what was judged.
    // `within` is the path of the folder `parent`, relative to `folder`.
    const auto removeOne
        = [&](int parent, const QByteArray &within, const QByteArray &entry, const struct stat &judged) {
              if (mayGo) {
                  QByteArray hidden;
                  const int result = removeJudged(parent, entry, judged, unlinks, hidden);
                  if (!hidden.isEmpty() && leftAside)
                      leftAside->append(joined(within, hidden));
                  return result;
              }
              return ::unlinkat(parent, entry.constData(), 0) == 0 ? 0 : errno;
          };
    if (!mayRemove({}, status))
        return ESTALE;
    if (!S_ISDIR(status.st_mode)) {
        if (const int removedOne = removeOne(folder, {}, name, status); removedOne != 0)
            return removedOne;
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
                continue;
            }
            childStatus = judgedStatus(childStatus, unlinks);
            if (!mayRemove(relative, childStatus)) {
                levels.back().emptied = false;
            } else if (!S_ISDIR(childStatus.st_mode)) {
                if (const int removedOne
                    = removeOne(here, joined(name, levels.back().relative), child, childStatus);
                    removedOne == ESTALE) {
                    kept = true;
                    levels.back().emptied = false;
                } else if (removedOne != 0) {
                    failure.note(removedOne);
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
