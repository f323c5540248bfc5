// Stands in for the file manager's copying, removal and walking of whole items, and for the file
// flags that lock an item. Nothing here follows a symbolic link: a link is copied, removed and walked
// as the link it is. Synchronous and stateless; any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <sys/stat.h>

namespace orvane::platform {

// Copies the item at `from` to `to`, where nothing may stand yet: a folder with everything inside,
// a file's bytes (copy_file_range, or read and write where the kernel will not copy between the two
// file systems), a link as a link; permission bits, times and the extended attributes the target file
// system takes are kept. 0, or the errno value of the first failure; what was made stays for the
// caller to remove.
int copyTree(const QString &from, const QString &to);

// Removes the item and everything inside it. 0, or the errno value of the first failure.
int removeTree(const QString &path);

// Creates a new file holding exactly `bytes`, never over an existing item and never through a link
// (permission bits `mode`, less the process's umask). 0 or the errno value; a file that could not be
// written whole is removed again.
int writeNewFile(const QString &path, const QByteArray &bytes, mode_t mode);
// The same for the entry `name` of the open folder `folder` (or AT_FDCWD).
int writeNewFileAt(int folder, const QByteArray &name, const QByteArray &bytes, mode_t mode);

enum class WalkStep {
    into, // go on, into this entry when it is a folder
    over, // go on, but not into this entry
    stop, // end the walk
};
// Everything inside `folder` at every depth, hidden entries included, each folder before what it holds.
// `visit` gets the entry's path relative to `folder` and its status (links not followed). Folders that
// cannot be listed are passed over. True when `visit` stopped the walk.
bool walkTree(const QString &folder,
              const std::function<WalkStep(const QString &relative, const struct stat &facts)> &visit);

// The item itself (a link never) carries the immutable or the append-only flag, read by statx
// without opening anything.
bool isLocked(const QString &path);
// The process may not both write into the folder and search it.
bool isUnchangeable(const QString &path);
// Clears the immutable and append-only flags of the item (a link is left alone). 0 or the errno value;
// needs CAP_LINUX_IMMUTABLE, so an ordinary user gets EPERM for a flag that is set.
int clearLockFlags(const QString &path);

} // namespace orvane::platform
