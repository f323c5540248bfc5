#include "OrvaneCore/ComputerWords.h"

#include <QList>
#include <QRegularExpression>

namespace orvane::words {

namespace {

// The words of a table as expressions, matched whole (a glyph wherever it stands); `before` is what may
// not stand just before a word.
template <typename Table, typename Words>
QList<QRegularExpression> expressionsOf(const Table &table, Words words, const QString &before)
{
    QList<QRegularExpression> list;
    for (const auto &entry : table) {
        const QStringView word = words(entry);
        const bool glyph = word.size() == 1 && !word[0].isLetter();
        const QString escaped = QRegularExpression::escape(word.toString());
        list.append(QRegularExpression(glyph ? escaped
                                             : QStringLiteral("(?<!") + before + QStringLiteral(")") + escaped
                                               + QStringLiteral("(?!\\w)"),
                                       QRegularExpression::UseUnicodePropertiesOption));
    }
    return list;
}

// The words of the table, in its order, whose expression matches `text`.
template <typename Table, typename Words>
QStringList foundIn(const QString &text, const QList<QRegularExpression> &expressions, const Table &table,
                    Words words)
{
    QStringList found;
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        if (expressions[i].match(text).hasMatch())
            found.append(words(table[size_t(i)]).toString());
    }
    return found;
}

} // namespace

QStringList macWordsIn(const QString &text)
{
    const auto mac = [](const MacWord &word) { return word.mac; };
    static const QList<QRegularExpression> expressions
        = expressionsOf(macWords, mac, QStringLiteral("[\\w.]"));
    return foundIn(text, expressions, macWords, mac);
}

QStringList falseHereIn(const QString &text)
{
    const auto words = [](const FalseHere &entry) { return entry.words; };
    static const QList<QRegularExpression> expressions
        = expressionsOf(falseHere, words, QStringLiteral("\\w"));
    return foundIn(text, expressions, falseHere, words);
}

} // namespace orvane::words
