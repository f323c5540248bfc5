// Stands in for the file manager calls that move an item without replacing anything
// (renameatx_np with RENAME_EXCL on macOS) and for the resource values that tell whether an item
// is really on this machine (iCloud placeholders). Linux has renameat2(RENAME_NOREPLACE), and
// statfs tells which file system holds a path: FUSE and network file systems are treated as the
// Mac treats items that are not downloaded.
#pragma once

#include "OrvaneSpec/Core/Expected.h"
#include "Platform/SystemError.h"

#include <QString>

namespace orvane::platform {

// Moves from to to in one step, failing with EEXIST when anything is at to; never replaces.
// Where the file system refuses the no-replace flag, a file is moved by link + unlink (which also
// refuses an existing target); a folder is then left where it is, with EINVAL.
Expected<Done, SystemError> moveWithoutReplacing(const QString &from, const QString &to);

enum class FileSystemKind {
    local, // a disk of this machine
    fuse, // FUSE (sshfs, rclone, cloud drives): may fetch from the network when read
    network, // NFS, CIFS, SMB
    unknown, // statfs failed
};

FileSystemKind fileSystemKind(const QString &path);
FileSystemKind fileSystemKind(int descriptor);

// False for items on FUSE or network file systems: they are never opened, read, hashed,
// thumbnailed, moved or walked into.
inline bool isOnThisMachine(FileSystemKind kind)
{
    return kind == FileSystemKind::local;
}

} // namespace orvane::platform
