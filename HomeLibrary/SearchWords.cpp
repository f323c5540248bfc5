/*
 * Cuts typed text into words and brings them to one folded form, so that comparisons elsewhere can
 * be plain equality. The splitter walks the text by grapheme, gathers a word until a break or a
 * quotation mark, then trims and folds it. Stemming and the digit test work on single words and
 * keep no state.
 */
#include "HomeLibrary/SearchWords.h"

#include <QTextBoundaryFinder>

namespace orvane::library {

namespace {

bool isQuote(QStringView c)
{
    return c == u"\"" || c == u"\u201C" || c == u"\u201D";
}

// Takes a whole grapheme, so a space that carries a combining mark is not a break.
bool isBreak(QStringView c)
{
    if (c == u"," || c == u";" || c == u"!" || c == u"?")
        return true;
    return c.size() == 1 && c.front().isSpace();
}

bool isTrimmed(QChar c)
{
    static const QString set = QStringLiteral(".,;:!?()[]{}'\u2019");
    if (set.contains(c))
        return true;
    // Horizontal white space: spaces and tabs, not line breaks.
    return c == u'\t' || (c.category() == QChar::Separator_Space);
}

} // namespace

QString foldText(const QString &text)
{
    bool plain = true;
    for (QChar c : text)
        if (c.unicode() >= 0x80) {
            plain = false;
            break;
        }
    // For ASCII text lower-casing gives the same result as the long way below, without its
    // normalizations.
    if (plain)
        return text.toLower();
    // Compatibility decomposition folds width (full-width letters, ligatures); the marks it splits off
    // are the diacritics.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing)
            kept.append(c);
    // Composing again at the end rejoins letters that the decomposition took apart but whose parts
    // are not marks, such as Korean syllables.
    return kept.toCaseFolded().toLower().normalized(QString::NormalizationForm_C);
}

QList<SearchWord> splitSearchWords(const QString &text)
{
    QList<SearchWord> words;
    QString current;
    bool inQuotes = false;
    // Ends the current word. Text that is nothing but trimmed characters, as "..." or an empty
    // pair of quotes, adds no word.
    auto flush = [&](bool quoted) {
        qsizetype begin = 0;
        qsizetype end = current.size();
        while (begin < end && isTrimmed(current.at(begin)))
            ++begin;
        while (end > begin && isTrimmed(current.at(end - 1)))
            --end;
        if (begin < end) {
            QString word = foldText(current.mid(begin, end - begin));
            word.replace(QChar(0x2019), QChar(u'\''));
            words.append({ word, quoted });
        }
        current.clear();
    };
    // Going by grapheme keeps a letter and its combining marks together.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = finder.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QStringView c = QStringView(text).mid(start, end - start);
        if (isQuote(c)) {
            flush(inQuotes);
            inQuotes = !inQuotes;
        } else if (!inQuotes && isBreak(c)) {
            flush(false);
        } else {
            current.append(c);
        }
        start = end;
    }
    // A quotation mark left open makes the rest of the text one quoted phrase.
    flush(inQuotes);
    return words;
}

QString singularStem(const QString &word)
{
    if (word.size() <= 3)
        return word;
    if (word.endsWith(QStringLiteral("ies")))
        return word.left(word.size() - 3) + u'y';
    // Tested before the plain "s", or "boxes" would become "boxe" instead of "box".
    if (word.endsWith(QStringLiteral("xes")) || word.endsWith(QStringLiteral("ches"))
        || word.endsWith(QStringLiteral("shes")))
        return word.left(word.size() - 2);
    if (word.endsWith(u's') && !word.endsWith(QStringLiteral("ss")))
        return word.left(word.size() - 1);
    return word;
}

bool onlyDigits(const QString &word)
{
    if (word.isEmpty())
        return false;
    for (QChar c : word)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace orvane::library
