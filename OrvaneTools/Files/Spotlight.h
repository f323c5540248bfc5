// The metadata index as the file tools ask it: one query under one folder, with a cap on answers and
// on waiting. Linux keeps no index that is always there, so every query answers nothing and every
// folder counts as not indexed; the callers then walk the disk. The escaping rule for text inside a
// query stays, since the query texts are still built.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::spotlight {

struct Hits {
    QStringList paths;
    bool isPartial = false;
};

// Nothing: no index answers here.
std::optional<Hits> run(const QString &query, const QString &scope, qint64 maxCount, double timeLimit);
// A backslash before every backslash, double quote and asterisk.
QString escape(const QString &text);
// False: no folder is covered by an index here.
bool isIndexed(const QString &folder);

} // namespace orvane::spotlight
