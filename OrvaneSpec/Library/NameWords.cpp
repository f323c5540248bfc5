/*
 * Finds a phrase in a name by turning both into lists of words with the same rules, after which
 * plain equality is enough. holds() tries a short form, then a run of whole words, then joined
 * words, and stops at the first success. holdsEvery() is a separate test that ignores the order
 * and position of the words.
 */
#include "OrvaneSpec/Library/NameWords.h"

#include "OrvaneCore/NameParts.h"
#include "OrvaneSpec/Library/WordSplitter.h"

#include <algorithm>

namespace orvane {

const QHash<QString, QStringList> &NameWords::abbreviations()
{
    // Keys must be written as words() yields them, lower-case and singular, because the look-up
    // uses a word that has been through it.
    static const QHash<QString, QStringList> table {
        { QStringLiteral("invoice"), { QStringLiteral("inv") } },
        { QStringLiteral("receipt"), { QStringLiteral("rcpt") } },
    };
    return table;
}

QStringList NameWords::words(const QString &text)
{
    QStringList result = splitIntoWords(text.normalized(QString::NormalizationForm_C).toLower());
    for (QString &word : result)
        word = singular(word);
    return result;
}

QString NameWords::singular(const QString &word)
{
    // "parties" becomes "party"; "ties" has only four characters, so it falls to the next rule and
    // becomes "tie".
    const qsizetype length = characterCount(word);
    if (length > 4 && word.endsWith(u"ies"))
        return word.chopped(3) + u'y';
    if (length > 2 && word.endsWith(u's') && !word.endsWith(u"ss"))
        return word.chopped(1);
    return word;
}

QStringList NameWords::nameWords(const QString &name, bool isFolder)
{
    if (isFolder)
        return words(name);
    const QString stem = withoutExtension(name);
    return words(stem.isEmpty() ? name : stem);
}

bool NameWords::holds(const QString &phrase, const QString &name, bool isFolder)
{
    const QStringList p = words(phrase);
    const QStringList n = nameWords(name, isFolder);
    if (p.isEmpty() || n.isEmpty())
        return false;

    // The phrase "Invoices" is reduced to "invoice", whose short form "inv" is found in "inv
    // 2024.pdf".
    if (p.size() == 1) {
        const auto entry = abbreviations().constFind(p.first());
        if (entry != abbreviations().constEnd()
            && std::any_of(n.cbegin(), n.cend(), [&](const QString &word) { return entry->contains(word); }))
            return true;
    }

    if (n.size() >= p.size()) {
        for (qsizetype start = 0; start + p.size() <= n.size(); ++start) {
            if (std::equal(p.cbegin(), p.cend(), n.cbegin() + start))
                return true;
        }
    }

    const QString joinedPhrase = p.join(QString());
    // Below three characters joining is not tried, so "cv" does not match the separate words "c"
    // and "v".
    const qsizetype phraseLength = characterCount(joinedPhrase);
    if (phraseLength < 3)
        return false;
    for (qsizetype start = 0; start < n.size(); ++start) {
        QString joined;
        // Joins up to four neighbouring words, so "photoshop" is found in "photo shop". Once the
        // joined text is as long as the phrase without being equal, adding words cannot help.
        for (qsizetype k = 0; k < 4 && start + k < n.size(); ++k) {
            joined += n[start + k];
            if (joined == joinedPhrase)
                return true;
            if (characterCount(joined) >= phraseLength)
                break;
        }
    }
    return false;
}

bool NameWords::holdsEvery(const QString &phrase, const QString &name, bool isFolder)
{
    const QStringList p = words(phrase);
    if (p.size() < 2)
        return false;
    // Lengths are taken after the plural is removed: "ads" counts as "ad" and makes the whole test
    // fail.
    if (std::any_of(p.cbegin(), p.cend(), [](const QString &word) { return characterCount(word) < 3; }))
        return false;
    const QStringList n = nameWords(name, isFolder);
    // One word of the name can meet a word that the phrase repeats.
    return std::all_of(p.cbegin(), p.cend(), [&](const QString &word) { return n.contains(word); });
}

} // namespace orvane
