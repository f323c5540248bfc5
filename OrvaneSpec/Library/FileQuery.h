// A search typed as a sentence, after reading (ParsedSearch, holding the FileQuery the catalog can
// answer and the chips that show how the text was understood) and after running (SearchResult).
// This is the library's query; the agent's file tools have their own query record.
#pragma once

#include "OrvaneCore/Enumeration.h"
#include "OrvaneCore/Hashing.h"
#include "OrvaneSpec/Agent/Chip.h"
#include "OrvaneSpec/Agent/DecisionRecord.h"
#include "OrvaneSpec/Json/CoderDeclaration.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "OrvaneSpec/Library/LibraryKind.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvane {

struct FileQuery {
    // Which date of a file `after` and `before` apply to; `any` leaves the choice to the library.
    ORVANE_MEMBER_ENUM(DateField, any, created, modified, added, opened)
    // The order of the answer.
    ORVANE_MEMBER_ENUM(Sort, newest, oldest, largest, name, relevance, smallest, nameDescending, kind,
                       kindDescending)

    QList<LibraryKind> kinds; // empty sets no kind condition
    QStringList extensions; // empty sets no condition
    QStringList terms; // words the files must match
    bool screenshotsOnly = false;
    std::optional<QDateTime> after;
    std::optional<QDateTime> before;
    DateField dateField = DateField::any;
    std::optional<qint64> minSize;
    std::optional<qint64> maxSize;
    std::optional<QString> folder; // only files inside this folder
    std::optional<QString> source; // only files downloaded from this source key
    std::optional<QString> camera; // only pictures taken with this camera (make or model words)
    Sort sort = Sort::relevance;
    qint64 limit = 0; // the most files to return

    bool operator==(const FileQuery &) const = default;
};

inline size_t qHash(FileQuery::DateField field, size_t seed = 0)
{
    return ::qHash(int(field), seed);
}

inline size_t qHash(FileQuery::Sort sort, size_t seed = 0)
{
    return ::qHash(int(sort), seed);
}

inline size_t qHash(const FileQuery &q, size_t seed = 0)
{
    return hashFields(seed, q.kinds, q.extensions, q.terms, q.screenshotsOnly, q.after, q.before, q.dateField,
                      q.minSize, q.maxSize, q.folder, q.source, q.camera, q.sort, q.limit);
}

// A search text after reading.
struct ParsedSearch {
    FileQuery query;
    QList<Chip> chips; // one label and value per understood part, in the order shown
    DecisionRecord::Source source = DecisionRecord::Source::rule; // which reader produced it
    qint64 milliseconds = 0; // how long the reading took

    bool operator==(const ParsedSearch &) const = default;
};

inline size_t qHash(const ParsedSearch &p, size_t seed = 0)
{
    return hashFields(seed, p.query, p.chips, p.source, p.milliseconds);
}

// The answer to a search.
struct SearchResult {
    ParsedSearch parsed;
    QList<FileItem> items; // in the query's order, at most its limit
    qint64 total = 0; // how many matched in all; may exceed the items
    std::optional<QString> note; // one sentence for the user about the answer

    bool operator==(const SearchResult &) const = default;
};

inline size_t qHash(const SearchResult &r, size_t seed = 0)
{
    return hashFields(seed, r.parsed, r.items, r.total, r.note);
}

} // namespace orvane

// The seven optional fields of a query are left out when absent.
ORVANE_DECLARE_CODER(orvane::FileQuery)
ORVANE_DECLARE_CODER(orvane::ParsedSearch)
ORVANE_DECLARE_CODER(orvane::SearchResult)
