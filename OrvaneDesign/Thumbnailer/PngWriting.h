// The helper's PNG of a thumbnail, written for speed: a thumbnail is written once and read as often as it
// is shown, so the fastest compression is worth its few percent more bytes. Each row is predicted from the
// row above only (PNG's "up" filter), the one filter that is both among the smallest for photos and cheap
// to write and to read; zlib's fastest level. Qt's writer tries every filter on every row at zlib's
// default level: five times the time, most of a thumbnail's making.
#pragma once

#include <QByteArray>
#include <QImage>

namespace orvane::design::helperPictures {

// The picture as 8-bit RGB, RGBA (when it has an alpha channel, not premultiplied) or grey (when it is
// grey), with its colour space's profile where it names one; empty for a null picture or when it cannot
// be written.
QByteArray thumbnailPng(const QImage &image);

} // namespace orvane::design::helperPictures
