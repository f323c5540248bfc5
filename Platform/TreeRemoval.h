// Removing a folder with everything in it without ever following a symbolic link: every step is made
// relative to an open folder, a link is removed as a link, and nothing on another file system (a mount
// point inside) is entered.
#pragma once

#include <QByteArray>

namespace orvane::platform::treeRemoval {

// Removes the entry `name` of the open folder `folder` and, when it is a folder, all it holds.
// True when the entry is gone.
bool removeEntry(int folder, const QByteArray &name);

} // namespace orvane::platform::treeRemoval
