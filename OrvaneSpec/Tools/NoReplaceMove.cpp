#include "OrvaneSpec/Tools/NoReplaceMove.h"

#include "OrvaneSpec/Tools/ScopePlaces.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::noReplaceMove {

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

} // namespace

const Calls &systemCalls()
{
    static const Calls calls {
        [](const QByteArray &from, const QByteArray &to) {
            return result(::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE));
        },
        [](const QByteArray &from, const QByteArray &to) { return result(::rename(from.constData(), to.constData())); },
        [](const QByteArray &from, const QByteArray &to) {
            return result(::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), 0));
        },
        [](const QByteArray &path) { return result(::unlink(path.constData())); },
    };
    return calls;
}

int move(const QString &from, const QString &to, const Calls &calls)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    const int exclusive = calls.renameExclusive(source, target);
    if (exclusive == 0 || !flagRefused(exclusive))
        return exclusive;

    // EINVAL also means "a folder into itself"; that stays the answer, whatever the file system.
    if (ScopePlaces::isSameOrInside(ScopePlaces::parentResolved(to), ScopePlaces::resolvedPath(from))
        && ScopePlaces::lexicalPath(to) != ScopePlaces::lexicalPath(from))
        return EINVAL;

    struct stat sourceStat {};
    if (::lstat(source.constData(), &sourceStat) != 0)
        return errno;

    // A name that differs only in letter case on a file system that ignores case is the same item:
    // renaming it plainly replaces nothing.
    const auto renameIfSameItem = [&](int whenNoTarget) -> int {
        struct stat targetStat {};
        if (::lstat(target.constData(), &targetStat) != 0)
            return errno == ENOENT ? whenNoTarget : errno;
        if (!sameItem(sourceStat, targetStat))
            return EEXIST;
        return calls.rename(source, target);
    };

    if (S_ISDIR(sourceStat.st_mode)) {
        // A folder cannot be linked, and checking before a plain rename would race: it stays put.
        return renameIfSameItem(ENOTSUP);
    }

    // link() refuses an existing target in one step, so nothing that appears meanwhile is replaced.
    const int linked = calls.link(source, target);
    if (linked == EEXIST)
        return renameIfSameItem(EEXIST);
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

} // namespace orvane::noReplaceMove
