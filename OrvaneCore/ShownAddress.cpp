#include "OrvaneCore/ShownAddress.h"

#include <algorithm>

namespace orvane {

QString shownAddress(const QString &address)
{
    // Read from the text itself, not through QUrl, so that the rest stays exactly as stored. The
    // authority runs from "//" to the first "/", "?" or "#"; its user part ends at its last "@".
    const qsizetype slashes = address.indexOf(QStringLiteral("://"));
    if (slashes <= 0)
        return address;
    const qsizetype start = slashes + 3;
    qsizetype end = address.size();
    for (const QChar stop : { u'/', u'?', u'#' })
        if (const qsizetype at = address.indexOf(stop, start); at >= 0)
            end = std::min(end, at);
    const qsizetype at = address.lastIndexOf(u'@', end - 1);
    // No user information, or an empty one ("https://@host"): nothing to hide.
    if (at <= start)
        return address;
    return address.left(start) + QStringLiteral("••••••") + address.mid(at);
}

} // namespace orvane
