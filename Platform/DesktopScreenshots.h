// Stands in for the mark macOS puts on each screen capture it saves. The desktop's own screenshot tool
// (GNOME's, which its shell holds) marks nothing: what it saves is known by the folder it saves into,
// "Screenshots" in the person's Pictures folder, and by the name it gives, "Screenshot from %s" with the
// moment in place of "%s", both in the person's language. The words are the tool's own, read from its
// message catalogue (gnome-shell's) for the person's languages (Platform/MessageCatalogues.h); where
// there is none, they are its English ones, which the plain English name rule covers too.
#pragma once

#include "Platform/FileNames.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace orvane::platform {

struct DesktopScreenshots {
    // The names the tool gives in the person's language, other than its English one.
    QList<ScreenshotNameForm> names;
    // The folder it saves into; empty where the desktop names no Pictures folder.
    QString folder;

    // The tool's words in the first of `languages` with its catalogue in `catalogueFolders`, its folder
    // in `picturesFolder` (none when that is empty). Reads only the catalogue.
    static DesktopScreenshots read(const QStringList &languages, const QStringList &catalogueFolders,
                                   const QString &picturesFolder);
    // This desktop's, for the real home folder: the person's languages (`messageLanguages`), the desktop's
    // catalogue folders and its Pictures folder (UserFolderPlaces::read).
    static DesktopScreenshots ofDesktop();

    // Whether the item at `path` named `name` is a picture or recording the tool saved: one of its
    // names, or in its folder itself (not in a folder inside it).
    bool saved(const QString &path, const QString &name) const;

    bool operator==(const DesktopScreenshots &) const = default;
};

// This process's reading of the desktop's screenshot tool: read at the first ask, and read again by
// `readDesktopScreenshots`, which the composition root calls whenever it makes the services for the
// real home folder (the person's languages and folders are read then). Any thread.
std::shared_ptr<const DesktopScreenshots> desktopScreenshots();
void readDesktopScreenshots();

// The folder a home folder's screenshots are saved into: the desktop tool's on the real home folder
// (`desktopScreenshots`), "Screenshots" in the plain Pictures folder elsewhere (a sandbox) and where the
// desktop names no Pictures folder.
QString screenshotFolderOf(const QString &home);

// The library's rule, on this desktop: the English names (`isLibraryScreenshotName`) or what the desktop's
// tool saved (`desktopScreenshots`).
bool isLibraryScreenshot(const QString &path, const QString &name);

} // namespace orvane::platform
