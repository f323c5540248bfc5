// The nine built-in smart lists, with the name, the icon and the sentence that defines each for the
// user. The case name is the raw text, the JSON form and the identity.
#pragma once

#include "OrvaneCore/Enumeration.h"

#include <QHashFunctions>
#include <QString>

namespace orvane {

ORVANE_ENUM(SmartList, recents, largeFiles, screenshots, duplicates, forgottenDownloads, oldScreenshots,
            oldInstallers, bigOldVideos, unusedApps)

inline size_t qHash(SmartList list, size_t seed = 0)
{
    return ::qHash(int(list), seed);
}

QString title(SmartList list); // "Large Files"
QString symbol(SmartList list); // SF Symbols name; the two screenshot lists share one
QString rule(SmartList list); // "Files larger than 100 MB."
// The lists that offer something to clean up: duplicates to unusedApps.
bool isCleanUp(SmartList list);

} // namespace orvane
