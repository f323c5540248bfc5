/*
 * Only the last extension is split off: "a.tar.gz" on try 2 gives "a.tar 2.gz".
 */
#include "Platform/TrashNames.h"

namespace orvane::platform::trashNames {

QByteArray candidate(const QByteArray &name, int attempt)
{
    if (attempt <= 1)
        return name;
    const qsizetype dot = name.lastIndexOf('.');
    // A trailing dot starts no extension: "notes." on try 2 becomes "notes. 2".
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QByteArray base = hasExtension ? name.left(dot) : name;
    QByteArray result = base;
    result += ' ';
    result += QByteArray::number(attempt);
    if (hasExtension)
        result += name.mid(dot);
    return result;
}

} // namespace orvane::platform::trashNames
