#include "Platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvane::platform {

UserFolderPlaces UserFolderPlaces::read()
{
    const QString home = QDir::cleanPath(QDir::homePath());
    const auto place = [&home](QStandardPaths::StandardLocation location) {
        const QString path = QDir::cleanPath(QStandardPaths::writableLocation(location));
        return path == home || path == u"." ? QString() : path;
    };
    return { place(QStandardPaths::DesktopLocation),    place(QStandardPaths::DocumentsLocation),
             place(QStandardPaths::DownloadLocation),   place(QStandardPaths::PicturesLocation),
             place(QStandardPaths::MoviesLocation),     place(QStandardPaths::MusicLocation),
             place(QStandardPaths::PublicShareLocation) };
}

QStringList userFolders()
{
    const UserFolderPlaces places = UserFolderPlaces::read();
    QStringList folders;
    for (const QString &path : { places.desktop, places.documents, places.downloads, places.pictures,
                                 places.videos, places.music }) {
        if (path.isEmpty() || folders.contains(path) || !QFileInfo::exists(path))
            continue;
        folders.append(path);
    }
    return folders;
}

} // namespace orvane::platform
