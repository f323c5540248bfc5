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
//
// An entry that is not a folder is allowed and removed as one step as far as a writer can tell: it is
// first renamed aside under a hidden name in its folder (".orvane-" and 13 characters of a new UUID),
// opened there and looked at again, and goes only when its modification time and size are still those
// `mayGo` judged; one written to in between is renamed back and kept. It is held open across its removal
// and looked at once more after it: one written to after the look is put back (the same file while
// another name keeps it, else its bytes as a new file) and kept. (Where the file system has no exclusive
// rename it is removed by its name, after the first look, and looked at after it the same way.) A file
// kept that could not be put back under its own name (the rename back failed, or something else took the
// name) stays under a hidden name: its path relative to `folder` is added to `leftAside`, when given.
// Removing one name of a file with several links moves the file's change time: its other names are judged
// as they were before, while nothing but that removal changed it.
int removeEntry(int folder, const QByteArray &name, const MayGo &mayGo, QList<QByteArray> *removed,
                QList<QByteArray> *leftAside = nullptr);

} // namespace orvane::platform::treeRemoval
