/*
 * Replaces direction-changing characters in names and measures how far two words differ by typing.
 * Words are first split into user-perceived characters, so an accented letter made of several code
 * points counts as one. The distance is computed on those lists, and the slip check sets its limit
 * by the length of the known word.
 */
#include "OrvaneSpec/Tools/ShownNames.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace orvane {

const QSet<char32_t> &shownNames::bidiControls()
{
    static const QSet<char32_t> controls { 0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C,
                                           0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069 };
    return controls;
}

QString shownNames::replacement()
{
    return QString(QChar(0xFFFD));
}

QString shownNames::safe(const QString &name)
{
    // Whole scalars are examined, so a character stored as a surrogate pair is not split when the
    // text is rebuilt.
    const QList<uint> scalars = name.toUcs4();
    const QSet<char32_t> &controls = bidiControls();
    if (std::none_of(scalars.begin(), scalars.end(), [&](uint c) { return controls.contains(char32_t(c)); }))
        return name;
    QString result;
    result.reserve(name.size());
    for (uint c : scalars) {
        const char32_t scalar = controls.contains(char32_t(c)) ? char32_t(0xFFFD) : char32_t(c);
        result.append(QString::fromUcs4(&scalar, 1));
    }
    return result;
}

QStringList textCharacters(const QString &text)
{
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        characters.append(text.mid(start, end - start));
        start = end;
    }
    return characters;
}

int alignmentDistance(const QStringList &a, const QStringList &b)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (n == 0 || m == 0)
        return int(std::max(n, m));
    // Cell d[i][j] holds the cheapest way to turn the first i characters of a into the first j of
    // b.
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1), 0));
    for (qsizetype i = 0; i <= n; ++i)
        d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][size_t(j)] = int(j);
    for (size_t i = 1; i <= size_t(n); ++i) {
        for (size_t j = 1; j <= size_t(m); ++j) {
            const int cost = a[qsizetype(i - 1)] == b[qsizetype(j - 1)] ? 0 : 1;
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost });
            // Swapped neighbours cost one step: "form" and "from" are 1 apart, where two
            // substitutions would cost 2.
            if (i >= 2 && j >= 2 && a[qsizetype(i - 1)] == b[qsizetype(j - 2)]
                && a[qsizetype(i - 2)] == b[qsizetype(j - 1)])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[size_t(n)][size_t(m)];
}

int slips::distance(const QString &a, const QString &b)
{
    return alignmentDistance(textCharacters(a), textCharacters(b));
}

bool slips::matches(const QString &known, const QString &typed)
{
    const QStringList k = textCharacters(known.toLower());
    const QStringList t = textCharacters(typed.toLower());
    if (k == t)
        return true;
    // A length difference above 2 already means a distance above 2, the largest allowance.
    if (std::abs(k.size() - t.size()) > 2 || k.isEmpty() || t.isEmpty())
        return false;
    // The first character must agree unless the first two are swapped, as in "ohtel" for "hotel".
    // The size check keeps index 1 in range.
    if (k[0] != t[0]) {
        if (k.size() == 1 || t.size() == 1)
            return false;
        if (!(k[0] == t[1] && k[1] == t[0]))
            return false;
    }
    const int d = alignmentDistance(k, t);
    const int allowance = k.size() >= 8 ? 2 : k.size() >= 5 ? 1 : 0;
    if (d != 1)
        return d <= allowance;
    if (allowance >= 1)
        return true;
    // Known words under five characters get here at distance 1. With equal lengths, two differing
    // positions mean a swap: "mial" passes for "mail", "mall" does not.
    if (k.size() == t.size()) {
        qsizetype differing = 0;
        for (qsizetype i = 0; i < k.size(); ++i)
            differing += k[i] != t[i] ? 1 : 0;
        if (differing == 2)
            return true;
    }
    // A four-letter word may also have one extra character, as in "maiil", but not one too few.
    return k.size() == 4 && t.size() == 5;
}

} // namespace orvane
