// The helper's shrinking of a picture fetched from outside: a picture that does not declare its size, or
// declares more than 50,000,000 pixels, is refused before anything is decoded; the rest is decoded
// scaled to the bound (never enlarged), turned upright, and encoded again: PNG when any pixel is not
// fully opaque, JPEG at quality 85 otherwise.
#pragma once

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

// What the helper writes: "<width> <height>" and a line feed, then the encoded picture.
QByteArray helperOutput(const ShrunkPicture &picture);

} // namespace orvane::design::helperPictures
