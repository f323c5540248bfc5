// Stands in for the resource values that tell whether an item's contents are on this machine (iCloud
// placeholders). Here an item whose file system is FUSE or a network file system (the kinds of
// Platform/FileSystem.h) may fetch from elsewhere when read, and counts as not on this machine: it is
// never opened, read, hashed, thumbnailed, moved or walked into.
//
// One policy for every caller:
//   - a link is judged by the folder that holds it, never by what it points to (statfs would follow it);
//   - an item that cannot be looked at at all (missing, or in a folder that cannot be searched) holds
//     nothing that could be fetched, and counts as here; whoever acts on it meets the failure itself;
//   - an item that can be looked at but whose file system cannot be told counts as not here, since
//     acting on it might fetch it.
#pragma once

#include <QByteArray>
#include <QString>

namespace orvane::platform {

bool isOnThisMachine(const QString &path);
// The same for a path already encoded for the kernel (a walk's byte paths).
bool isOnThisMachine(const QByteArray &path);
// An open item (a file or a folder opened without following links).
bool isDescriptorOnThisMachine(int descriptor);

} // namespace orvane::platform
