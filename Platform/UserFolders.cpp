/*
 * Finds the standard folders of a home folder, either from the desktop's settings through
 * QStandardPaths or as fixed names under a given path. `of` chooses between the two by comparing
 * the path with the real home folder, and the list and name functions work on the resulting
 * UserFolderPlaces. An empty string stands for "no such folder" throughout, so whoever uses a
 * place tests for it first.
 */
#include "Platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvane::platform {

QString userHome()
{
    return QDir::homePath();
}

UserFolderPlaces UserFolderPlaces::read()
{
    const QString home = QDir::cleanPath(userHome());
    const auto place = [&home](QStandardPaths::StandardLocation location) {
        const QString path = QDir::cleanPath(QStandardPaths::writableLocation(location));
        // Both sides are cleaned, so a trailing slash cannot hide a match with the home folder. A
        // path such as "a/.." cleans to ".", which names no folder of its own either.
        return path == home || path == u"." ? QString() : path;
    };
    // Filled by position, so the order must follow the fields of the struct: the Movies location
    // lands in `videos`.
    return { place(QStandardPaths::DesktopLocation),     place(QStandardPaths::DocumentsLocation),
             place(QStandardPaths::DownloadLocation),    place(QStandardPaths::PicturesLocation),
             place(QStandardPaths::MoviesLocation),      place(QStandardPaths::MusicLocation),
             place(QStandardPaths::PublicShareLocation), place(QStandardPaths::TemplatesLocation) };
}

// Compares cleaned text only: "/home/u/" matches "/home/u", but a symbolic link to the home folder
// does not.
bool isUserHome(const QString &home)
{
    return QDir::cleanPath(home) == QDir::cleanPath(userHome());
}

UserFolderPlaces UserFolderPlaces::of(const QString &home)
{
    return isUserHome(home) ? read() : plain(home);
}

UserFolderPlaces UserFolderPlaces::plain(const QString &home)
{
    const auto inside
        = [&home](const char *name) -> QString { return home + u'/' + QString::fromLatin1(name); };
    return { inside("Desktop"), inside("Documents"), inside("Downloads"), inside("Pictures"),
             inside("Movies"),  inside("Music"),     inside("Public"),    QString() };
}

QStringList existingFolders(const UserFolderPlaces &places)
{
    QStringList folders;
    for (const QString &path : { places.desktop, places.documents, places.downloads, places.pictures,
                                 places.videos, places.music }) {
        // If documents and downloads are both "/data/in", the path is listed once, at the place of
        // documents.
        if (path.isEmpty() || folders.contains(path) || !QFileInfo(path).isDir())
            continue;
        folders.append(path);
    }
    return folders;
}

QString folderName(const QString &place, const QString &plain)
{
    // Cleaning drops a trailing slash, after which fileName() would be empty. The root folder "/"
    // still has no name and so gets `plain`.
    const QString name = QFileInfo(QDir::cleanPath(place)).fileName();
    return place.isEmpty() || name.isEmpty() ? plain : name;
}

QStringList everydayFolders(const UserFolderPlaces &places)
{
    QStringList folders;
    for (const QString &folder : { places.desktop, places.documents, places.downloads })
        if (!folder.isEmpty() && !folders.contains(folder))
            folders.append(folder);
    return folders;
}

// Gives three names in every case, even when two are equal, so a caller can rely on the position.
QStringList everydayFolderNames(const QString &home)
{
    const UserFolderPlaces places = UserFolderPlaces::of(home);
    return { folderName(places.desktop, QStringLiteral("Desktop")),
             folderName(places.documents, QStringLiteral("Documents")),
             folderName(places.downloads, QStringLiteral("Downloads")) };
}

QStringList userFolders()
{
    return existingFolders(UserFolderPlaces::read());
}

} // namespace orvane::platform
