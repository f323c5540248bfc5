// Stands in for the resource values that tell whether an item is really on this machine (iCloud
// placeholders). On Linux statfs tells which file system holds a path: FUSE and network file
// systems are treated as macOS treats items that are not downloaded. Also the move that never
// replaces anything.
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/SystemError.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace orvane::platform {

enum class FileSystemKind {
    local, // a disk of this machine
    fuse, // FUSE (sshfs, rclone, cloud drives): may fetch from the network when read
    network, // NFS, CIFS, SMB
    unknown, // statfs failed
};

FileSystemKind fileSystemKind(const QString &path);
FileSystemKind fileSystemKind(int descriptor);
// The kind of a file system type that statfs() has already given (f_type).
FileSystemKind fileSystemKindOfType(qint64 type);

// False for items on FUSE or network file systems: they are never opened, read, hashed,
// thumbnailed, moved or walked into.
inline bool isOnThisMachine(FileSystemKind kind)
{
    return kind == FileSystemKind::local;
}

// ---- moving without replacing ----------------------------------------------------------------------

// The kernel calls a move makes, passed in so that tests can play a file system without the
// exclusive rename and a rival that creates the target between two calls. Each answers 0 or the
// errno value of its failure.
struct NoReplaceCalls {
    std::function<int(const QByteArray &from, const QByteArray &to)> renameExclusive; // renameat2 NOREPLACE
    std::function<int(const QByteArray &from, const QByteArray &to)> rename; // plain rename
    std::function<int(const QByteArray &from, const QByteArray &to)> link; // hard link, links not followed
    std::function<int(const QByteArray &path)> unlink;
};
const NoReplaceCalls &noReplaceSystemCalls();

// Renames an item without ever replacing one: 0 on success, else an errno value (EEXIST when the
// target exists). Where the file system has no exclusive rename, a file is moved by link and
// unlink, which refuse an existing target just as atomically; a folder, or a file the file
// system will not link, is left where it is with ENOTSUP. A target that is the source itself under
// a name differing only in letter case (a file system that ignores case) is renamed plainly.
int moveWithoutReplacing(const QString &from, const QString &to,
                         const NoReplaceCalls &calls = noReplaceSystemCalls());
// The same between two open folders, names taken as bytes: nothing on the way is resolved again.
int moveWithoutReplacingAt(int fromFolder, const QByteArray &fromName, int toFolder,
                           const QByteArray &toName);

} // namespace orvane::platform
