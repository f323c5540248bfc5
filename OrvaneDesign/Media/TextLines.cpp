/*
 * Rebuilds reading order from recognised words by dropping blank pieces, sorting the rest by
 * height, grouping neighbours into lines and ordering each line from left to right.
 */
#include "OrvaneDesign/Media/TextLines.h"

#include <algorithm>
#include <cmath>

namespace orvane::design::imageText {

namespace {

// Blank: nothing but spaces and tabs (a line break is text here).
bool isBlankPiece(const QString &text)
{
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; });
}

double middleOf(const Piece &piece)
{
    return piece.box.y() + piece.box.height() / 2.0;
}

} // namespace

QString lines(const QList<Piece> &pieces)
{
    QList<Piece> kept;
    for (const Piece &piece : pieces)
        if (!isBlankPiece(piece.text))
            kept.append(piece);
    // Higher first; on exactly the same height, the left one first.
    std::stable_sort(kept.begin(), kept.end(), [](const Piece &a, const Piece &b) {
        // Heights are compared exactly, since a tolerance here would not give the sort a
        // consistent order. Near heights are dealt with in the grouping below.
        const double middleA = middleOf(a);
        const double middleB = middleOf(b);
        if (middleA != middleB)
            return middleA > middleB;
        return a.box.x() < b.box.x();
    });
    QList<QList<Piece>> grouped;
    for (const Piece &piece : kept) {
        if (!grouped.isEmpty()) {
            const Piece &last = grouped.last().last();
            // With heights 0.04 and 0.06 the limit is 0.03, so middles at 0.52 and 0.50 share a
            // line. Measuring from the last piece lets a slightly slanted line hold together.
            const double near = std::max(last.box.height(), piece.box.height()) / 2.0;
            if (std::abs(middleOf(piece) - middleOf(last)) < near) {
                grouped.last().append(piece);
                continue;
            }
        }
        grouped.append({ piece });
    }
    QStringList texts;
    for (QList<Piece> &line : grouped) {
        // Within a line the pieces still stand in height order, so a word on the right may come
        // first.
        std::stable_sort(line.begin(), line.end(),
                         [](const Piece &a, const Piece &b) { return a.box.x() < b.box.x(); });
        QStringList words;
        for (const Piece &piece : line)
            words.append(piece.text);
        texts.append(words.join(u' '));
    }
    return texts.join(u'\n');
}

} // namespace orvane::design::imageText
