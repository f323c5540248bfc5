/*
 * Stops work on items whose contents are online only, in words that tell the user what to do
 * instead. requireLocal asks the given CloudFiles for the first placeholder at or below the item:
 * no finding lets the tool go on, while both kinds of finding end as a precondition failure.
 * fetchRefusal supplies the sentences shared by the failures that name an online-only item.
 */
#include "OrvaneTools/Files/LocalOnly.h"

#include "OrvaneTools/Wording/ToolWording.h"

namespace orvane::tools {

namespace {

// What acting on items that are not here would do, and what the user does instead: there is no command
// that fetches an online-only item in place here, so the user copies it onto this computer.
QString fetchRefusal(const QString &gerund, const QString &pronoun)
{
    return gerund + u' ' + pronoun + QStringLiteral(" would make the computer download ") + pronoun
        + QStringLiteral(", and Orvane never downloads anything without it showing in the network ledger, so "
                         "nothing was done. Tell the user to download ")
        + pronoun + QStringLiteral(" first in the file manager (copy ") + pronoun
        + QStringLiteral(" to a folder on this computer), then ask again.");
}

} // namespace

// With "a.txt", "Opening" and "it" the text begins "a.txt is in iCloud and not on this computer.
// Opening it would make the computer download it".
ToolFailure notHereRefusal(const QString &shown, const QString &gerund, const QString &pronoun)
{
    return ToolFailure { ToolFailure::Kind::precondition,
                         shown + QStringLiteral(" is in iCloud and not on this computer. ")
                             + fetchRefusal(gerund, pronoun) };
}

Expected<Done, ToolFailure> requireLocal(const PathDoor::Item &item, const PathDoor &door,
                                         const QString &verb, const CloudFiles &cloud)
{
    const std::optional<CloudFiles::Finding> finding
        = cloud.firstPlaceholder(item.path, item.isFolder, item.isLink);
    if (!finding)
        return Done {};
    const QString shown = door.shownPath(item.path);
    QString message;
    if (const auto *found = std::get_if<CloudFiles::Found>(&*finding)) {
        if (found->path == item.path)
            return unexpected(
                notHereRefusal(shown, verb, item.isFolder ? QStringLiteral("them") : QStringLiteral("it")));
        // The placeholder is not the item itself but something it holds, so it is named as one
        // example and the pronoun is "them".
        message = shown + QStringLiteral(" holds items that are in iCloud and not on this computer (")
            + door.shownPath(found->path) + QStringLiteral(" is one). ")
            + fetchRefusal(verb, QStringLiteral("them"));
    } else {
        // The other kind of finding: the walk met its limit without an answer. That is refused
        // too, since a placeholder among the unseen items would be downloaded by the work.
        message = shown + QStringLiteral(" holds more than ") + groupedNumber(cloud.walkLimit)
            + QStringLiteral(" items, more than Orvane checks in one go for items that are in iCloud and not "
                             "on this computer. ")
            + verb
            + QStringLiteral(" one of those would make the computer download it with nothing in the network "
                             "ledger, so nothing was "
                             "done. Do it in parts: name the folders inside ")
            + shown + QStringLiteral(" one at a time.");
    }
    return unexpected(ToolFailure { ToolFailure::Kind::precondition, message });
}

} // namespace orvane::tools
