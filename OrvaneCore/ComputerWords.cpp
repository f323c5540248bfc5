#include "OrvaneCore/ComputerWords.h"

#include <QList>
#include <QRegularExpression>

namespace orvane::words {

QStringList macWordsIn(const QString &text)
{
    static const QList<QRegularExpression> expressions = [] {
        QList<QRegularExpression> list;
        for (const MacWord &word : macWords) {
            const bool glyph = word.mac.size() == 1 && !word.mac[0].isLetter();
            const QString escaped = QRegularExpression::escape(word.mac.toString());
            list.append(QRegularExpression(
                glyph ? escaped : QStringLiteral("(?<![\\w.])") + escaped + QStringLiteral("(?!\\w)"),
                QRegularExpression::UseUnicodePropertiesOption));
        }
        return list;
    }();
    QStringList found;
    for (qsizetype i = 0; i < expressions.size(); ++i) {
        if (expressions[i].match(text).hasMatch())
            found.append(macWords[size_t(i)].mac.toString());
    }
    return found;
}

} // namespace orvane::words
