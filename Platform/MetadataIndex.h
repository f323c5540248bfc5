// Stands in for macOS's metadata index (Spotlight). Linux keeps no index that is always there:
// `exists` says so, every query answers nothing and every folder counts as not indexed, so callers
// take their own bounded walk of the disk. The query texts are still built, so the escaping rule for
// text inside a query lives here with the query.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::platform::metadataIndex {

struct Hits {
    QStringList paths; // in the order the index gives them
    bool isPartial = false; // the cap or the time limit may have left items out
};

// Whether this computer keeps a metadata index at all (never, here). The answer holds for the
// process's life, so a caller may ask once and then leave the index alone.
bool exists();
// The items under the folder that match the query, at most `maxCount`, waiting at most `timeLimit`
// seconds; nothing when no query could be made (always, here).
std::optional<Hits> run(const QString &query, const QString &scope, qint64 maxCount, double timeLimit);
// The same under several folders at once.
std::optional<Hits> runInFolders(const QString &query, const QStringList &scopes, qint64 maxCount,
                                 double timeLimit);
// Whether the index holds anything under the folder (never, here).
bool isIndexed(const QString &folder);
// A backslash before every backslash, double quote and asterisk, so that text stands inside a quoted
// query value with its asterisks taken as they are.
QString escape(const QString &text);

} // namespace orvane::platform::metadataIndex
