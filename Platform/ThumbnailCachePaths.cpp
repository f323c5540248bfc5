#include "Platform/ThumbnailCachePaths.h"

#include "Platform/Paths.h"

#include <QCryptographicHash>
#include <QStandardPaths>
#include <QUrl>

namespace orvane::platform::thumbnails {

int folderPixels(int pixels)
{
    if (pixels <= 128)
        return 128;
    if (pixels <= 256)
        return 256;
    if (pixels <= 512)
        return 512;
    return 1024;
}

QString folderName(int pixels)
{
    switch (folderPixels(pixels)) {
    case 128:
        return QStringLiteral("normal");
    case 256:
        return QStringLiteral("large");
    case 512:
        return QStringLiteral("x-large");
    default:
        return QStringLiteral("xx-large");
    }
}

QString fileUri(const QString &path)
{
    return QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
}

namespace {

QString entryName(const QString &path)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(fileUri(path).toUtf8(), QCryptographicHash::Md5).toHex())
        + QStringLiteral(".png");
}

} // namespace

QString cachedPath(const QString &cacheRoot, const QString &path, int pixels)
{
    return joinPath(joinPath(cacheRoot, folderName(pixels)), entryName(path));
}

QString failedPath(const QString &cacheRoot, const QString &path)
{
    // 2: the helper no longer remembers a failure of the moment (memory, a read error, a file being
    // written), and the entries the first kept for those are not taken.
    return joinPath(joinPath(cacheRoot, QStringLiteral("fail/") + helperName + QStringLiteral("-2")),
                    entryName(path));
}

QStringList earlierFailedFolders()
{
    return { helperName };
}

QString movieFrameProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpegthumbnailer"));
}

} // namespace orvane::platform::thumbnails
