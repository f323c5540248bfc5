/*
 * admit() goes from checks on text to checks on the disk. It first holds the recorded parts and
 * facts against the rule table, then opens the home folder and the chain down to the parent, and
 * examines the item relative to that open parent. A folder item is opened as well and checked a
 * second time through its own descriptor. The first check that fails ends the call with a finished
 * sentence, and nothing on disk is changed on the way.
 */
#include "StorageCleaning/ItemGuard.h"

#include "Platform/OpenFolder.h"
#include "Platform/Paths.h"
#include "StorageCleaning/Wording.h"

#include <fcntl.h>

namespace orvane::storage {
namespace {

ItemGuard::Refusal refusal(const char *reason, bool lasting = false)
{
    return ItemGuard::Refusal { QString::fromUtf8(reason), lasting };
}

// The item at `name` in `at` (or the open item `at` itself for an empty name) is the one `facts` were
// measured of: its device and inode, and the marks that tell it from a later item on a reused inode.
bool isTheMeasuredItem(int at, const QByteArray &name, const ItemFacts &facts)
{
    struct statx status { };
    // An empty name makes statx examine the descriptor itself, so one check serves both the item
    // looked up by name and the folder once opened. AT_NO_AUTOMOUNT keeps the look itself from
    // mounting anything.
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (name.isEmpty() ? AT_EMPTY_PATH : 0);
    if (::statx(at, name.constData(), flags, STATX_INO | Lineage::statxMask, &status) != 0)
        return false;
    return platform::identityOf(status) == facts.identity && facts.lineage.isSameItem(Lineage::of(status));
}

} // namespace

bool ItemGuard::locationFits(const std::optional<QString> &folderPath, const QStringList &extra,
                             const Rule &rule) const
{
    const std::optional<QString> inHome
        = folderPath ? platform::pathInside(*folderPath, m_home) : std::optional<QString>();
    // A location that cannot be read back is refused just like one outside the home folder.
    if (!inHome)
        return false;
    // The caller passes either the parent's path with the item's name in `extra`, or the opened
    // item's own path with `extra` empty; both must give the same kind of location.
    const QStringList location = splitPath(*inHome) + extra;
    const auto match = m_table.match(location, Anchor::home);
    return match && match->rule->id == rule.id && !m_table.touchesSealedPlace(location);
}

std::variant<ItemGuard::Admitted, ItemGuard::Refusal>
ItemGuard::admit(const QString &ruleID, const QStringList &parts, const ItemFacts &facts) const
{
    const Rule *rule = m_table.rule(ruleID);
    if (!rule || !rule->isActionable())
        return refusal("Orvane never deletes this kind of item.");
    // An item directly in the home folder has a single part and is refused, whatever the rule
    // says.
    if (parts.size() < 2 || !hasOnlyPlainComponents(parts))
        return refusal("Its location is not one a rule could have produced.");
    const auto match = m_table.match(parts, Anchor::home);
    const QString outside = QStringLiteral("Its real location is outside what the rule for ")
        + titleInSentence(rule->title) + QStringLiteral(" allows.");
    // The table must pick this very rule for the parts; a match by another rule does not count.
    if (!match || match->rule->id != rule->id)
        return Refusal { QStringLiteral("The rule for ") + titleInSentence(rule->title)
                             + QStringLiteral(" does not match it."),
                         false };
    if (m_table.touchesSealedPlace(parts))
        return refusal("It is in a place Orvane never changes.");
    if (facts.kind != EntryKind::file && facts.kind != EntryKind::folder)
        return refusal("It is a link, and Orvane never follows a link.");

    // The home folder's status is taken from the open descriptor, so the disk compared further
    // down is that of the folder the chain really starts from.
    auto homeOpened = openFolderRefusingLinks(m_home);
    struct stat homeStatus { };
    if (std::holds_alternative<int>(homeOpened)
        || ::fstat(std::get<FolderRef>(homeOpened)->descriptor(), &homeStatus) != 0)
        return refusal("The home folder could not be opened.");
    // For the parts a/b/c this opens a and then b; c is only looked up by name in b, so a link
    // standing there can be seen as a link.
    auto parentOpened = openChain(parts.mid(0, parts.size() - 1), std::get<FolderRef>(homeOpened));
    if (std::holds_alternative<int>(parentOpened))
        return refusal("A folder on the way to it is missing or has become a link.");
    const FolderRef parent = std::get<FolderRef>(parentOpened);
    const QString name = parts.last();
    const QByteArray nameBytes = name.toUtf8();

    Admitted admitted;
    if (::fstatat(parent->descriptor(), nameBytes.constData(), &admitted.status, AT_SYMLINK_NOFOLLOW) != 0)
        return refusal("It is no longer there.");
    const mode_t mode = admitted.status.st_mode;
    if (S_ISLNK(mode))
        return refusal("It has become a link to somewhere else, and Orvane never follows a link.");
    if (!((S_ISREG(mode) && facts.kind == EntryKind::file)
          || (S_ISDIR(mode) && facts.kind == EntryKind::folder)))
        return refusal("It is not the item that was scanned: something replaced it.");
    // The status handed back to the caller must itself show the measured device and inode. The
    // second look, a separate call, adds the lineage marks, which a newer item on a reused inode
    // would not share.
    if (qint64(admitted.status.st_dev) != facts.identity.device
        || admitted.status.st_ino != facts.identity.inode
        || !isTheMeasuredItem(parent->descriptor(), nameBytes, facts))
        return refusal("It is not the item that was scanned: something replaced it.");
    if (admitted.status.st_dev != homeStatus.st_dev)
        return refusal(
            "It is on another disk than the home folder, and Orvane only frees what is on the home folder's "
            "disk.",
            true);
    // Opening without links does not notice a folder that has been moved. The parent's path is
    // therefore read back from its descriptor and must still lead to a place of the rule.
    if (!locationFits(parent->currentPath(), { name }, *rule))
        return Refusal { outside, true };

    if (S_ISDIR(mode)) {
        // Opening by name is a new lookup, and the item may have been exchanged since the one
        // above. The identity and the location are therefore checked again on the descriptor that
        // is handed on.
        auto opened = openBelow(*parent, name);
        if (std::holds_alternative<int>(opened))
            return refusal("It could not be opened as a folder: it may have been replaced.");
        const FolderRef folder = std::get<FolderRef>(opened);
        struct stat folderStatus { };
        if (::fstat(folder->descriptor(), &folderStatus) != 0 || folderStatus.st_dev != admitted.status.st_dev
            || folderStatus.st_ino != admitted.status.st_ino
            || !isTheMeasuredItem(folder->descriptor(), QByteArray(), facts))
            return refusal("It was replaced while Orvane was checking it.");
        if (!locationFits(folder->currentPath(), {}, *rule))
            return Refusal { outside, false };
        admitted.folder = folder;
    }
    admitted.rule = *rule;
    // The open parent goes with the name, so the caller can reach the item without walking its
    // path again.
    admitted.parent = parent;
    admitted.name = name;
    return admitted;
}

} // namespace orvane::storage
