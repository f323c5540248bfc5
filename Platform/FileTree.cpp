/*
 * Copies, walks, compares and removes whole trees, writes files, and reads or clears lock flags.
 * The copier and the walker each keep a stack of open folders and share nextName and openAsSeen. A
 * copy records the identity and change time of each source entry it copied under its relative
 * path, the top under the empty one; isAsCopied and removeTreeAsCopied later hold a tree against
 * that record. copyTree and removeTree open the parent of a path and work from there by name.
 */
#include "Platform/FileTree.h"

#include "Platform/FileDescriptor.h"
#include "Platform/Paths.h"
#include "Platform/TreeRemoval.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace orvane::platform {

namespace {

// The top has the empty path, so its entries get no leading slash: "" and "a" give "a", then "a"
// and "b" give "a/b".
QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.isEmpty() ? name : folder + '/' + name;
}

bool isDot(const char *name)
{
    // Matches "." and ".." alone; ".git" and "..." are ordinary names. A byte is read only when
    // the one before it was a dot, so nothing past the closing NUL is touched.
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// The extended attributes of one open item put on another; the ones the target refuses are left behind.
void copyAttributes(int from, int to)
{
    // Asked without a buffer for the size, then again for the names. If the list grew in between,
    // the second call fails and no attribute is copied.
    const ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    QByteArray list(size, '\0');
    const ssize_t listed = ::flistxattr(from, list.data(), size_t(list.size()));
    if (listed <= 0)
        return;
    for (const QByteArray &name : list.left(listed).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t length = ::fgetxattr(from, name.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, '\0');
        const ssize_t read = ::fgetxattr(from, name.constData(), value.data(), size_t(value.size()));
        if (read >= 0)
            ::fsetxattr(to, name.constData(), value.constData(), size_t(read), 0);
    }
}

void copyTimes(int to, const struct stat &facts)
{
    // futimens takes the access time first, then the modification time. This has to follow the
    // last write or new entry, which would change the modification time again.
    const struct timespec times[2] = { facts.st_atim, facts.st_mtim };
    ::futimens(to, times);
}

int copyBytes(int in, int out)
{
    bool ownCopy = true;
    for (;;) {
        if (ownCopy) {
            // Null offsets make the kernel use and move both files' own positions, so the read and
            // write below go on where this call stopped. Each call asks for at most 1 GiB: a file
            // of 2.5 GiB takes at least three, and one more that answers 0 at the end.
            const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
            if (copied > 0)
                continue;
            if (copied == 0)
                return 0;
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                return errno;
            ownCopy = false; // the kernel will not copy between these two: read and write
        }
        char buffer[1 << 16];
        const ssize_t read = ::read(in, buffer, sizeof buffer);
        if (read == 0)
            return 0;
        if (read < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // write may take less than it is given: with 65536 bytes read and 40000 written, the next
        // turn starts at 40000 with 25536 left.
        for (ssize_t done = 0; done < read;) {
            const ssize_t written = ::write(out, buffer + done, size_t(read - done));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += written;
        }
    }
}

// Opens the entry `name` of `folder` as the entry `seen` says it is, never through a link: the folder or
// regular file opened must be the one seen (ENOENT when another took its name meanwhile).
FileDescriptor openAsSeen(int folder, const QByteArray &name, const struct stat &seen)
{
    // Another item may take the name between the look and the open. O_NOFOLLOW refuses a link,
    // O_DIRECTORY anything but a folder, and O_NONBLOCK keeps the open from waiting for a writer
    // if a pipe stands there.
    const int flags = S_ISDIR(seen.st_mode) ? O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC
                                            : O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    FileDescriptor opened(::openat(folder, name.constData(), flags));
    if (!opened)
        return opened;
    struct stat facts { };
    if (::fstat(opened.get(), &facts) != 0)
        return FileDescriptor();
    if (identityOf(facts) != identityOf(seen) || (facts.st_mode & S_IFMT) != (seen.st_mode & S_IFMT)) {
        // Set before `opened` closes on return, which leaves errno alone; callers read the cause
        // from there.
        errno = ENOENT;
        return FileDescriptor();
    }
    return opened;
}

// A folder being walked or copied: its open listing, its path relative to the top and, for a copy, the
// folder made for it and the facts to give that folder once it is filled.
struct Level {
    FolderStream listing;
    QByteArray relative;
    FileDescriptor target;
    struct stat facts { };
};

// The next entry of a level's listing: its name, or none at the end. A listing that fails sets `error`.
std::optional<QByteArray> nextName(Level &level, int &error)
{
    for (;;) {
        // readdir answers null both at the end and on failure, and only errno tells them apart, so
        // a value left by an earlier call must be cleared each time.
        errno = 0;
        const dirent *entry = ::readdir(level.listing.get());
        if (!entry) {
            error = errno;
            return std::nullopt;
        }
        if (!isDot(entry->d_name))
            return QByteArray(entry->d_name);
    }
}

// Copies depth first with a stack instead of recursion; each level on it holds two open
// descriptors, source and target. The first failure ends the copy, and nothing already made is
// taken back.
class TreeCopier {
public:
    TreeCopy result;

    void copyTop(int fromFolder, const QByteArray &fromName, int toFolder, const QByteArray &toName)
    {
        struct stat facts { };
        if (::fstatat(fromFolder, fromName.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0)
            return failReading({}, errno);
        if (!copyEntry(fromFolder, fromName, toFolder, toName, {}, facts))
            return;
        // A failed copyEntry sets result.error, which ends the loop here, so its return value is
        // not needed below. The stack is empty from the start when the top is not a folder.
        while (!m_levels.empty() && result.error == 0) {
            Level &level = m_levels.back();
            int listError = 0;
            const std::optional<QByteArray> name = nextName(level, listError);
            if (!name) {
                if (listError != 0)
                    return failReading(level.relative, listError);
                finishFolder(level);
                m_levels.pop_back();
                continue;
            }
            const QByteArray relative = joined(level.relative, *name);
            struct stat entry { };
            if (::fstatat(level.listing.descriptor(), name->constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
                return failReading(relative, errno);
            // A folder copied here is pushed onto the stack, which may move its elements, so
            // `level` must not be used after this call.
            copyEntry(level.listing.descriptor(), *name, level.target.get(), *name, relative, entry);
        }
    }

private:
    // For a source entry that could not be examined, listed or opened, or is of a kind not copied.
    // A failed byte copy goes to `fail` without this mark, since copyBytes does not say which side
    // broke.
    void failReading(const QByteArray &relative, int error)
    {
        fail(relative, error);
        result.reading = true;
    }
    void fail(const QByteArray &relative, int error)
    {
        // Zero means success to the loop, so a failure that comes with no errno becomes EIO.
        result.error = error != 0 ? error : EIO;
        result.failure = TreeTrouble { relative, result.error };
    }

    void finishFolder(Level &level)
    {
        // Runs once the listing has ended: the final mode may forbid adding entries (0500, say),
        // and each new entry would change the modification time. Attributes go first, while the
        // 0700 the folder was made with still lets its owner write.
        copyAttributes(level.listing.descriptor(), level.target.get());
        if (::fchmod(level.target.get(), level.facts.st_mode & 07777) != 0)
            return fail(level.relative, errno);
        copyTimes(level.target.get(), level.facts);
    }

    // A link or pipe made (`status` 0) or not: its times set, or the failure kept.
    bool made(int status, int to, const QByteArray &toName, const QByteArray &relative,
              const struct stat &facts)
    {
        if (status != 0) {
            fail(relative, errno);
            return false;
        }
        // Set on the link itself, not on what it points to; a failure here does not fail the copy.
        const struct timespec times[2] = { facts.st_atim, facts.st_mtim };
        ::utimensat(to, toName.constData(), times, AT_SYMLINK_NOFOLLOW);
        result.copied.insert(relative, seenOf(facts));
        return true;
    }

    // Copies one entry as `facts` saw it; a folder is made and left on the stack to be filled.
    bool copyEntry(int from, const QByteArray &name, int to, const QByteArray &toName,
                   const QByteArray &relative, const struct stat &facts)
    {
        if (S_ISLNK(facts.st_mode)) {
            // The text of the link seen, never of one put in its place.
            const std::optional<QByteArray> text = heldLinkText(from, name, facts);
            if (!text) {
                failReading(relative, errno);
                return false;
            }
            return made(::symlinkat(text->constData(), to, toName.constData()), to, toName, relative, facts);
        }
        if (S_ISFIFO(facts.st_mode)) {
            // A new pipe; the one there is never opened, so no writer is waited for.
            return made(::mkfifoat(to, toName.constData(), facts.st_mode & 07777), to, toName, relative,
                        facts);
        }
        if (!S_ISDIR(facts.st_mode) && !S_ISREG(facts.st_mode)) {
            failReading(relative, ENOTSUP); // devices and sockets are not copied
            result.special = facts.st_mode & S_IFMT;
            return false;
        }
        FileDescriptor in = openAsSeen(from, name, facts);
        if (!in) {
            failReading(relative, errno);
            return false;
        }
        if (S_ISDIR(facts.st_mode)) {
            // 0700 lets the copy fill the folder whatever the source's mode is, and keeps others
            // out meanwhile. A name already there gives EEXIST, so nothing is merged into an
            // existing folder.
            if (::mkdirat(to, toName.constData(), 0700) != 0) {
                fail(relative, errno);
                return false;
            }
            FileDescriptor made(
                ::openat(to, toName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!made) {
                fail(relative, errno);
                return false;
            }
            FolderStream listing(std::move(in));
            if (!listing) {
                failReading(relative, errno);
                return false;
            }
            result.copied.insert(relative, seenOf(facts));
            m_levels.push_back({ std::move(listing), relative, std::move(made), facts });
            return true;
        }
        // O_EXCL refuses a name that exists, so nothing is overwritten, and 0600 keeps others from
        // the half-written file until fchmod gives it the source's mode.
        FileDescriptor out(
            ::openat(to, toName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out) {
            fail(relative, errno);
            return false;
        }
        // Reading again, without O_NONBLOCK, now that the file is known to be a regular one.
        ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);
        int error = copyBytes(in.get(), out.get());
        if (error == 0 && ::fchmod(out.get(), facts.st_mode & 07777) != 0)
            error = errno;
        if (error == 0) {
            copyAttributes(in.get(), out.get());
            copyTimes(out.get(), facts);
        }
        // Closed by hand because some file systems report a failed write only now; an earlier
        // error is kept as the cause.
        if (const int closed = out.close(); closed != 0 && error == 0)
            error = closed;
        if (error != 0) {
            fail(relative, error);
            return false;
        }
        // These facts were taken before the reading, so a source written to during the copy can be
        // told by its newer change time.
        result.copied.insert(relative, seenOf(facts));
        return true;
    }

    std::vector<Level> m_levels;
};

// The open folder holding the item at `path`, found by its path (the caller judged it).
FileDescriptor parentOf(const QString &path)
{
    // Cleaned first, so that "/a/b/" is taken as "/a/b". Links on the way to the parent are
    // followed.
    const QString cleaned = QDir::cleanPath(path);
    return FileDescriptor(
        ::open(QFile::encodeName(parentPath(cleaned)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Walks below the open folder `top` (a duplicate is read, `top` stays its owner's).
bool walkBelow(int top, const FolderVisit &visit, std::optional<TreeTrouble> *unreadable)
{
    // Keeps the first trouble only and lets the walk go on with the other entries; without
    // `unreadable` troubles are dropped.
    const auto trouble = [&](const QByteArray &relative, int error) {
        if (unreadable && !*unreadable)
            *unreadable = TreeTrouble { relative, error != 0 ? error : EIO };
    };
    std::vector<Level> levels;
    FolderStream first = FolderStream::duplicateOf(top);
    if (!first) {
        trouble({}, errno);
        return false;
    }
    levels.push_back({ std::move(first), {}, {}, {} });
    while (!levels.empty()) {
        Level &level = levels.back();
        int listError = 0;
        const std::optional<QByteArray> name = nextName(level, listError);
        if (!name) {
            if (listError != 0)
                trouble(level.relative, listError);
            levels.pop_back();
            continue;
        }
        const QByteArray relative = joined(level.relative, *name);
        const int here = level.listing.descriptor();
        struct stat facts { };
        if (::fstatat(here, name->constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0) {
            trouble(relative, errno);
            continue;
        }
        // `here` belongs to the level and is closed with it, so a visitor must neither close it
        // nor keep it.
        const WalkStep step = visit(relative, facts, here, *name);
        // True means the visitor stopped the walk. One that ended by itself or could not start
        // gives false, and only `unreadable` tells those two apart.
        if (step == WalkStep::stop)
            return true;
        if (step != WalkStep::into || !S_ISDIR(facts.st_mode))
            continue;
        FileDescriptor inner = openAsSeen(here, *name, facts);
        FolderStream listing = inner ? FolderStream(std::move(inner)) : FolderStream();
        if (!listing) {
            trouble(relative, errno);
            continue;
        }
        levels.push_back({ std::move(listing), relative, {}, {} });
    }
    return false;
}

} // namespace

SeenEntry seenOf(const struct stat &facts)
{
    // The change time joined into nanoseconds: 5 s and 7 ns give 5000000007. Unlike the
    // modification time it cannot be set by a program through utimensat, so a file edited and
    // given its old times back still differs.
    return { identityOf(facts), qint64(facts.st_ctim.tv_sec) * 1'000'000'000 + facts.st_ctim.tv_nsec };
}

TreeCopy copyTreeAt(int fromFolder, const QByteArray &fromName, int toFolder, const QByteArray &toName)
{
    TreeCopier copier;
    copier.copyTop(fromFolder, fromName, toFolder, toName);
    return std::move(copier.result);
}

int copyTree(const QString &from, const QString &to)
{
    const FileDescriptor source = parentOf(from);
    if (!source)
        return errno;
    const FileDescriptor target = parentOf(to);
    if (!target)
        return errno;
    return copyTreeAt(source.get(), QFile::encodeName(itemName(QDir::cleanPath(from))), target.get(),
                      QFile::encodeName(itemName(QDir::cleanPath(to))))
        .error;
}

bool isAsCopied(int folder, const QByteArray &name, const TreeIdentities &copied)
{
    struct stat facts { };
    if (::fstatat(folder, name.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0
        || copied.value({}) != seenOf(facts) || !copied.contains({}))
        return false;
    if (!S_ISDIR(facts.st_mode))
        return copied.size() == 1;
    const FileDescriptor top = openAsSeen(folder, name, facts);
    if (!top)
        return false;
    // Starts at 1 for the top, which the walk does not visit. The count finds entries that are
    // gone: a record of the top, "a" and "b" holds 3, and with "b" missing the walk ends at 2.
    qsizetype seen = 1;
    bool same = true;
    std::optional<TreeTrouble> unreadable;
    walkBelow(
        top.get(),
        [&](const QByteArray &relative, const struct stat &entry, int, const QByteArray &) {
            const auto found = copied.constFind(relative);
            same = found != copied.constEnd() && *found == seenOf(entry);
            ++seen;
            return same ? WalkStep::into : WalkStep::stop;
        },
        &unreadable);
    // A part that could not be read may hide a change, so it counts as one.
    return same && !unreadable && seen == copied.size();
}

int removeTree(const QString &path)
{
    // Removed relative to its open parent, so a link is never followed and nothing mounted inside is
    // entered.
    const FileDescriptor parent = parentOf(path);
    if (!parent)
        return errno;
    return treeRemoval::removeEntry(parent.get(), QFile::encodeName(itemName(QDir::cleanPath(path))));
}

int removeTreeAsCopied(int folder, const QByteArray &name, const TreeIdentities &copied,
                       QList<QByteArray> *removed, QList<QByteArray> *leftAside)
{
    return treeRemoval::removeEntry(
        folder, name,
        [&](const QByteArray &relative, const struct stat &facts) {
            // The same entry, and not changed since: a file written to in place keeps its identity.
            const auto found = copied.constFind(relative);
            // A path the record does not hold, such as a file added after the copy, is answered
            // with no.
            return found != copied.constEnd() && *found == seenOf(facts);
        },
        removed, leftAside);
}

int writeNewFileAt(int folder, const QByteArray &name, const QByteArray &bytes, mode_t mode)
{
    const int descriptor
        = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // An existing name ends here with EEXIST, before the unlink below could take away a file this
    // call did not make.
    if (descriptor < 0)
        return errno;
    int error = 0;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes nothing would be repeated for ever, so it ends as EIO.
        if (written <= 0) {
            error = written < 0 ? errno : EIO;
            break;
        }
        done += written;
    }
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlinkat(folder, name.constData(), 0);
    return error;
}

int replaceFileAt(int folder, const QByteArray &name, const QByteArray &bytes, mode_t mode)
{
    // Written beside the target so that the rename stays within one file system and swaps in one
    // step: whoever opens `name` gets the old content or the new. For "list" in process 412 this
    // is "list.part412".
    const QByteArray temporary = name + ".part" + QByteArray::number(::getpid());
    ::unlinkat(folder, temporary.constData(), 0); // one left behind by a run that ended while writing
    if (const int error = writeNewFileAt(folder, temporary, bytes, mode); error != 0)
        return error;
    // If `name` is a link, the link itself is replaced and the file it points to stays as it was.
    if (::renameat(folder, temporary.constData(), folder, name.constData()) != 0) {
        const int error = errno;
        ::unlinkat(folder, temporary.constData(), 0);
        return error;
    }
    return 0;
}

int writeNewFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    return writeNewFileAt(AT_FDCWD, QFile::encodeName(path), bytes, mode);
}

bool walkTree(const QString &folder,
              const std::function<WalkStep(const QString &relative, const struct stat &facts)> &visit,
              std::optional<TreeTrouble> *unreadable)
{
    // Opened without O_NOFOLLOW, so a link given as the top is followed; links inside are shown to
    // the visitor but not entered.
    const FileDescriptor top(
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!top) {
        if (unreadable)
            *unreadable = TreeTrouble { {}, errno };
        return false;
    }
    return walkFolder(
        top.get(),
        [&](const QByteArray &relative, const struct stat &facts, int, const QByteArray &) {
            return visit(QFile::decodeName(relative), facts);
        },
        unreadable);
}

bool walkFolder(int folder, const FolderVisit &visit, std::optional<TreeTrouble> *unreadable)
{
    return walkBelow(folder, visit, unreadable);
}

bool isLocked(const QString &path)
{
    return isLockedAt(AT_FDCWD, QFile::encodeName(path));
}

bool isLockedAt(int folder, const QByteArray &name)
{
    struct statx facts { };
    // An empty name asks about the open item `folder` itself. An item that cannot be examined is
    // reported as not locked.
    if (::statx(folder, name.constData(), AT_SYMLINK_NOFOLLOW | (name.isEmpty() ? AT_EMPTY_PATH : 0),
                STATX_TYPE, &facts)
        != 0)
        return false;
    if (S_ISLNK(facts.stx_mode))
        return false;
    const quint64 flags = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    // The mask holds the attributes the file system reports at all; a flag outside it says nothing
    // and is left out.
    return (facts.stx_attributes & facts.stx_attributes_mask & flags) != 0;
}

bool isUnchangeableAt(int folder)
{
    // Adding, renaming or removing entries takes both write and search permission on the folder.
    // The kernel is asked with the effective user's rights, and whatever makes the call fail, a
    // read-only mount included, counts as unchangeable.
    return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) != 0;
}

int clearLockFlags(const QString &path)
{
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // O_NOFOLLOW makes a link at the end of the path fail with ELOOP; a link carries no such
    // flags, so there is nothing to clear.
    if (descriptor < 0)
        return errno == ELOOP ? 0 : errno;
    int flags = 0;
    int error = 0;
    if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0) {
        error = errno == ENOTTY || errno == EOPNOTSUPP ? 0 : errno; // a file system without flags
    } else if ((flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0) {
        // The flags just read are written back without these two, so the others the file carries
        // stay set. Clearing them needs a privilege; without it the call fails and its errno is
        // returned.
        flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
        if (::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) != 0)
            error = errno;
    }
    ::close(descriptor);
    return error;
}

} // namespace orvane::platform
