// Stands in for the file manager's copying, removal and walking of whole items, and for the file
// flags that lock an item. Nothing here follows a symbolic link: a link is copied, removed and walked
// as the link it is. Below the item named, every level is opened from the open folder above it
// (O_NOFOLLOW), never found again by a path, so a folder swapped for a link while a walk or a copy runs
// is never entered; a walk or a copy holds one open folder per level it is in. Synchronous and
// stateless; any thread.
#pragma once

#include "Platform/OpenFolder.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace orvane::platform {

// What a walk or a copy saw of one entry: which one it was, and its status change time (nanoseconds),
// which every rename, removal or creation inside a folder moves on. Read before a folder is listed, it
// tells a listing taken while entries were renamed (which may have missed one) from a settled one.
struct SeenEntry {
    FileIdentity identity;
    qint64 changed = 0;
    bool operator==(const SeenEntry &) const = default;
};
SeenEntry seenOf(const struct stat &facts);

// Each entry of a tree as a copy read it, by its path relative to the tree's top (the file system's
// bytes, "/" between the names; empty for the top itself).
using TreeIdentities = QHash<QByteArray, SeenEntry>;

// An entry a walk or a copy could not read: its path relative to the top (empty for the top itself) and
// the errno value (ENOENT also when another folder took a folder's name while it was being entered,
// EMFILE when the tree is deeper than the open folders this process may hold).
struct TreeTrouble {
    QByteArray relative;
    int error = 0;
    bool operator==(const TreeTrouble &) const = default;
};

// How a copy went: 0 or the errno value of the first failure, where it was (`reading` when the source
// could not be read there, as against the target not being written), and the identity of every entry
// copied, so that what it was made from can be told from what stands there later.
struct TreeCopy {
    int error = 0;
    std::optional<TreeTrouble> failure;
    bool reading = false;
    TreeIdentities copied;
    // The kind (S_IFSOCK, S_IFCHR, S_IFBLK) of the entry that stopped it, when a socket or a device did.
    mode_t special = 0;
};

// Copies the entry `fromName` of the open folder `fromFolder` to `toName` of `toFolder`, where nothing may
// stand yet: a folder with everything inside, a file's bytes (copy_file_range, or read and write where
// the kernel will not copy between the two file systems), a link as a link, a named pipe as a new one;
// permission bits, times and the extended attributes the target file system takes are kept. Each file is
// opened O_NOFOLLOW|O_NONBLOCK from its folder and must be the entry its folder listed (a pipe put at its
// name is never opened for reading, a device never at all: ENOTSUP). What was made stays for the caller to
// remove.
TreeCopy copyTreeAt(int fromFolder, const QByteArray &fromName, int toFolder, const QByteArray &toName);
// The same between paths; the folders holding the two are found by their paths.
int copyTree(const QString &from, const QString &to);

// The entry `name` of `folder` still holds exactly what a copy copied: the same entries at the same
// paths, each the same one (device and inode) and unchanged since, and nothing else.
bool isAsCopied(int folder, const QByteArray &name, const TreeIdentities &copied);

// Removes the entry `name` of `folder` and what it holds, but only what is still what the copy copied:
// an entry that is another one now, one changed since (written to in place, its status changed, entries
// made or removed in a folder), or one the copy never saw, stays, and so do the folders holding it. A
// file written to between its last look and its removal stays too (treeRemoval::removeEntry).
// 0 when everything went, ESTALE when something stayed for that reason, else the errno value of the first
// failure. `removed` gets the relative paths of what went, each folder after what it held; `leftAside`
// the paths, relative to `folder`, of files written to meanwhile that could not be put back under their
// own names and are under hidden ones.
int removeTreeAsCopied(int folder, const QByteArray &name, const TreeIdentities &copied,
                       QList<QByteArray> *removed, QList<QByteArray> *leftAside = nullptr);

// Removes the item and everything inside it. 0, or the errno value of the first failure.
int removeTree(const QString &path);

// Creates a new file holding exactly `bytes`, never over an existing item and never through a link
// (permission bits `mode`, less the process's umask). 0 or the errno value; a file that could not be
// written whole is removed again.
int writeNewFile(const QString &path, const QByteArray &bytes, mode_t mode);
// The same for the entry `name` of the open folder `folder` (or AT_FDCWD).
int writeNewFileAt(int folder, const QByteArray &name, const QByteArray &bytes, mode_t mode);
// The entry `name` of the open folder `folder` made to hold exactly `bytes`, written whole under a
// temporary name of this process's beside it and then renamed over it: a reader finds the file before
// or after, never part of one. 0 or the errno value; the temporary file never stays.
int replaceFileAt(int folder, const QByteArray &name, const QByteArray &bytes, mode_t mode);

enum class WalkStep {
    into, // go on, into this entry when it is a folder
    over, // go on, but not into this entry
    stop, // end the walk
};
// Everything inside `folder` at every depth, hidden entries included, each folder before what it holds.
// `visit` gets the entry's path relative to `folder` and its status (links not followed). What cannot be
// read (a folder that cannot be opened or listed, an entry gone before its status was read) is passed
// over, and the first of it is kept in `unreadable` when given. True when `visit` stopped the walk.
bool walkTree(const QString &folder,
              const std::function<WalkStep(const QString &relative, const struct stat &facts)> &visit,
              std::optional<TreeTrouble> *unreadable = nullptr);
// The same below the open folder `folder`; `visit` also gets the open folder that holds the entry and
// the entry's name in it, valid during the call.
using FolderVisit = std::function<WalkStep(const QByteArray &relative, const struct stat &facts, int parent,
                                           const QByteArray &name)>;
bool walkFolder(int folder, const FolderVisit &visit, std::optional<TreeTrouble> *unreadable = nullptr);

// The item itself (a link never) carries the immutable or the append-only flag, read by statx
// without opening anything.
bool isLocked(const QString &path);
// The same for the entry `name` of the open folder `folder`, or for that folder itself when `name` is empty.
bool isLockedAt(int folder, const QByteArray &name);
// The process may not both write into the open folder `folder` and search it.
bool isUnchangeableAt(int folder);
// Clears the immutable and append-only flags of the item (a link is left alone). 0 or the errno value;
// needs CAP_LINUX_IMMUTABLE, so an ordinary user gets EPERM for a flag that is set.
int clearLockFlags(const QString &path);

} // namespace orvane::platform
