// Stands in for the resource values that tell whether an item is really on this machine (iCloud
// placeholders). On Linux statfs tells which file system holds a path: FUSE and network file
// systems are treated as the Mac treats items that are not downloaded. (The move that never
// replaces anything is ScopePlaces::moveWithoutReplacing, with the tool records.)
#pragma once

#include "OrvaneSpec/Core/Expected.h"
#include "Platform/SystemError.h"

#include <QString>

namespace orvane::platform {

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
