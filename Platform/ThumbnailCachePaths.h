// Where the freedesktop thumbnail cache keeps a file's picture: the size folders and the file names
// of the cache layout. The app that reads the cache and the helper that fills it both name files here,
// so a picture the helper stores is the one the app looks for.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane::platform::thumbnails {

// The file name of the helper program that makes the pictures: the application finds it by this name,
// and counts the processes running it that it started as its own work.
inline const QString helperName = QStringLiteral("orvane-thumbnailer");

// The side of the size folder that holds pictures of `pixels`: 128, 256, 512 or 1024.
int folderPixels(int pixels);
// That folder's name: "normal", "large", "x-large" or "xx-large".
QString folderName(int pixels);
// The file's address as the cache records it ("Thumb::URI") and names its picture by.
QString fileUri(const QString &path);
// The picture of `path` at `pixels` under the cache folder `cacheRoot`.
QString cachedPath(const QString &cacheRoot, const QString &path, int pixels);
// Where the cache remembers that the helper could not picture `path`, whatever the size: the cache's
// "fail" folder, in a folder of the helper's own (other programs keep theirs). Its number goes up when the
// helper learns to picture files it could not, so that older entries are not taken.
QString failedPath(const QString &cacheRoot, const QString &path);
// The folders in the cache's "fail" folder that earlier helpers kept and nothing takes any more: the
// helper's own, removed so that they do not stay in a cache other programs share.
QStringList earlierFailedFolders();
// The program the helper has make a movie's frame (ffmpegthumbnailer), found on the PATH; empty when it is
// not installed, and a movie then has no picture.
QString movieFrameProgram();

} // namespace orvane::platform::thumbnails
