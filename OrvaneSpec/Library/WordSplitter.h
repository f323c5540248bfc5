// The one word splitter of names and requests: a word is a maximal run of characters that count as
// letters or numbers (digits of every script and other numeric characters); everything else separates
// words. Characters are user-perceived characters, so a letter followed by combining accents stays
// one letter inside its word.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvane {

// The words of `text`, in order, with no empty pieces; letter case is kept. `alsoInWords`, when given,
// is one more character that counts as part of a word.
QStringList splitIntoWords(QStringView text, char16_t alsoInWords = 0);

// The number of user-perceived characters of `text`.
qsizetype characterCount(QStringView text);

} // namespace orvane
