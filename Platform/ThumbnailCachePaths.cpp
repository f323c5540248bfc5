#include "Platform/ThumbnailCachePaths.h"

#include "Platform/Paths.h"

#include <QCryptographicHash>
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

QString cachedPath(const QString &cacheRoot, const QString &path, int pixels)
{
    const QByteArray digest
        = QCryptographicHash::hash(fileUri(path).toUtf8(), QCryptographicHash::Md5).toHex();
    return joinPath(joinPath(cacheRoot, folderName(pixels)),
                    QString::fromLatin1(digest) + QStringLiteral(".png"));
}

} // namespace orvane::platform::thumbnails
