// Cutting a text into words, lines or items, and ordering phrases longest first. A character is
// what the user sees as one (a carriage return and line feed together are one); separators are
// dropped, empty pieces are dropped, and every other piece keeps its characters unchanged.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// Separated by every character that is neither a letter nor a number nor "*".
QStringList splitWords(const QString &text);
// Separated by line ends: U+000A to U+000D, U+0085, U+2028 and U+2029.
QStringList splitLines(const QString &text);
// Separated by commas and colons; spaces stay.
QStringList splitItems(const QString &text);
// Phrases (each a list of words) with more words first; equal lengths keep their order.
void sortPhrasesLongestFirst(QList<QStringList> &phrases);

} // namespace orvane
