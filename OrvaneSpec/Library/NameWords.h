// The word rules by which a phrase is found in an item's name: the file selector counts a name phrase
// as met when holds() or holdsEvery() is true for the item's name, and a leave-out phrase leaves an
// item out when holds() is true. Pure functions of their arguments.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace orvane {

struct NameWords {
    NameWords() = delete;

    // Composed, lower-cased, split into words of letters and numbers, each made singular.
    static QStringList words(const QString &text);
    // parties -> party, files -> file; ties, class and as stay.
    static QString singular(const QString &word);
    // The words of a name: a file's without its extension (unless nothing would be left), a folder's whole.
    static QStringList nameWords(const QString &name, bool isFolder);
    // The name holds the phrase: by abbreviation, as a run of its words, or as words joined together.
    static bool holds(const QString &phrase, const QString &name, bool isFolder);
    // The name holds every word of a phrase of at least two words of at least three characters.
    static bool holdsEvery(const QString &phrase, const QString &name, bool isFolder);

    // The short forms a one-word phrase is also found as ("invoice": "inv").
    static const QHash<QString, QStringList> &abbreviations();
};

} // namespace orvane
