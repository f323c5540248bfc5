// The library's questions to the metadata index (Platform/MetadataIndex.h), and its trace. Linux keeps
// no index that is always there: the platform says so once per process (`hasIndex`), every query then
// answers "not made" and every folder counts as not indexed without the gate being taken, and the
// catalog reads the disk instead. The gate (at most two queries at a time) and the trace file stay as
// the catalog uses them where an index exists.
#pragma once

#include "HomeLibrary/Facts.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::library::spotlight {

// Whether this computer keeps a metadata index, asked of the platform on the first call only. Any
// thread.
bool hasIndex();

// None: no query was made (always, here). Otherwise whether it finished in time below the limit.
std::optional<bool> run(const QString &query, const QStringList &scopes, qint64 limit, double timeLimit,
                        const std::function<bool(const QString &)> &filter,
                        const std::function<void(Facts &&)> &consumer);

enum class Probe { found, emptyFinish, noAnswer };
// Whether the index knows a folder; a query that is not made counts as an empty finish.
Probe probe(const QString &folder);

struct Shape {
    bool isFolder = false;
    bool isPackage = false;
    bool operator==(const Shape &) const = default;
};
Shape shape(const QString &contentType);

// Appends "<seconds since 1970> <message>" to the file named by ORVANE_LIBRARY_LOG (read once per
// process); without it the message is not even made.
void trace(const std::function<QString()> &message);
// The same for a given trace file; an empty path writes nothing. Failures are ignored.
void traceTo(const QString &path, const std::function<QString()> &message);

} // namespace orvane::library::spotlight
