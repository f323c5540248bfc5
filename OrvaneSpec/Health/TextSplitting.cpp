/*
 * Cuts text in one shared walk over user-perceived characters; the three public cutters differ
 * only in the test that says which character ends a piece. Words and lines are judged by a
 * character's first code point, so a letter with combining marks counts as the letter.
 */
#include "OrvaneSpec/Health/TextSplitting.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace orvane {

namespace {

// Walks the text by user-perceived characters; a character for which separates() holds ends a piece.
template <typename Separates> QStringList split(const QString &text, Separates separates)
{
    QStringList pieces;
    QString piece;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        // The finder returns -1 when it has no further boundary; taking the rest of the text then
        // keeps the walk moving forward and the slice non-empty.
        if (end <= start)
            end = text.size();
        const QStringView character = QStringView(text).sliced(start, end - start);
        if (separates(character)) {
            // A leading or doubled separator finds the piece empty: with commas, "a,,b" gives "a"
            // and "b".
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece += character;
        }
        start = end;
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

char32_t firstScalar(QStringView character)
{
    // Needs a non-empty character, which split guarantees. An unpaired surrogate is returned as it
    // is.
    const char16_t high = character[0].unicode();
    if (QChar::isHighSurrogate(high) && character.size() > 1 && QChar::isLowSurrogate(character[1].unicode()))
        return QChar::surrogateToUcs4(high, character[1].unicode());
    return high;
}

} // namespace

QStringList splitWords(const QString &text)
{
    return split(text, [](QStringView character) {
        if (character == u"*")
            return false;
        const char32_t scalar = firstScalar(character);
        return !QChar::isLetterOrNumber(scalar);
    });
}

QStringList splitLines(const QString &text)
{
    return split(text, [](QStringView character) {
        const char32_t scalar = firstScalar(character);
        // A carriage return with its line feed arrives as one character starting with 0x0D, so the
        // pair ends one line.
        return (scalar >= 0x0A && scalar <= 0x0D) || scalar == 0x85 || scalar == 0x2028 || scalar == 0x2029;
    });
}

QStringList splitItems(const QString &text)
{
    return split(text, [](QStringView character) { return character == u"," || character == u":"; });
}

void sortPhrasesLongestFirst(QList<QStringList> &phrases)
{
    std::stable_sort(phrases.begin(), phrases.end(),
                     [](const QStringList &a, const QStringList &b) { return a.size() > b.size(); });
}

} // namespace orvane
