// Path facts, in one place: the lexical form of a path, its real form on disk, joining, the folder
// and the name of a path, whether one path lies inside another, a file URL's path, and the text checks
// every path guard applies (NUL, control and format characters).
//
// All paths are absolute without a trailing slash; the root of the disk is "/". The functions that
// read the disk say so; none of them keeps state, and all may run on any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QUrl;

namespace orvane::platform {

// ---- read from the text alone -------------------------------------------------------------------

// "." dropped, ".." pops (ignored at the top), empty parts dropped; always absolute.
QString lexicalPath(const QString &path);
// The folder with the name appended after "/" ("/" gets no second "/").
QString joinPath(const QString &folder, const QString &name);
// The base with each name appended in turn.
QString joinPath(const QString &base, const QStringList &names);
// "/a/b" → "/a"; "/a" → "/".
QString parentPath(const QString &path);
// "/a/b" → "b".
QString itemName(const QString &path);
// The path equals the folder or lies inside it ("/Users/annex" is not inside "/Users/ann"); trailing
// slashes on either are ignored, and an empty path or folder is never the folder nor inside it.
bool isSameOrInside(const QString &path, const QString &folder);
// The path lies inside the folder and is not the folder itself.
bool isInside(const QString &path, const QString &folder);
// The part of the path after the folder and its "/" ("/a/b/c" in "/a" → "b/c"), or nothing when the path
// does not lie inside the folder (the folder itself included).
std::optional<QString> pathInside(const QString &path, const QString &folder);
// The path of a file URL as the file system names it: every escape undone, "%25" included.
QString urlPath(const QUrl &url);
bool hasNUL(const QString &text);
// Any scalar of the general categories Cc (control) or Cf (format, such as a direction override).
bool hasControlCharacter(const QString &text);

// ---- read from the disk ---------------------------------------------------------------------------

// The real path as the kernel resolves it (every link followed), or nothing when the item does not resolve.
std::optional<QString> realPath(const QString &path);
// The lexical path with its longest existing part replaced by that part's real path.
QString resolvedPath(const QString &path);
// The folder resolved, the item's own name kept: a final link is not followed.
QString parentResolved(const QString &path);
// The item itself (not a link's target) exists.
bool itemExists(const QString &path);
// The item, following links, is a folder.
bool isFolder(const QString &path);
// The item, following links, is a pipe, socket or device: no file to read, whatever its name says
// (opening a pipe waits for a writer). False for a missing item, a regular file and a folder.
bool isSpecialFile(const QString &path);

} // namespace orvane::platform
