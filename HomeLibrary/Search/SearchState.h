// The working state of one reading of a search sentence; the readers change it.
#pragma once

#include "OrvaneSpec/Library/FileQuery.h"
#include "OrvaneSpec/Library/LibraryKind.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace orvane::library {

struct SearchState {
    QStringList tokens;
    QList<bool> used;
    QList<LibraryKind> kinds;
    QStringList extensions;
    QStringList kindLabels;
    bool screenshots = false;
    std::optional<QDateTime> after;
    std::optional<QDateTime> before;
    std::optional<QString> dateLabel;
    FileQuery::DateField field = FileQuery::DateField::any;
    std::optional<QString> fieldWord;
    std::optional<quint64> minSize;
    std::optional<quint64> maxSize;
    std::optional<QString> sizeLabel;
    bool sizeFromAdjective = false;
    std::optional<std::pair<QString, QString>> folder; // path, label
    std::optional<std::pair<QString, QString>> source; // key, label
    std::optional<std::pair<QString, QString>> camera; // word, label
    std::optional<std::pair<FileQuery::Sort, QString>> sort;
    bool downloaded = false;
    std::optional<int> lastKindEnd;
    bool lastKindWasNarrow = false;

    explicit SearchState(QStringList words)
        : tokens(std::move(words))
        , used(tokens.size(), false)
    {
    }

    // The word at `i`; the empty text beyond either end.
    const QString &at(int i) const
    {
        static const QString none;
        return i >= 0 && i < tokens.size() ? tokens.at(i) : none;
    }
    bool has(int i) const { return i >= 0 && i < tokens.size(); }
    bool hasDate() const { return after || before; }
};

// A word that reads wholly as a decimal number: an optional sign, then digits only.
std::optional<qint64> wholeNumber(const QString &word);

// The word sets of the search parser, made once.
namespace words {
bool isFolderIntroducer(const QString &word);
std::optional<FileQuery::DateField> dateField(const QString &word);
} // namespace words

} // namespace orvane::library
