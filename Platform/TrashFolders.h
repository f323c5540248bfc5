// What the user's Trash holds and emptying it, across every Trash folder of the freedesktop layout on
// this machine: the home Trash and the ".Trash-$uid" folder at the top of each other local file system.
// Trash folders on FUSE or network file systems are never looked into. Links are never followed, and
// nothing on another file system below a Trash folder is entered. Synchronous and slow on a big Trash:
// run it off the caller's thread.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <sys/types.h>

namespace orvane::platform {

struct TrashTally {
    qint64 items = 0; // entries of the "files" folders, hidden ones too
    qint64 bytes = 0; // space taken on disk (blocks × 512) by everything in them
    bool operator==(const TrashTally &) const = default;
};

// The home Trash folder (which may not exist yet) and each existing ".Trash-$uid" at the top of a local
// file system mounted now.
QStringList localTrashFolders(const QString &homeTrash, uid_t uid);
// Adds up the folders; a folder that does not exist holds nothing. None when a "files" folder that
// exists cannot be listed.
std::optional<TrashTally> tallyTrash(const QStringList &folders);
// Removes everything in the folders' "files" folders and their "directorysizes" file, and the info file of
// each item that is gone (an item that could not be deleted keeps its own, so that it can still be put
// back); the number of entries of "files" still there afterwards (0 when the Trash is empty).
qint64 emptyTrashFolders(const QStringList &folders);

} // namespace orvane::platform
