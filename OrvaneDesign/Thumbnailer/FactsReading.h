// The facts the thumbnail helper reads out of one untrusted file, as JSON for the application: a
// picture's size, orientation and camera facts (exiv2, which reads the metadata and decodes no pixels),
// and audio or video facts (FFmpeg's libavformat, opened on local files only). Runs in the helper
// process alone, never in the application.
#pragma once

#include <QJsonObject>
#include <QString>

namespace orvane::design::helperFacts {

// {"width", "height", "orientation", "make", "model", "lensModel", "fNumber", "exposureTime", "iso",
// "dateTimeOriginal"}, each present only when the file holds it with the right type. `descriptor` is the
// file, opened and known to be a regular file; it is read from its start.
QJsonObject pictureFacts(int descriptor);
// {"duration", "width", "height", "title", "artist", "album", "artwork"}: artwork is the embedded cover
// picture re-encoded as PNG (base64), at most `artworkSide` pixels on its longest side. Empty when the
// file cannot be opened as media.
QJsonObject mediaFacts(int descriptor, int artworkSide);

} // namespace orvane::design::helperFacts
