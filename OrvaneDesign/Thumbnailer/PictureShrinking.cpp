#include "OrvaneDesign/Thumbnailer/PictureShrinking.h"

#include "OrvaneDesign/Thumbnailer/PictureDecoding.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

namespace orvane::design::helperPictures {

bool hasTransparency(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    if (pixels.isNull())
        return true; // cannot be looked at: kept as PNG, which loses nothing
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(row[x]) < 255)
                return true;
    }
    return false;
}

std::optional<ShrunkPicture> shrinkFetched(const QByteArray &bytes, int side)
{
    if (side < 1 || bytes.isEmpty())
        return std::nullopt;
    QByteArray input = bytes;
    QBuffer source(&input);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    if (!reader.canRead())
        return std::nullopt;
    // The declared size is the only thing read before deciding to decode; a header that declares none
    // gives no way to know what decoding would cost, so it is refused too.
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty()
        || qint64(declared.width()) * qint64(declared.height()) > largestFetchedPixels)
        return std::nullopt;
    const QImage image = readPicture(reader, side);
    if (image.isNull())
        return std::nullopt;

    QByteArray encoded;
    QBuffer target(&encoded);
    target.open(QIODevice::WriteOnly);
    bool written = false;
    if (hasTransparency(image)) {
        written = QImageWriter(&target, "png").write(image);
    } else {
        QImageWriter writer(&target, "jpeg");
        writer.setQuality(85);
        written = writer.write(image.convertToFormat(QImage::Format_RGB32));
    }
    if (!written || encoded.isEmpty())
        return std::nullopt;
    return ShrunkPicture { encoded, image.width(), image.height() };
}

QByteArray helperOutput(const ShrunkPicture &picture)
{
    return QByteArray::number(picture.width) + ' ' + QByteArray::number(picture.height) + '\n' + picture.data;
}

} // namespace orvane::design::helperPictures
