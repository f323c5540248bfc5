/*
 * Moves items that were set aside back to where they came from, and reports each step that could
 * not be undone. putBack opens the home and holding folders once and lends them to restore for
 * every step. restore checks the original place against the rules, then follows the held path
 * folder by folder from the open holding folder, and the target path from the open home folder.
 * The move itself runs between the two descriptors reached that way.
 */
#include "Platform/FileSystem.h"
#include "Platform/Paths.h"
#include "StorageCleaning/HoldingFolder.h"
#include "StorageCleaning/HoldingShelf.h"
#include "StorageCleaning/StorageCleaner.h"
#include "StorageCleaning/Wording.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::storage {
namespace {

Unexpected<QString> failure(const char *sentence)
{
    return unexpected(QString::fromUtf8(sentence));
}

} // namespace

bool StorageCleaner::isStorageStep(const UndoStep &step, const Scope &scope)
{
    // A restore step whose held path lies outside this scope's holding folder belongs to some
    // other tool.
    const auto *restore = std::get_if<undo::Restore>(&step);
    return restore && HoldingShelf::holds(restore->held, platform::urlPath(scope.holding));
}

QList<HeldItem> StorageCleaner::heldItems(const Scope &scope) const
{
    const auto home = realPath(platform::urlPath(scope.home));
    if (!home)
        return {};
    return HoldingShelf::heldItems(platform::urlPath(scope.holding), *home, *m_table);
}

UndoReport StorageCleaner::putBack(const QList<UndoStep> &steps, const Scope &scope) const
{
    UndoReport report;
    // The home and holding folders are held to the ones the run took when it began (else to what they are
    // now), and reached once, from the home folder held open: never again by a path through the home.
    const auto home = realPath(platform::urlPath(scope.home));
    const HoldingPin pin = home ? HoldingPin::of(scope, *home) : HoldingPin();
    const std::optional<FolderRef> homeFolder = home ? openPinnedHome(*home, pin) : std::nullopt;
    if (!homeFolder) {
        // Every step stays to be done and gets its own failure, so the two lists keep the same
        // length.
        report.remaining = steps;
        for (qsizetype i = 0; i < steps.size(); ++i)
            report.failures << QStringLiteral(
                "The home folder could not be opened, so nothing was put back.");
        return report;
    }
    const Expected<OpenedHolding, HoldingFault> reached
        = openHolding(*homeFolder, *home, platform::urlPath(scope.holding), pin, false);
    // A holding folder that cannot be opened does not end the run here: restore reports it for
    // each step, and steps of other kinds still get their own message.
    const std::optional<OpenedHolding> holding
        = reached ? std::optional<OpenedHolding>(*reached) : std::nullopt;
    // The last step is undone first. Prepending brings what failed back into the given order, with
    // each failure beside its step: if A and C of A, B, C fail, C is added first, then A in front
    // of it. Restored changes are listed in the order they were made.
    for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
        const auto *step = std::get_if<undo::Restore>(&*it);
        if (!step) {
            report.remaining.prepend(*it);
            report.failures.prepend(
                QStringLiteral("One step was not a storage step and was left for the tool that made it."));
            continue;
        }
        auto restored = restore(step->held, step->original, *home, *homeFolder, holding);
        if (restored) {
            report.restored << *restored;
        } else {
            report.remaining.prepend(*it);
            report.failures.prepend(platform::itemName(step->original)
                                    + QStringLiteral(" could not be put back. ") + restored.error());
        }
    }
    return report;
}

