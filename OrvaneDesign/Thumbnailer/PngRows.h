// Shrinking a large PNG while its rows are decoded: each row is added into the output rows it covers
// (an average over the area each output pixel covers), so that neither the time nor the memory of a
// whole bitmap is spent, and the bytes can be decoded as they arrive. Qt's PNG reader decodes the whole
// picture before it can scale it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

namespace orvane::design::helperPictures {

// Reads more bytes into `into`, at most `room` of them: how many, 0 at the end, negative on failure.
using MoreBytes = std::function<qint64(char *into, qint64 room)>;

struct PngHeader {
    QSize size;
    bool interlaced = false;
};

// The size and interlacing a PNG's first chunk declares; none for bytes that do not begin as a PNG.
std::optional<PngHeader> pngHeader(const QByteArray &head);

// The PNG whose bytes are `head` followed by what `more` gives, decoded row by row and shrunk to
// `size`, at most the PNG's own size on each side. Null when it is damaged, cut short, interlaced or
// has rows too long to hold; premultiplied when the PNG has an alpha channel or a transparent colour,
// else RGB32; with the colour space the PNG names.
QImage shrinkPngRows(const QByteArray &head, const MoreBytes &more, QSize size);

} // namespace orvane::design::helperPictures
