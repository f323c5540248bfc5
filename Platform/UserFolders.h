// Stands in for macOS's fixed standard folders of a home folder (Desktop, Documents, Downloads,
// Pictures, Movies, Music). On Linux the desktop names them through xdg-user-dirs
// ("$XDG_CONFIG_HOME/user-dirs.dirs"), in the user's language and wherever the user moved them; the
// Movies folder is the one it calls Videos.
#pragma once

#include <QStringList>

namespace orvane::platform {

// The user's standard folders on the real home folder, in the order Desktop, Documents, Downloads,
// Pictures, Movies, Music: only those where a file or folder exists, and never the home folder itself
// (xdg-user-dirs turns a folder off by naming the home folder).
QStringList userFolders();

} // namespace orvane::platform
