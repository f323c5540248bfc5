// Opening a file that a tool reads: never through a final symbolic link (O_NOFOLLOW), and only when
// the descriptor, once open, still names the item whose real path was checked just before. A file
// swapped for a link or moved between the path guard's check and the open is refused.
#pragma once

#include "OrvaneCore/Expected.h"
#include "Platform/FileDescriptor.h"
#include "Platform/OpenFolder.h"
#include "Platform/SystemError.h"

#include <QString>

namespace orvane::tools {

// A read-only descriptor of a regular file; ELOOP when the path ends in a
// link, EXDEV when the opened file is not the one the path named a moment before, EINVAL for anything
// but a regular file (a FIFO or a device would block or never end).
Expected<platform::FileDescriptor, platform::SystemError> openForReading(const QString &path);
// The entry `name` of an open folder as a read-only descriptor of a regular file, opened from the folder's
// descriptor: ELOOP for a link, EINVAL for anything but a regular file.
Expected<platform::FileDescriptor, platform::SystemError> openEntryForReading(const platform::Folder &folder,
                                                                              const QByteArray &name);
// The same, and only while the entry is the item `identity` names: EXDEV when another file took its name
// since it was looked at.
Expected<platform::FileDescriptor, platform::SystemError>
openEntryAsSeen(const platform::Folder &folder, const QByteArray &name,
                const platform::FileIdentity &identity);

// The real path of an open descriptor; empty when it cannot be read.
QString descriptorPath(int descriptor);

} // namespace orvane::tools
