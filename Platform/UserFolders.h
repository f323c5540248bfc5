// Stands in for macOS's fixed standard folders of a home folder (Desktop, Documents, Downloads,
// Pictures, Movies, Music). On Linux the desktop names them through xdg-user-dirs
// ("$XDG_CONFIG_HOME/user-dirs.dirs"), in the user's language and wherever the user moved them; the
// Movies folder is the one it calls Videos.
#pragma once

#include <QString>
#include <QStringList>

namespace orvane::platform {

// The home folder of the user this process runs as, as $HOME names it: the folder the freedesktop base
// folders ($XDG_DATA_HOME and the like) and the user folders below default to. Only the readers of the
// desktop's own places here and the programs' composition roots ask for it; everything else is handed
// the home folder the application works on, which in a sandbox run is the sandbox's stand-in.
QString userHome();
// `home` is that folder (`userHome`): the one test of whether the desktop's own folders apply to it.
bool isUserHome(const QString &home);

// The user's standard folders by their use, as the desktop names them for the real home folder (the
// public folder too, which macOS keeps at ~/Public, and the templates folder, which macOS has not);
// empty where the desktop names none or names the home folder itself. Whether each exists is not tested.
struct UserFolderPlaces {
    QString desktop;
    QString documents;
    QString downloads;
    QString pictures;
    QString videos;
    QString music;
    QString publicShare;
    QString templates;

    static UserFolderPlaces read();
    // The standard folders of the home folder `home`: the desktop's own (`read`) when it is the real
    // home folder, else (a sandbox) the plain names under it: "Desktop", "Documents", "Downloads",
    // "Pictures", "Movies", "Music" and "Public", and no templates folder (a macOS home has none). Reads
    // no folder.
    static UserFolderPlaces of(const QString &home);
    // The plain names under `home`, as a sandbox shaped like a macOS home folder has them: the one
    // place these names are written.
    static UserFolderPlaces plain(const QString &home);
    bool operator==(const UserFolderPlaces &) const = default;
};

// The name a person knows a user folder by, as the file manager and the sidebar show it: the last part of
// its path ("Schreibtisch"), or `plain` where the desktop names no such folder.
QString folderName(const QString &place, const QString &plain);

// The everyday folders of `places`, the ones the file tools reach: its desktop, documents and download
// folders in that order, each that the desktop names.
QStringList everydayFolders(const UserFolderPlaces &places);

// The names of the Desktop, Documents and Downloads folders of `home`, in that order (`folderName`).
QStringList everydayFolderNames(const QString &home);

// The folders of `places` in the order Desktop, Documents, Downloads, Pictures, Movies, Music: only
// those that exist as folders, each once. Reads the disk.
QStringList existingFolders(const UserFolderPlaces &places);

// The user's standard folders on the real home folder (`existingFolders` of `read`): never the home
// folder itself (xdg-user-dirs turns a folder off by naming the home folder).
QStringList userFolders();

} // namespace orvane::platform
