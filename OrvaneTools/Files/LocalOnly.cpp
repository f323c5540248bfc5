#include "OrvaneTools/Files/LocalOnly.h"

#include "OrvaneTools/Wording/ToolWording.h"

namespace orvane::tools {

Expected<Done, ToolFailure> requireLocal(const PathDoor::Item &item, const PathDoor &door,
                                         const QString &verb, const CloudFiles &cloud)
{
    const std::optional<CloudFiles::Finding> finding
        = cloud.firstPlaceholder(item.path, item.isFolder, item.isLink);
    if (!finding)
        return Done {};
    const QString shown = door.shownPath(item.path);
    const auto ending = [&verb](const QString &p) -> QString {
        return QStringLiteral(". ") + verb + u' ' + p + QStringLiteral(" would make the Mac download ") + p
            + QStringLiteral(", and Orvane never downloads anything without it showing in the network "
                             "ledger, so nothing was "
                             "done. Tell the user to download ")
            + p + QStringLiteral(" first in Finder (Download Now), then ask again.");
    };
    QString message;
    if (const auto *found = std::get_if<CloudFiles::Found>(&*finding)) {
        if (found->path == item.path)
            message = shown + QStringLiteral(" is in iCloud and not on this Mac")
                + ending(item.isFolder ? QStringLiteral("them") : QStringLiteral("it"));
        else
            message = shown + QStringLiteral(" holds items that are in iCloud and not on this Mac (")
                + door.shownPath(found->path) + QStringLiteral(" is one)") + ending(QStringLiteral("them"));
    } else {
        message = shown + QStringLiteral(" holds more than ") + groupedNumber(cloud.walkLimit)
            + QStringLiteral(" items, more than Orvane checks in one go for items that are in iCloud and not "
                             "on this Mac. ")
            + verb
            + QStringLiteral(" one of those would make the Mac download it with nothing in the network "
                             "ledger, so nothing was "
                             "done. Do it in parts: name the folders inside ")
            + shown + QStringLiteral(" one at a time.");
    }
    return unexpected(ToolFailure { ToolFailure::Kind::precondition, message });
}

} // namespace orvane::tools
