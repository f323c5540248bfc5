/*
 * Finds set-aside items from the folder tree alone. entries() opens the storage part, its plan
 * folders and their slots, and hands each slot to walk(), which matches the paths below it against
 * the rule table as if the slot were the home folder. heldItems() then measures each entry through
 * the folder that walk() left open and works out its name and origin from the same parts. What
 * cannot be opened or read is passed over, so a short list is not proof that nothing else lies
 * there.
 */
#include "StorageCleaning/HoldingShelf.h"

#include "Platform/Paths.h"
#include "StorageCleaning/TreeSizer.h"

#include <QTimeZone>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::storage {
namespace {

// statx can succeed on a file system that keeps no birth time, so the returned mask is checked
// too; without that check such a slot would seem to date from 1970.
std::optional<QDateTime> birthTime(int descriptor)
{
    struct statx status { };
    if (::statx(descriptor, "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0 || !(status.stx_mask & STATX_BTIME))
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(status.stx_btime.tv_sec, Qt::UTC);
}

// An item that cannot be examined counts as a link, so walk() leaves it out.
bool isLink(const Folder &folder, const QString &name)
{
    struct stat status { };
    return ::fstatat(folder.descriptor(), name.toUtf8().constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || S_ISLNK(status.st_mode);
}

bool isWildcard(const QString &component)
{
    return component.contains(QLatin1Char('*'));
}

// The rule's first pattern of exactly the parts' length that they fit; the parts themselves when none.
QStringList chosenPattern(const QStringList &parts, const QString &ruleID, const RuleTable &table)
{
    // rules() and compiled() run in parallel: the index of a rule in one is the index of its
    // patterns in the other.
    const auto &rules = table.rules();
    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (rules[i].id != ruleID)
            continue;
        for (const QStringList &pattern : table.compiled()[i].patterns)
            if (pattern.size() == parts.size() && prefixMatches(pattern, parts))
                return pattern;
        break;
    }
    // With no fitting pattern the parts stand in for one; as long as none of them contains "*",
    // heldItemName() then shows the whole relative path.
    return parts;
}

} // namespace

QString HoldingShelf::storagePath(const QString &holding)
{
    QString path = holding;
    // "/data/Holding/" and "/data/Holding" both give "/data/Holding/Storage", and "/" gives
    // "/Storage".
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path + QStringLiteral("/Storage");
}

QList<HoldingShelf::Entry> HoldingShelf::entries(const QString &holding, const RuleTable &table)
{
    QList<Entry> found;
    // Links in the holding folder's own path are resolved here, because the opening below refuses
    // a link anywhere on the path it is given. From then on each level is opened from its parent's
    // descriptor.
    const auto storage = realPath(storagePath(holding));
    if (!storage)
        return found;
    auto opened = openFolderRefusingLinks(*storage);
    if (std::holds_alternative<int>(opened))
        return found;
    const Folder &storageFolder = *std::get<FolderRef>(opened);
    for (const QString &planName : storageFolder.entryNames().value_or(QStringList())) {
        auto plan = openBelow(storageFolder, planName);
        if (std::holds_alternative<int>(plan))
            continue;
        const Folder &planFolder = *std::get<FolderRef>(plan);
        for (const QString &slotName : planFolder.entryNames().value_or(QStringList())) {
            auto slot = openBelow(planFolder, slotName);
            if (std::holds_alternative<int>(slot))
                continue;
            const FolderRef slotFolder = std::get<FolderRef>(slot);
            const QString slotText = planName + QLatin1Char('/') + slotName;
            // The parts start empty at the slot, so they grow into the path relative to the home
            // folder. The birth time is read once per slot and shared by the entries found in it.
            walk(slotFolder, *storage + QLatin1Char('/') + slotText, {}, slotText,
                 birthTime(slotFolder->descriptor()), table, found);
        }
    }
    return found;
}

void HoldingShelf::walk(const FolderRef &folder, const QString &path, const QStringList &parts,
                        const QString &slot, const std::optional<QDateTime> &since, const RuleTable &table,
                        QList<Entry> &into)
{
    for (const QString &name : folder->entryNames().value_or(QStringList())) {
        // Desktop bookkeeping files are neither items nor places to descend into.
        if (name == QLatin1String(".DS_Store") || name == QLatin1String(".localized"))
            continue;
        const QStringList p = parts + QStringList { name };
        const QString itemPath = path + QLatin1Char('/') + name;
        // Any match other than a home-anchored class B hold rule outside the sealed places is
        // treated as a mere folder on the way, and the walk goes on below it.
        const auto match = table.match(p, Anchor::home);
        if (match && match->rule->anchor == Anchor::home && match->rule->safety == SafetyClass::b
            && match->rule->method.kind == FreeMethod::Kind::hold && !table.touchesSealedPlace(p)) {
            // A link is never an item held here: putting it back would bring back a pointer to anywhere.
            if (!isLink(*folder, name))
                into << Entry { slot, p, *match->rule, folder, name, itemPath, since };
            // The walk stops at a matched item, so what lies inside it is never listed as an item
            // of its own.
            continue;
        }
        // Folders are entered down to nine parts below the slot, so the deepest item that can be
        // found has ten. The bound also keeps the recursion and the number of folders open at once
        // small.
        if (p.size() > 9)
            continue;
        auto below = openBelow(*folder, name);
        if (std::holds_alternative<FolderRef>(below))
            walk(std::get<FolderRef>(below), itemPath, p, slot, since, table, into);
    }
}

QList<HeldItem> HoldingShelf::heldItems(const QString &holding, const QString &home, const RuleTable &table)
{
    auto ledger = std::make_shared<ScanLedger>(QSet<FileIdentity>(), std::make_shared<CancelFlag>());
    TreeSizer sizer(ledger);
    QList<HeldItem> items;
    for (const Entry &entry : entries(holding, table)) {
        const auto facts = sizer.measure(entry.name, *entry.folder, entry.path, {});
        // The slot goes into the id along with the parts, so the same place set aside under two
        // plans gives two distinct texts, while a later reading of an unchanged layout gives the
        // same id again.
        const QString id = QStringLiteral("held:")
            + shortCode(entry.slot + QLatin1Char('/') + entry.parts.join(QLatin1Char('/')));
        // An item that cannot be measured is still listed, with 0 bytes, and so sorts to the end.
        items << HeldItem { id,
                            entry.rule.id,
                            entry.rule.title,
                            heldItemName(entry.parts, chosenPattern(entry.parts, entry.rule.id, table)),
                            originalPath(home, entry.parts),
                            entry.path,
                            facts ? facts->tally.allocatedBytes : 0,
                            entry.since };
    }
    std::stable_sort(items.begin(), items.end(), [](const HeldItem &x, const HeldItem &y) {
        return x.bytes != y.bytes ? x.bytes > y.bytes : x.path < y.path;
    });
    return items;
}

bool HoldingShelf::holds(const QString &path, const QString &holding)
{
    // A relative path on either side is answered with no before anything is resolved.
    if (!holding.startsWith(QLatin1Char('/')) || !path.startsWith(QLatin1Char('/')))
        return false;
    const QString storage = platform::resolvedPath(storagePath(holding));
    return platform::isInside(platform::resolvedPath(path), storage);
}

QString heldItemName(const QStringList &parts, const QStringList &pattern)
{
    if (std::none_of(pattern.begin(), pattern.end(), isWildcard))
        return parts.join(QLatin1Char('/'));
    QStringList shown;
    for (qsizetype i = 0; i < pattern.size() && i < parts.size(); ++i)
        if (isWildcard(pattern[i]))
            shown << parts[i];
    if (!pattern.isEmpty() && !isWildcard(pattern.last()) && !parts.isEmpty())
        shown << parts.last();
    return shown.join(QLatin1Char('/'));
}

QString originalPath(const QString &home, const QStringList &parts)
{
    // A home of "/" is dropped, or the result would begin with two slashes.
    return (home == QLatin1String("/") ? QString() : home) + QLatin1Char('/') + parts.join(QLatin1Char('/'));
}

} // namespace orvane::storage
