/*
 * Decodes a picture within a square bound and, when nothing comes of it, tells a fault of the file
 * from a fault of the attempt. decodeChecked judges the declared size before any pixel is decoded,
 * notes the orientation, then leaves scaling and turning to readPicture; readChecked keeps just
 * the image. readPicture has no pixel limit of its own, so a direct caller checks the size first,
 * as shrinkFetched does.
 */
#include "OrvaneDesign/Thumbnailer/PictureDecoding.h"

#include <QFileDevice>
#include <QImageIOHandler>
#include <QImageReader>

#include <cerrno>

namespace orvane::design::helperPictures {

namespace {

constexpr qint64 largestPixels = 40'000'000;

// The Exif orientation a reader's transformation stands for.
int exifOrientation(QImageIOHandler::Transformations transformation)
{
    switch (int(transformation)) {
    case QImageIOHandler::TransformationMirror:
        return 2;
    case QImageIOHandler::TransformationRotate180:
        return 3;
    case QImageIOHandler::TransformationFlip:
        return 4;
    case QImageIOHandler::TransformationFlipAndRotate90:
        return 5;
    case QImageIOHandler::TransformationRotate90:
        return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90:
        return 7;
    case QImageIOHandler::TransformationRotate270:
        return 8;
    default:
        return 1;
    }
}

// Why `reader` gave nothing, `error` being errno as the reader left it.
NoPicture whyNone(const QImageReader &reader, int error)
{
    const auto *file = qobject_cast<const QFileDevice *>(reader.device());
    // Asked before the reader's own error, since a failed read can surface there as invalid data
    // and be blamed on the file. A device that is no QFileDevice, such as a QBuffer, casts to
    // null, leaving errno alone to decide here.
    if (error == ENOMEM || (file && file->error() != QFileDevice::NoError))
        return NoPicture::ofThisTry;
    switch (reader.error()) {
    case QImageReader::DeviceError:
    case QImageReader::FileNotFoundError:
        return NoPicture::ofThisTry;
    case QImageReader::InvalidDataError:
    case QImageReader::UnsupportedFormatError:
    case QImageReader::UnknownError: // refused for its declared size, or a format that declares none
        return NoPicture::ofTheFile;
    }
    return NoPicture::ofTheFile;
}

} // namespace

QImage fitted(const QImage &image, int side)
{
    if (image.isNull() || (image.width() <= side && image.height() <= side))
        return image;
    return image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage readPicture(QImageReader &reader, int side)
{
    // Decompression bombs stop at the reader's allocation limit (in megabytes).
    reader.setAllocationLimit(256);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // This size is the one before turning, but the bound is square: with side 1500, 6000 × 4000 is
    // decoded at 1500 × 1000 and a quarter turn makes it 1000 × 1500.
    if (size.isValid() && (size.width() > side || size.height() > side)
        && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(size.scaled(side, side, Qt::KeepAspectRatio));
    return fitted(reader.read(), side);
}

std::optional<UprightPicture> decodeChecked(QImageReader &reader, int side, NoPicture *why)
{
    // A failed allocation leaves ENOMEM behind: the memory ran out, the file may be fine.
    errno = 0;
    const auto none = [&] {
        if (why)
            *why = whyNone(reader, errno);
        return std::nullopt;
    };
    const QSize declared = reader.size();
    // Multiplied in 64 bits, as 65,536 × 65,536 overflows an int; 8,000 × 5,000 meets the limit
    // exactly and is refused.
    if (!declared.isValid() || declared.isEmpty()
        || qint64(declared.width()) * declared.height() >= largestPixels)
        return none();
    const bool turned = reader.supportsOption(QImageIOHandler::ImageTransformation);
    const int orientation = turned ? exifOrientation(reader.transformation()) : 1;
    QImage image = readPicture(reader, side);
    if (image.isNull())
        return none();
    // No orientation means the format cannot report one; 1 means it can and nothing needed
    // turning.
    return UprightPicture { std::move(image), turned ? std::optional<int>(orientation) : std::nullopt };
}

QImage readChecked(QImageReader &reader, int side, NoPicture *why)
{
    std::optional<UprightPicture> picture = decodeChecked(reader, side, why);
    return picture ? std::move(picture->image) : QImage();
}

} // namespace orvane::design::helperPictures
