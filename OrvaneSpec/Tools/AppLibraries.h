// Apps' private libraries (the Photos library, the Music and TV libraries, an iMovie library, a Final
// Cut bundle, the Photo Booth library): packages an app manages by itself. Everything that walks,
// lists, reads, shows or opens the user's files treats one as a single item and never goes inside.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace orvane::appLibraries {

// Name extensions of library packages, lower case.
const QSet<QString> &packageExtensions();
// Libraries that are plain folders, known by their whole lower-case name, with their app's bundle id.
const QHash<QString, QString> &libraryFolderApps();
const QSet<QString> &libraryFolderNames();

// Whether a single file or folder name is an app library.
bool isLibraryName(QStringView name);
// The same for a name straight from the file system (NUL-terminated bytes), for walks that read
// many names and should not make a text of each.
bool isLibraryName(const char *name);
// Whether any component of a slash-separated path is an app library.
bool isInsideLibrary(QStringView path);
// The bundle id of the app owning a library folder of the whole-name kind.
std::optional<QString> bundleID(QStringView libraryName);

} // namespace orvane::appLibraries
