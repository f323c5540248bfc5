// The folder and the name of an absolute path without a trailing slash, read from its text alone.
#pragma once

#include <QString>

namespace orvane::pathParts {

// "/a/b" → "/a"; "/a" → "/".
inline QString parent(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

// "/a/b" → "b".
inline QString name(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace orvane::pathParts
