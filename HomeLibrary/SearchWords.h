// The library's word handling: a typed search cut into words (quoted phrases kept together), the
// folding that makes "Café" and "CAFE" the same word, and the reduction of English plurals.
#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace orvane::library {

struct SearchWord {
    QString text;
    bool quoted = false;
    bool operator==(const SearchWord &) const = default;
};

QList<SearchWord> splitSearchWords(const QString &text);
QString singularStem(const QString &word);

// Case, diacritics and width folded without a locale, then lower case.
QString foldText(const QString &text);

// Whether a word is written in digits alone ("2024", "3"): a number, never a name's short word.
bool onlyDigits(const QString &word);

} // namespace orvane::library
