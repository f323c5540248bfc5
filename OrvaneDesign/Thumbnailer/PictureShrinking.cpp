/*
 * Turns picture bytes into a smaller PNG or JPEG along one of two paths. Large PNGs that are not
 * interlaced go through shrinkPngRows, which averages rows without holding the full picture;
 * everything else goes through a QImageReader and readPicture. Both paths check the declared size
 * first and end in encoded, which picks the format from the pixels.
 */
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
    // One known layout lets every pixel be read as a QRgb, whatever format the decoder chose.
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

namespace {

// PNG when any pixel is not fully opaque, else JPEG at quality 85.
std::optional<ShrunkPicture> encoded(const QImage &image)
{
    QByteArray bytes;
    QBuffer target(&bytes);
    target.open(QIODevice::WriteOnly);
    bool written = false;
    if (hasTransparency(image)) {
        written = QImageWriter(&target, "png").write(image);
    } else {
        QImageWriter writer(&target, "jpeg");
        writer.setQuality(85);
        written = writer.write(image.convertToFormat(QImage::Format_RGB32));
    }
    if (!written || bytes.isEmpty())
        return std::nullopt;
    return ShrunkPicture { bytes, image.width(), image.height() };
}

} // namespace

bool isShrunkAsItArrives(const QByteArray &head, int side)
{
    const std::optional<PngHeader> header = pngHeader(head);
    // Interlaced rows come in several passes, so they cannot be averaged in a single run from top
    // to bottom.
    return header && !header->interlaced
        && qint64(header->size.width()) * qint64(header->size.height()) <= largestFetchedPixels
        && (header->size.width() > side || header->size.height() > side);
}

std::optional<ShrunkPicture> shrinkArriving(const QByteArray &head, const MoreBytes &more, int side)
{
    if (side < 1 || !isShrunkAsItArrives(head, side))
        return std::nullopt;
    const QSize declared = pngHeader(head)->size;
    // A very thin picture would round to nothing: 10,000 × 1 with side 100 scales to 100 × 0,
    // which the row shrinker refuses, so each side is raised to at least 1.
    const QImage image
        = shrinkPngRows(head, more, declared.scaled(side, side, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    if (image.isNull())
        return std::nullopt;
    return encoded(image);
}

std::optional<ShrunkPicture> shrinkFetched(const QByteArray &bytes, int side)
{
    if (side < 1 || bytes.isEmpty())
        return std::nullopt;
    // All the bytes are in the head here, so the empty source makes a PNG that ends early fail
    // instead of waiting for more.
    if (isShrunkAsItArrives(bytes, side))
        return shrinkArriving(bytes, {}, side);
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
    return encoded(image);
}

QByteArray helperOutput(const ShrunkPicture &picture)
{
    // A 640 × 480 picture starts with "640 480" and a line feed. Only the first line feed
    // separates, as the encoded bytes may contain others.
    return QByteArray::number(picture.width) + ' ' + QByteArray::number(picture.height) + '\n' + picture.data;
}

} // namespace orvane::design::helperPictures
