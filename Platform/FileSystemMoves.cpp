// The move that never replaces anything.
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

int result(int status)
{
    return status == 0 ? 0 : errno;
}

// Whether the file system said it has no exclusive rename (or the kernel has no renameat2).
bool flagRefused(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Whether link() failing with this error means the file system makes no hard links at all
// (vfat and exFAT say EPERM, some network file systems ENOTSUP).
bool linkRefused(int error)
{
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

bool sameItem(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Two names (or paths) that are not the same text but read the same ignoring letter case.
bool differOnlyInCase(const QString &a, const QString &b)
{
    return a != b && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The same item under a name that differs only in letter case: on a file system that ignores case
// the target "exists" because it is the source itself, and a plain rename replaces nothing. Two
// hard links of one file under unrelated names do not count: renaming one onto the other would do
// nothing and still report success.
int renameIfOnlyCaseDiffers(const QString &from, const QString &to, const NoReplaceCalls &calls)
{
    const QString source = lexicalPath(from);
    const QString target = lexicalPath(to);
    if (!differOnlyInCase(source, target))
        return EEXIST;
    struct stat sourceStat { };
    struct stat targetStat { };
    if (::lstat(QFile::encodeName(from).constData(), &sourceStat) != 0
        || ::lstat(QFile::encodeName(to).constData(), &targetStat) != 0 || !sameItem(sourceStat, targetStat))
        return EEXIST;
    return calls.rename(QFile::encodeName(from), QFile::encodeName(to));
}

} // namespace

const NoReplaceCalls &noReplaceSystemCalls()
{
    static const NoReplaceCalls calls {
        [](const QByteArray &from, const QByteArray &to) {
            return result(
                ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
        },
        [](const QByteArray &from, const QByteArray &to) {
            return result(::rename(from.constData(), to.constData()));
        },
        [](const QByteArray &from, const QByteArray &to) {
            return result(::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0));
        },
        [](const QByteArray &path) { return result(::unlink(path.constData())); },
    };
    return calls;
}

int moveWithoutReplacing(const QString &from, const QString &to, const NoReplaceCalls &calls)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int exclusive = calls.renameExclusive(source, target);
    if (exclusive == EEXIST)
        return renameIfOnlyCaseDiffers(from, to, calls);
    if (exclusive == 0 || !flagRefused(exclusive))
        return exclusive;

    // EINVAL also means "a folder into itself"; that stays the answer, whatever the file system.
    if (isSameOrInside(parentResolved(to), resolvedPath(from)) && lexicalPath(to) != lexicalPath(from))
        return EINVAL;

    struct stat sourceStat { };
    if (::lstat(source.constData(), &sourceStat) != 0)
        return errno;

    if (S_ISDIR(sourceStat.st_mode)) {
        // A folder cannot be linked, and checking before a plain rename would race: it stays put,
        // unless the target is the folder itself under another letter case.
        struct stat targetStat { };
        if (::lstat(target.constData(), &targetStat) != 0)
            return errno == ENOENT ? ENOTSUP : errno;
        return renameIfOnlyCaseDiffers(from, to, calls);
    }

    // link() refuses an existing target in one step, so nothing that appears meanwhile is replaced.
    const int linked = calls.link(source, target);
    if (linked == EEXIST)
        return renameIfOnlyCaseDiffers(from, to, calls);
    if (linkRefused(linked))
        return ENOTSUP;
    if (linked != 0)
        return linked;
    const int unlinked = calls.unlink(source);
    if (unlinked != 0) {
        calls.unlink(target); // the item stays where it was, under its one name
        return unlinked;
    }
    return 0;
}

namespace {

// The same for two entries of open folders: one folder, and one item under both names.
int renameAtIfOnlyCaseDiffers(int fromFolder, const QByteArray &fromName, int toFolder,
                              const QByteArray &toName)
{
    struct stat fromFacts { };
    struct stat toFacts { };
    struct stat sourceStat { };
    struct stat targetStat { };
    if (!differOnlyInCase(QFile::decodeName(fromName), QFile::decodeName(toName))
        || ::fstat(fromFolder, &fromFacts) != 0 || ::fstat(toFolder, &toFacts) != 0
        || !sameItem(fromFacts, toFacts)
        || ::fstatat(fromFolder, fromName.constData(), &sourceStat, AT_SYMLINK_NOFOLLOW) != 0
        || ::fstatat(toFolder, toName.constData(), &targetStat, AT_SYMLINK_NOFOLLOW) != 0
        || !sameItem(sourceStat, targetStat))
        return EEXIST;
    return result(::renameat(fromFolder, fromName.constData(), toFolder, toName.constData()));
}

} // namespace

int moveWithoutReplacingAt(int fromFolder, const QByteArray &fromName, int toFolder, const QByteArray &toName)
{
    const int exclusive = result(
        ::renameat2(fromFolder, fromName.constData(), toFolder, toName.constData(), RENAME_NOREPLACE));
    if (exclusive == EEXIST)
        return renameAtIfOnlyCaseDiffers(fromFolder, fromName, toFolder, toName);
    if (exclusive == 0 || !flagRefused(exclusive))
        return exclusive;
    struct stat sourceStat { };
    if (::fstatat(fromFolder, fromName.constData(), &sourceStat, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISDIR(sourceStat.st_mode))
        return ENOTSUP; // a folder cannot be linked, and a plain rename could replace
    const int linked = result(::linkat(fromFolder, fromName.constData(), toFolder, toName.constData(), 0));
    if (linked == EEXIST)
        return renameAtIfOnlyCaseDiffers(fromFolder, fromName, toFolder, toName);
    if (linkRefused(linked))
        return ENOTSUP;
    if (linked != 0)
        return linked;
    const int unlinked = result(::unlinkat(fromFolder, fromName.constData(), 0));
    if (unlinked != 0) {
        ::unlinkat(toFolder, toName.constData(), 0);
        return unlinked;
    }
    return 0;
}

} // namespace orvane::platform
