#include "OrvaneSpec/Library/SmartList.h"

namespace orvane {

QString title(SmartList list)
{
    switch (list) {
    case SmartList::recents:
        return QStringLiteral("Recents");
    case SmartList::largeFiles:
        return QStringLiteral("Large Files");
    case SmartList::screenshots:
        return QStringLiteral("Screenshots");
    case SmartList::duplicates:
        return QStringLiteral("Duplicates");
    case SmartList::forgottenDownloads:
        return QStringLiteral("Forgotten Downloads");
    case SmartList::oldScreenshots:
        return QStringLiteral("Old Screenshots");
    case SmartList::oldInstallers:
        return QStringLiteral("Old Installers");
    case SmartList::bigOldVideos:
        return QStringLiteral("Big Old Videos");
    case SmartList::unusedApps:
        return QStringLiteral("Unused Apps");
    }
    return {};
}

QString symbol(SmartList list)
{
    switch (list) {
    case SmartList::recents:
        return QStringLiteral("clock");
    case SmartList::largeFiles:
        return QStringLiteral("externaldrive");
    case SmartList::screenshots:
    case SmartList::oldScreenshots:
        return QStringLiteral("camera.viewfinder");
    case SmartList::duplicates:
        return QStringLiteral("plus.square.on.square");
    case SmartList::forgottenDownloads:
        return QStringLiteral("arrow.down.circle");
    case SmartList::oldInstallers:
        return QStringLiteral("shippingbox");
    case SmartList::bigOldVideos:
        return QStringLiteral("film.stack");
    case SmartList::unusedApps:
        return QStringLiteral("hourglass");
    }
    return {};
}

QString rule(SmartList list)
{
    switch (list) {
    case SmartList::recents:
        return QStringLiteral("Files you opened in the last 30 days.");
    case SmartList::largeFiles:
        return QStringLiteral("Files larger than 100 MB.");
    case SmartList::screenshots:
        return QStringLiteral("Every screenshot on this computer.");
    case SmartList::duplicates:
        return QStringLiteral(
            "Files with exactly the same contents, compared byte for byte, 50 KB or larger.");
    case SmartList::forgottenDownloads:
        return QStringLiteral("Loose files in Downloads you have not opened or changed in 3 months. Folders "
                              "inside Downloads are left alone.");
    case SmartList::oldScreenshots:
        return QStringLiteral("Screenshots older than 30 days.");
    case SmartList::oldInstallers:
        return QStringLiteral("Disk images and installer packages older than 2 weeks.");
    case SmartList::bigOldVideos:
        return QStringLiteral("Videos larger than 100 MB that you have not opened in 6 months.");
    case SmartList::unusedApps:
        return QStringLiteral("Apps you have not opened in 6 months.");
    }
    return {};
}

bool isCleanUp(SmartList list)
{
    return list != SmartList::recents && list != SmartList::largeFiles && list != SmartList::screenshots;
}

} // namespace orvane
