// Removing a folder with everything in it without ever following a symbolic link: every step is made
// relative to an open folder, a link is removed as a link, and nothing on another file system (a mount
// point inside) is entered.
#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <sys/stat.h>

namespace orvane::platform::treeRemoval {

// Removes the entry `name` of the open folder `folder` and, when it is a folder, all it holds. 0 when the
// entry is gone, else the errno value of the first failure: ENOENT when there was no such entry, EXDEV
// when a file system is mounted inside (it is left as it is, and so is the folder holding it). What can go
// goes even after a failure.
int removeEntry(int folder, const QByteArray &name);

// Whether an entry, by its path relative to the item removed (empty for the item itself) and its status,
// may go.
using MayGo = std::function<bool(const QByteArray &relative, const struct stat &facts)>;
// The same, removing only the entries `mayGo` allows (a folder is entered only when it may go, and goes
// only when emptied): ESTALE when one was kept for that reason and nothing else failed. `removed`, when
// given, gets the relative paths of what went, each folder after what it held.
int removeEntry(int folder, const QByteArray &name, const MayGo &mayGo, QList<QByteArray> *removed);

} // namespace orvane::platform::treeRemoval
