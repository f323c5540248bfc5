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

namespace orvane::platform {

namespace {

// The entry names of a folder, "." and ".." left out; ENOTDIR and the like as errno.
int folderNames(const QByteArray &folder, QList<QByteArray> *names)
{
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return errno;
    errno = 0;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names->append(name);
    }
    const int error = errno;
    ::closedir(listing);
    return error;
}

QByteArray joined(const QByteArray &folder, const QByteArray &name)
{
    QByteArray path = folder;
    if (path != "/")
        path += '/';
    return path + name;
}

// The extended attributes of `from` put on `to`; the ones the target refuses are left behind.
void copyAttributes(const QByteArray &from, const QByteArray &to)
{
    const ssize_t size = ::llistxattr(from.constData(), nullptr, 0);
    if (size <= 0)
        return;
    QByteArray list(size, '\0');
    const ssize_t listed = ::llistxattr(from.constData(), list.data(), size_t(list.size()));
    if (listed <= 0)
        return;
    for (const QByteArray &name : list.left(listed).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t length = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
        if (length < 0)
            continue;
        QByteArray value(length, '\0');
        const ssize_t read
            = ::lgetxattr(from.constData(), name.constData(), value.data(), size_t(value.size()));
        if (read >= 0)
            ::lsetxattr(to.constData(), name.constData(), value.constData(), size_t(read), 0);
    }
}

void copyTimes(const QByteArray &to, const struct stat &facts)
{
    const struct timespec times[2] = { facts.st_atim, facts.st_mtim };
    ::utimensat(AT_FDCWD, to.constData(), times, AT_SYMLINK_NOFOLLOW);
}

int copyBytes(int in, int out)
{
    bool ownCopy = true;
    for (;;) {
        if (ownCopy) {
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

int copyFile(const QByteArray &from, const QByteArray &to, const struct stat &facts)
{
    const int in = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in < 0)
        return errno;
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = copyBytes(in, out);
    if (error == 0 && ::fchmod(out, facts.st_mode & 07777) != 0)
        error = errno;
    ::close(in);
    if (::close(out) != 0 && error == 0)
        error = errno;
    return error;
}

int copyItem(const QByteArray &from, const QByteArray &to)
{
    struct stat facts { };
    if (::lstat(from.constData(), &facts) != 0)
        return errno;
    if (S_ISLNK(facts.st_mode)) {
        QByteArray target(facts.st_size > 0 ? facts.st_size + 1 : 4096, '\0');
        const ssize_t length = ::readlink(from.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return errno;
        target.truncate(length);
        if (::symlink(target.constData(), to.constData()) != 0)
            return errno;
        copyTimes(to, facts);
        return 0;
    }
    if (S_ISDIR(facts.st_mode)) {
        if (::mkdir(to.constData(), 0700) != 0)
            return errno;
        QList<QByteArray> names;
        if (const int listed = folderNames(from, &names); listed != 0)
            return listed;
        for (const QByteArray &name : names) {
            if (const int copied = copyItem(joined(from, name), joined(to, name)); copied != 0)
                return copied;
        }
        copyAttributes(from, to);
        if (::chmod(to.constData(), facts.st_mode & 07777) != 0)
            return errno;
        copyTimes(to, facts);
        return 0;
    }
    if (S_ISREG(facts.st_mode)) {
        if (const int copied = copyFile(from, to, facts); copied != 0)
            return copied;
    } else if (S_ISFIFO(facts.st_mode)) {
        if (::mkfifo(to.constData(), facts.st_mode & 07777) != 0)
            return errno;
    } else {
        return ENOTSUP; // devices and sockets are not copied
    }
    copyAttributes(from, to);
    copyTimes(to, facts);
    return 0;
}

bool walkBelow(const QByteArray &folder, const QString &relative,
               const std::function<WalkStep(const QString &, const struct stat &)> &visit)
{
    QList<QByteArray> names;
    if (folderNames(folder, &names) != 0)
        return false;
    for (const QByteArray &name : names) {
        const QByteArray path = joined(folder, name);
        struct stat facts { };
        if (::lstat(path.constData(), &facts) != 0)
            continue;
        const QString entry
            = relative.isEmpty() ? QFile::decodeName(name) : relative + u'/' + QFile::decodeName(name);
        const WalkStep step = visit(entry, facts);
        if (step == WalkStep::stop)
            return true;
        if (step == WalkStep::into && S_ISDIR(facts.st_mode) && walkBelow(path, entry, visit))
            return true;
    }
    return false;
}

} // namespace

int copyTree(const QString &from, const QString &to)
{
    return copyItem(QFile::encodeName(from), QFile::encodeName(to));
}

int removeTree(const QString &path)
{
    // Removed relative to its open parent, so a link is never followed and nothing mounted inside is
    // entered.
    const QString cleaned = QDir::cleanPath(path);
    const FileDescriptor parent(
        ::open(QFile::encodeName(parentPath(cleaned)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent)
        return errno;
    return treeRemoval::removeEntry(parent.get(), QFile::encodeName(itemName(cleaned)));
}

int writeNewFileAt(int folder, const QByteArray &name, const QByteArray &bytes, mode_t mode)
{
    const int descriptor
        = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0)
        return errno;
    int error = 0;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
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

int writeNewFile(const QString &path, const QByteArray &bytes, mode_t mode)
{
    return writeNewFileAt(AT_FDCWD, QFile::encodeName(path), bytes, mode);
}

bool walkTree(const QString &folder,
              const std::function<WalkStep(const QString &relative, const struct stat &facts)> &visit)
{
    return walkBelow(QFile::encodeName(folder), QString(), visit);
}

bool isLocked(const QString &path)
{
    struct statx facts { };
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE, &facts) != 0)
        return false;
    if (S_ISLNK(facts.stx_mode))
        return false;
    const quint64 flags = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
    return (facts.stx_attributes & facts.stx_attributes_mask & flags) != 0;
}

bool isUnchangeable(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK | X_OK, AT_EACCESS) != 0;
}

int clearLockFlags(const QString &path)
{
    const int descriptor
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ELOOP ? 0 : errno;
    int flags = 0;
    int error = 0;
    if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0) {
        error = errno == ENOTTY || errno == EOPNOTSUPP ? 0 : errno; // a file system without flags
    } else if ((flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0) {
        flags &= ~(FS_IMMUTABLE_FL | FS_APPEND_FL);
        if (::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) != 0)
            error = errno;
    }
    ::close(descriptor);
    return error;
}

} // namespace orvane::platform
