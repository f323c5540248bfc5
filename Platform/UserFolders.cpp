#include "Platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace orvane::platform {

QStringList userFolders()
{
    const QStandardPaths::StandardLocation locations[] = {
        QStandardPaths::DesktopLocation,  QStandardPaths::DocumentsLocation, QStandardPaths::DownloadLocation,
        QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation,    QStandardPaths::MusicLocation,
    };
    const QString home = QDir::cleanPath(QDir::homePath());
    QStringList folders;
    for (const QStandardPaths::StandardLocation location : locations) {
        const QString path = QDir::cleanPath(QStandardPaths::writableLocation(location));
        if (path.isEmpty() || path == home || folders.contains(path) || !QFileInfo::exists(path))
            continue;
        folders.append(path);
    }
    return folders;
}

} // namespace orvane::platform
