// The words recognised in a picture put back into reading order. Shared by the application and the
// thumbnail helper, which recognises the words: pure, no Qt beyond its core.
#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace orvane::design::imageText {

// One recognised word: its text and its box as fractions of the picture's width and height, measured
// from the picture's bottom left corner (y grows upwards).
struct Piece {
    QString text;
    QRectF box;

    bool operator==(const Piece &) const = default;
};

// The pieces as lines of text, top line first, the words of a line from left to right and joined by one
// space. Pieces of blank text are left out. A piece joins the line above when its middle lies less than
// half the taller box's height from the middle of the line's last piece.
QString lines(const QList<Piece> &pieces);

} // namespace orvane::design::imageText
