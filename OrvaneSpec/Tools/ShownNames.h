// Names made safe to show, and a tolerance for small typing slips between two words.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane {

namespace shownNames {
// The Unicode scalars that change the direction of text (U+202E and its kin).
const QSet<char32_t> &bidiControls();
// U+FFFD as a text of one character.
QString replacement();
// The name with every direction-changing scalar replaced by U+FFFD, so that "invoice\u202Efdp.exe" cannot
// pass itself off as a PDF.
QString safe(const QString &name);
} // namespace shownNames

// The user-perceived characters of a text (extended grapheme clusters).
QStringList textCharacters(const QString &text);

// The optimal-string-alignment distance between two lists of characters: insertions, deletions,
// substitutions and an exchange of neighbours cost 1 each.
int alignmentDistance(const QStringList &a, const QStringList &b);

namespace slips {
// Whether typed is known, possibly mistyped in a small way (allowance by the known word's length).
bool matches(const QString &known, const QString &typed);
// The alignment distance of the two texts' characters; with one text empty, the other's length.
int distance(const QString &a, const QString &b);
} // namespace slips

} // namespace orvane
