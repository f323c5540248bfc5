// The helper's shrinking of a picture fetched from outside: a picture that does not declare its size, or
// declares more than 50,000,000 pixels, is refused before anything is decoded; the rest is decoded
// scaled to the bound (never enlarged), turned upright, and encoded again: PNG when any pixel is not
// fully opaque, JPEG at quality 85 otherwise. A large PNG is shrunk row by row as its bytes arrive.
#pragma once

#include "OrvaneDesign/Thumbnailer/PngRows.h"

#include <QByteArray>
#include <QImage>

#include <optional>

namespace orvane::design::helperPictures {

inline constexpr qint64 largestFetchedPixels = 50'000'000;

struct ShrunkPicture {
    QByteArray data; // PNG or JPEG
    int width = 0;
    int height = 0;
};

// Whether any pixel of the picture is not fully opaque.
bool hasTransparency(const QImage &image);

// None for bytes that are no picture, declare no size or too many pixels, or do not decode or encode.
std::optional<ShrunkPicture> shrinkFetched(const QByteArray &bytes, int side);

// Whether a picture whose bytes begin with `head` is shrunk as the rest of them arrive, never held
// whole: a PNG that is not interlaced, declares at most 50,000,000 pixels in its first chunk and is
// larger than `side`. Any other picture is read whole and given to `shrinkFetched`.
bool isShrunkAsItArrives(const QByteArray &head, int side);

// Such a picture, `head` and then what `more` gives; none when it is damaged or cut short.
std::optional<ShrunkPicture> shrinkArriving(const QByteArray &head, const MoreBytes &more, int side);

// What the helper writes: "<width> <height>" and a line feed, then the encoded picture.
QByteArray helperOutput(const ShrunkPicture &picture);

} // namespace orvane::design::helperPictures
