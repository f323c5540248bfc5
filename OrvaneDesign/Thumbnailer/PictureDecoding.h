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

// Why a reader gave no picture. Of the file: what was read is no picture the readers take (data a reader
// calls invalid, a format none reads, a declared size that is refused or none at all), which stays so
// while the file does. Of this try only: the reader's device could not be read, or memory ran out (the
// helper's limit, on a busy machine), which a later try may not meet.
enum class NoPicture { ofTheFile, ofThisTry };

// For reading the text of an untrusted picture: never decoded blind. The declared size is read first;
// a picture that declares none, or 40,000,000 pixels or more, is not decoded at all. When none comes,
// `why` (when given) says why.
std::optional<UprightPicture> decodeChecked(QImageReader &reader, int side, NoPicture *why = nullptr);
// The picture decodeChecked gives, upright; null when it is refused or does not decode. Every mode of
// the helper that decodes a picture reads it so.
QImage readChecked(QImageReader &reader, int side, NoPicture *why = nullptr);

} // namespace orvane::design::helperPictures
