#include "OrvaneSpec/Library/WordSplitter.h"

#include <QTextBoundaryFinder>

namespace orvane {

namespace {

// Calls visit(start, length) for each user-perceived character.
template <typename Visit> void forEachCharacter(QStringView text, Visit visit)
{
    if (text.isEmpty())
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        visit(start, end - start);
        start = end;
    }
}

bool isWordCharacter(QStringView character)
{
    const char32_t first = character.first().isHighSurrogate() && character.size() > 1
        ? QChar::surrogateToUcs4(character[0], character[1])
        : char32_t(character.first().unicode());
    return QChar::isLetterOrNumber(first);
}

} // namespace

QStringList splitIntoWords(QStringView text, char16_t alsoInWords)
{
    QStringList words;
    qsizetype wordStart = -1;
    forEachCharacter(text, [&](qsizetype start, qsizetype length) {
        const QStringView character = text.mid(start, length);
        const bool inWord
            = isWordCharacter(character) || (alsoInWords != 0 && character == QStringView(&alsoInWords, 1));
        if (inWord && wordStart < 0)
            wordStart = start;
        if (!inWord && wordStart >= 0) {
            words.append(text.mid(wordStart, start - wordStart).toString());
            wordStart = -1;
        }
    });
    if (wordStart >= 0)
        words.append(text.mid(wordStart).toString());
    return words;
}

qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    forEachCharacter(text, [&count](qsizetype, qsizetype) { ++count; });
    return count;
}

} // namespace orvane
