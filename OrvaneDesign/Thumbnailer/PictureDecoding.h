// Decoding a picture in the thumbnail helper, bounded: the reader's allocation limit stops decompression
// bombs, and a picture is read at most `side` pixels a side where the format can scale while decoding.
#pragma once

#include <QImage>

#include <optional>

class QImageReader;

namespace orvane::design::helperPictures {

// The picture scaled down, keeping its proportions, to at most `side` pixels a side.
QImage fitted(const QImage &image, int side);

// The picture upright (its Exif orientation applied) at most `side` pixels a side; null when it does
// not decode.
QImage readPicture(QImageReader &reader, int side);

struct UprightPicture {
    QImage image; // turned upright already
    std::optional<int> orientation; // the Exif orientation it had, 1 to 8
};

// For reading the text of an untrusted picture: never decoded blind. The declared size is read first;
// a picture that declares none, or 40,000,000 pixels or more, is not decoded at all.
std::optional<UprightPicture> decodeChecked(QImageReader &reader, int side);
// The picture decodeChecked gives, upright; null when it is refused or does not decode. Every mode of
// the helper that decodes a picture reads it so.
QImage readChecked(QImageReader &reader, int side);

} // namespace orvane::design::helperPictures