Expected<Change, QString> StorageCleaner::restore(const QString &held, const QString &original,
                                                  const QString &home, const FolderRef &homeFolder,
                                                  const std::optional<OpenedHolding> &holding) const
{
    const std::optional<QString> inHome = platform::pathInside(original, home);
    if (!inHome)
        return failure("Its place is outside the home folder.");
    const QStringList parts = splitPath(*inHome);
    // The path needs at least one folder above the item, and nothing but plain components, before
    // it is matched; otherwise there is no match and the step is refused.
    const auto match = parts.size() >= 2 && hasOnlyPlainComponents(parts)
        ? m_table->match(parts, Anchor::home)
        : std::nullopt;
    // The rule is looked up afresh from the original path, not taken from the step, so an item
    // returns only to a place whose rule still sets items aside.
    if (!match || match->rule->anchor != Anchor::home || match->rule->safety != SafetyClass::b
        || match->rule->method.kind != FreeMethod::Kind::hold || m_table->touchesSealedPlace(parts))
        return failure("Its place is not one Orvane sets items aside from.");
    const Rule &rule = *match->rule;

    // The held item must still sit where the cleaner left it: Storage / plan / slot / its folder chain,
    // each folder opened inside the one before without following a link.
    if (!holding)
        return failure("The holding folder could not be opened, so it was left where it is.");
    const char *gone = "It is no longer in the holding folder.";
    std::optional<QString> inStorage;
    // The held path may be written with either of the holding folder's two paths, so both are
    // tried and the first that contains it is used.
    for (const QString &named : { holding->path, holding->named }) {
        if (!inStorage)
            inStorage = platform::pathInside(platform::lexicalPath(held), HoldingShelf::storagePath(named));
    }
    const QStringList below = inStorage ? splitPath(*inStorage) : QStringList();
    // Two components, plan and slot, must come before the original parts. For the parts A, f the
    // list is p, s, A, f: 4 = 2 + 2, and from index 2 on it equals the parts. A path outside
    // "Storage" gives an empty list and fails here.
    if (below.size() != parts.size() + 2 || below.mid(2) != parts)
        return failure(gone);
    auto storageOpened = openBelow(*holding->folder, QStringLiteral("Storage"));
    if (std::holds_alternative<int>(storageOpened))
        return failure(gone);
    // The folders from "Storage" down to the one that holds the item, and each one's name in the one above.
    QList<FolderRef> levels { std::get<FolderRef>(std::move(storageOpened)) };
    // Stops before the last component, which is the item itself. For p, s, A, f the levels become
    // Storage, p, s, A, so below[i] is always the name of levels[i + 1] inside levels[i]; the
    // cleanup at the end depends on this.
    for (qsizetype i = 0; i + 1 < below.size(); ++i) {
        auto opened = openBelow(*levels.last(), below[i]);
        if (std::holds_alternative<int>(opened))
            return failure(gone);
        levels << std::get<FolderRef>(std::move(opened));
    }
    const FolderRef heldFolder = levels.last();
    const QByteArray name = parts.last().toUtf8();
    struct stat status { };
    // The look does not follow links, so a link under the item's name is seen as a link and
    // refused like a missing item.
    if (::fstatat(heldFolder->descriptor(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
        || S_ISLNK(status.st_mode))
        return failure(gone);

    FolderRef current = homeFolder;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray part = parts[i].toUtf8();
        struct stat partStatus { };
        // A missing folder on the way back is made again. The result of mkdirat is not needed,
        // because opening the folder next shows whether it is there and can be used.
        if (::fstatat(current->descriptor(), part.constData(), &partStatus, AT_SYMLINK_NOFOLLOW) != 0)
            ::mkdirat(current->descriptor(), part.constData(), 0755);
        auto opened = openBelow(*current, parts[i]);
        if (std::holds_alternative<int>(opened))
            return failure("The folder it was in cannot be opened.");
        current = std::get<FolderRef>(opened);
    }
    const int moved
        = platform::moveWithoutReplacingAt(heldFolder->descriptor(), name, current->descriptor(), name);
    // An existing item gets its own sentence, since the person can do something about it; other
    // errors are given by number.
    if (moved == EEXIST)
        return failure("Something with that name is there now, and Orvane never replaces an item.");
    if (moved != 0)
        return unexpected(QStringLiteral("This computer did not allow the move (error ")
                          + QString::number(moved) + QStringLiteral(")."));
    // The slot's folders left empty go, from the item's own up to its plan's; "Storage" stays.
    for (qsizetype i = levels.size() - 1; i > 0; --i) {
        // With the levels Storage, p, s, A, this removes A from s, then s from p, then p from
        // Storage. AT_REMOVEDIR fails on a folder that still holds something, which ends the loop
        // and keeps other held items. A failure here is not reported, as the item is already back.
        if (::unlinkat(levels[i - 1]->descriptor(), below[i - 1].toUtf8().constData(), AT_REMOVEDIR) != 0)
            break;
    }
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::moved;
    change.path = original;
    change.from = held;
    change.summary
        = QStringLiteral("Put ") + parts.last() + QStringLiteral(" back in ") + titleInSentence(rule.title);
    return change;
}

} // namespace orvane::storage
