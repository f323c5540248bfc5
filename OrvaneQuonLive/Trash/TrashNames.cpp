/*
 * Numbers a name for repeated attempts, ahead of its last extension: "a.tar.gz" at attempt 2 gives
 * "a.tar 2.gz".
 */
#include "OrvaneQuonLive/Trash/TrashNames.h"

namespace orvane::trashNames {

QString candidate(const QString &name, int attempt)
{
    if (attempt <= 1)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot that comes first or last starts no extension, so ".profile" becomes ".profile 2".
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QString base = hasExtension ? name.left(dot) : name;
    QString result = base + u' ' + QString::number(attempt);
    if (hasExtension)
        result += name.mid(dot);
    return result;
}

} // namespace orvane::trashNames
