// The application's own modules that are loaded the first time they are needed, so that a start loads
// none of the libraries they bring: the media player's framework and the PDF reader. They lie in the
// helpers' folder with the thumbnail helper, reached by the one relative path from the program's folder
// (never by a path of the build), in the build tree and where they are installed alike.
#pragma once

#include <QString>

namespace orvane::platform {

// The helpers' folder (the thumbnail helper and these modules) as reached from a program's folder.
QString helpersFolder(const QString &programFolder);

// The entry named `entry` of the module `file` in the helpers' folder. The module is loaded the first
// time and stays loaded (what it made may outlive any one caller). Null when the module or the entry is
// missing; the reason is written to standard error, once for each module. Safe from any thread.
void *helperModuleEntry(const QString &file, const char *entry);

} // namespace orvane::platform
