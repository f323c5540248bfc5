#include "OrvaneTools/FileTools/FileUndo.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/FileTools/FileSteps.h"
#include "OrvaneTools/FileTools/TrashBin.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;
template <typename T> using Result = Expected<T, ToolFailure>;

bool isHeld(const QString &path, const PathDoor &door)
{
    return !door.holding.isEmpty() && platform::isSameOrInside(path, door.holding);
}

Change undoChange(Change::Kind kind, const QString &path, std::optional<QString> from, const QString &summary)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = kind;
    change.path = path;
    change.from = std::move(from);
    change.summary = summary;
    return change;
}

bool sameAs(const std::optional<platform::FileIdentity> &now, const std::optional<undo::Identity> &kept)
{
    if (!kept)
        return true; // a record from before identities were kept
    return now && now->device == kept->device && now->inode == kept->inode;
}

// The item a step acts on, found in its open folder (a folder swapped for a link or another folder
// meanwhile is refused with the sentence of `verb`), inside the allowed folders and, where the step kept
// it, still the item the change left there. `absent`, when given, is set instead of refusing an item
// that is not there.
Result<std::pair<PathDoor::Item, Spot>> itemAsLooked(const QString &path, const PathDoor &door,
                                                     const QString &verb,
                                                     const std::optional<undo::Identity> &kept, bool *absent)
{
    const QString standard = platform::lexicalPath(path);
    const QString name = platform::itemName(standard);
    const QString folder = platform::parentPath(standard);
    const ToolFailure gone { Kind::notFound,
                             name + QStringLiteral(" is no longer at ") + door.shownPath(standard)
                                 + QStringLiteral(", so that step could not be undone.") };
    if (std::optional<ToolFailure> moved = door.movedRootRefusal(standard))
        return unexpected(*moved);
    if (!door.isAllowed(folder) || isHeld(folder, door))
        return unexpected(
            ToolFailure { Kind::refused,
                          door.shownPath(standard)
                              + QStringLiteral(" is outside the allowed folders, so undo left it alone.") });
    Result<Spot> spot = FileSteps::spotOf(standard, door, verb);
    if (!spot && spot.error().kind == Kind::notFound)
        return unexpected(gone);
    if (!spot)
        return unexpected(spot.error());
    // Looked at in the folder that was opened: by its path it may be something else's for the moment.
    struct stat facts { };
    if (::fstatat(spot->folder->descriptor(), spot->name.constData(), &facts, AT_SYMLINK_NOFOLLOW) != 0) {
        if (absent)
            *absent = true;
        return unexpected(gone);
    }
    struct stat followed { };
    const bool isFolder = S_ISDIR(facts.st_mode)
        || (S_ISLNK(facts.st_mode)
            && ::fstatat(spot->folder->descriptor(), spot->name.constData(), &followed, 0) == 0
            && S_ISDIR(followed.st_mode));
    const PathDoor::Item item { standard, isFolder, S_ISLNK(facts.st_mode) };
    if (const auto allowed = door.refuseProtected(item, QStringLiteral("changed by undo")); !allowed)
        return unexpected(allowed.error());
    if (!sameAs(spot->identity(), kept))
        return unexpected(
            ToolFailure { Kind::precondition,
                          door.shownPath(item.path)
                              + QStringLiteral(" is not the item this run left there (another item took its "
                                               "place since), so undo left it alone.") });
    return std::pair { item, std::move(spot).value() };
}

// The same, but a refusal met while a folder on the item's way changed (the home or a folder above it
// swapped or set aside for a moment) says that, never a cause read through the changed way: that a
// folder is gone, or is another one.
Result<std::pair<PathDoor::Item, Spot>> currentItem(const QString &path, const PathDoor &door,
                                                    const QString &verb,
                                                    const std::optional<undo::Identity> &kept,
                                                    bool *absent = nullptr)
{
    const QList<PathDoor::Look> way = door.looksOnTheWay(platform::lexicalPath(path));
    Result<std::pair<PathDoor::Item, Spot>> found = itemAsLooked(path, door, verb, kept, absent);
    if (!found)
        return unexpected(door.unlessChanged(way, platform::lexicalPath(path), found.error()));
    return found;
}

// "The holding folder no longer leads …", for an undo that would set an item aside there.
ToolFailure holdingMoved()
{
    return { Kind::precondition, PathDoor::noLongerLeads(QStringLiteral("The holding folder")) };
}

// Where an item goes back to: its old place in its open folder, which must be free (or hold the item
// itself) and lie in the allowed folders, in the very folder the change saw when that was kept; a
// missing folder is made again when `remake` says so.
Result<Spot> placeAsLooked(const QString &old, const QString &name,
                           const std::optional<platform::FileIdentity> &allowedItem, bool remake,
                           const PathDoor &door, const QString &verb,
                           const std::optional<undo::Identity> &keptFolder)
{
    const QString target = platform::lexicalPath(old);
    const QString folder = platform::parentPath(target);
    if (std::optional<ToolFailure> moved = door.movedRootRefusal(folder))
        return unexpected(*moved);
    if (!door.isAllowed(folder) || isHeld(folder, door))
        return unexpected(ToolFailure {
            Kind::refused,
            door.shownPath(target) + QStringLiteral(" is outside the allowed folders, so undo did not put ")
                + name + QStringLiteral(" there.") });
    const QString replaced = name + QStringLiteral(" could not be put back: the folder ")
        + door.shownPath(folder)
        + QStringLiteral(" is not the folder it came from (it is a link now, or another folder took its "
                         "place), so undo left ")
        + name + QStringLiteral(" where it is.");
    const auto existing = platform::openFolderRefusingLinks(folder);
    if (const int *error = std::get_if<int>(&existing); error && *error == ENOENT) {
        if (!remake)
            return unexpected(ToolFailure { Kind::precondition,
                                            name + QStringLiteral(" could not be put back: the folder ")
                                                + door.shownPath(folder)
                                                + QStringLiteral(" no longer exists.") });
        // Made anew: there is no folder it came from to compare with.
        return FileSteps::spotOf(
            target, door, QStringLiteral("recreate the folder ") + door.shownPath(folder), replaced, true);
    }
    Result<Spot> spot = FileSteps::spotOf(target, door, verb, replaced);
    if (!spot)
        return spot;
    if (const std::optional<platform::FileIdentity> standing = spot->identity();
        standing && (!allowedItem || *standing != *allowedItem))
        return unexpected(ToolFailure {
            Kind::precondition,
            name + QStringLiteral(" could not be put back: ") + door.shownPath(target)
                + QStringLiteral(" is taken by another item now. Move or rename that item, then "
                                 "undo again.") });
    if (!sameAs(spot->folder->identity(), keptFolder))
        return unexpected(ToolFailure { Kind::precondition, replaced });
    return spot;
}

// The same, a refusal met while a folder on the way changed said as that.
Result<Spot> placeBack(const QString &old, const QString &name,
                       const std::optional<platform::FileIdentity> &allowedItem, bool remake,
                       const PathDoor &door, const QString &verb,
                       const std::optional<undo::Identity> &keptFolder)
{
    const QString target = platform::lexicalPath(old);
    const QList<PathDoor::Look> way = door.looksOnTheWay(target);
    Result<Spot> spot = placeAsLooked(old, name, allowedItem, remake, door, verb, keptFolder);
    if (!spot)
        return unexpected(door.unlessChanged(way, target, spot.error()));
    return spot;
}

// Whether an item stands at `trashed`; a Trash on whose way a folder was swapped is refused.
Result<bool> trashHolds(const QString &trashed)
{
    const Expected<bool, platform::SystemError> stands = platform::FreedesktopTrash::stands(trashed);
    if (!stands && stands.error().code != ELOOP && stands.error().code != ENOTDIR
        && stands.error().code != ESTALE)
        return false;
    if (!stands)
        return unexpected(TrashBin::trashMoved());
    return *stands;
}

// The sentence of an item in the Trash that is not the one the change moved there.
QString notTheTrashedItem(const QString &name)
{
    return name
        + QStringLiteral(" in the Trash is not the item this run moved there: another program took that one "
                         "out, and a different item has its name now. Undo left it in the Trash.");
}

// The item this run trashed is still there under its name; what changed is the Trash's record of it (its
// info file), which another program wrote again since.
QString trashRecordRewritten(const QString &name)
{
    return name
        + QStringLiteral(" is still in the Trash, but another program has changed the Trash's record of it "
                         "since this run moved it there. Undo left it in the Trash.");
}

} // namespace

FileUndo::FileUndo(FileMoves moves, platform::FreedesktopTrash desktop)
    : m_moves(std::move(moves))
    , m_desktop(std::move(desktop))
{
}

UndoReport FileUndo::canceled(const QList<UndoStep> &steps)
{
    return { {}, steps, { QStringLiteral("Undo was canceled before it started. Nothing was put back.") } };
}

QCoro::Task<UndoReport> FileUndo::replay(QList<UndoStep> steps, Scope scope)
{
    return replay(std::move(steps), std::move(scope), CancellationFlag::never());
}

QCoro::Task<UndoReport> FileUndo::replay(QList<UndoStep> steps, Scope scope, CancellationFlag cancel)
{
    const PathDoor door(scope);
    if (cancel.isCancelled())
        co_return canceled(steps);
    QFuture<UndoReport> work = offload(Quality::userInitiated, [undo = *this, steps, door, cancel] {
        if (cancel.isCancelled())
            return canceled(steps);
        return undo.replayAll(steps, door);
    });
    co_return co_await work;
}

QStringList FileUndo::touchedPaths(const UndoStep &step)
{
    if (const auto *move = std::get_if<undo::Move>(&step))
        return { platform::lexicalPath(move->from), platform::lexicalPath(move->to) };
    if (const auto *remove = std::get_if<undo::Remove>(&step))
        return { platform::lexicalPath(remove->path) };
    if (const auto *restore = std::get_if<undo::Restore>(&step))
        return { platform::lexicalPath(restore->original) };
    if (const auto *untrash = std::get_if<undo::Untrash>(&step))
        return { platform::lexicalPath(untrash->original) };
    return {};
}

bool FileUndo::overlaps(const QString &first, const QString &second)
{
    const QString a = foldForMatching(first);
    const QString b = foldForMatching(second);
    return a == b || platform::isInside(a, b) || platform::isInside(b, a);
}

UndoReport FileUndo::replayAll(const QList<UndoStep> &steps, const PathDoor &door) const
{
    UndoReport report;
    QStringList blocked;
    for (qsizetype index = steps.size() - 1; index >= 0; --index) {
        const UndoStep &step = steps[index];
        const QStringList paths = touchedPaths(step);
        std::optional<QString> builtOn;
        for (const QString &path : paths) {
            for (const QString &held : blocked) {
                if (!builtOn && overlaps(path, held))
                    builtOn = path;
            }
        }
        if (builtOn) {
            blocked += paths;
            report.failures.prepend(platform::itemName(*builtOn)
                                    + QStringLiteral(" was left as it is: a later change to it could not be "
                                                     "undone, and this one builds on that. Undo again once "
                                                     "that is sorted out."));
            report.remaining.prepend(step);
            continue;
        }
        const Expected<std::optional<Change>, ToolFailure> undone = undoOne(step, door);
        if (!undone) {
            blocked += paths;
            report.failures.prepend(undone.error().message);
            report.remaining.prepend(step);
        } else if (*undone) {
            report.restored.append(**undone);
        }
    }
    return report;
}

Expected<std::optional<Change>, ToolFailure> FileUndo::undoOne(const UndoStep &step,
                                                               const PathDoor &door) const
{
    const QString undoFolder = FileSteps::undoFolder(door.holding);
    const auto moved = [&](const Spot &from, const Spot &to, const QString &verb) -> Result<Done> {
        if (MoveResult<Done> done = m_moves.moveAt(from, to); !done)
            return unexpected(moveFailure(done.error(), verb));
        return Done {};
    };

    if (const auto *move = std::get_if<undo::Move>(&step)) {
        const QString now = platform::lexicalPath(move->from);
        const QString back = platform::lexicalPath(move->to);
        // A copy's record names the undo folder as the run found it; with the holding folder swapped the
        // door's holding folder is another.
        if (platform::isInside(back, undoFolder)
            || platform::isInside(back, FileSteps::undoFolder(door.holdingNamed))) {
            // A copy the run made: set aside, not deleted.
            if (door.holdingMoved)
                return unexpected(holdingMoved());
            const QString verb = QStringLiteral("delete the copy ") + platform::itemName(now);
            bool absent = false;
            const auto found = currentItem(now, door, verb, move->item, &absent);
            if (absent)
                return std::optional<Change>();
            if (!found)
                return unexpected(found.error());
            const auto &[item, from] = *found;
            const Result<Spot> aside = FileSteps::spotOf(back, door, verb, {}, true);
            if (!aside)
                return unexpected(aside.error());
            if (const auto done = moved(from, *aside, verb); !done)
                return unexpected(done.error());
            return std::optional(undoChange(Change::Kind::trashed, item.path, std::nullopt,
                                            QStringLiteral("Deleted the copy ") + door.shownPath(item.path)));
        }
        const QString verb = QStringLiteral("move ") + platform::itemName(now) + QStringLiteral(" back");
        const auto found = currentItem(now, door, verb, move->item);
        if (!found)
            return unexpected(found.error());
        const PathDoor::Item *item = &found->first;
        const Spot *from = &found->second;
        const QString name = platform::itemName(item->path);
        const Result<Spot> target = placeBack(back, name, from->identity(), false, door, verb, move->folder);
        if (!target)
            return unexpected(target.error());
        if (const auto done = moved(*from, *target, verb); !done)
            return unexpected(done.error());
        if (platform::parentPath(item->path) == platform::parentPath(target->path))
            return std::optional(undoChange(Change::Kind::renamed, target->path, item->path,
                                            QStringLiteral("Renamed ") + name + QStringLiteral(" back to ")
                                                + platform::itemName(target->path)));
        return std::optional(undoChange(Change::Kind::moved, target->path, item->path,
                                        QStringLiteral("Moved ") + name + QStringLiteral(" back to ")
                                            + door.shownPath(platform::parentPath(target->path))));
    }

    if (const auto *remove = std::get_if<undo::Remove>(&step)) {
        const QString path = platform::lexicalPath(remove->path);
        bool absent = false;
        const auto found = currentItem(path, door, QStringLiteral("delete ") + platform::itemName(path),
                                       remove->item, &absent);
        if (absent)
            return std::optional<Change>();
        if (!found)
            return unexpected(found.error());
        const PathDoor::Item *item = &found->first;
        const Spot *spot = &found->second;
        const QString name = platform::itemName(item->path);
        if (item->isFolder && !item->isLink) {
            const QString verb = QStringLiteral("delete the folder ") + name;
            // Whatever the folder holds, a .DS_Store left by another computer aside; an unreadable
            // folder holds nothing.
            const auto inner = platform::openBelow(*spot->folder, name);
            QList<QByteArray> names;
            if (const auto *opened = std::get_if<platform::FolderRef>(&inner))
                names = (*opened)->entryNameBytes().value_or(QList<QByteArray> {});
            const qsizetype held = names.size() - names.count(QByteArrayLiteral(".DS_Store"));
            if (held > 0)
                return unexpected(ToolFailure {
                    Kind::precondition,
                    QStringLiteral("The folder ") + door.shownPath(item->path)
                        + QStringLiteral(" was created by this run but now holds ") + groupedNumber(held)
                        + (held == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
                        + QStringLiteral(", so it was left in place.") });
            if (names.size() > 0)
                ::unlinkat(std::get<platform::FolderRef>(inner)->descriptor(), ".DS_Store", 0);
            if (::unlinkat(spot->folder->descriptor(), spot->name.constData(), AT_REMOVEDIR) != 0)
                return unexpected(fileFailure(platform::SystemError { errno }, verb));
            Change change = undoChange(Change::Kind::trashed, item->path, std::nullopt,
                                       QStringLiteral("Deleted the folder ") + door.shownPath(item->path));
            change.isFolder = true;
            return std::optional(change);
        }
        const QString verb = QStringLiteral("delete ") + name;
        if (door.holdingMoved)
            return unexpected(holdingMoved());
        const QString aside
            = platform::joinPath(undoFolder, QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
        const Result<Spot> target = FileSteps::spotOf(platform::joinPath(aside, name), door, verb, {}, true);
        if (!target)
            return unexpected(target.error());
        if (const auto done = moved(*spot, *target, verb); !done)
            return unexpected(done.error());
        return std::optional(undoChange(Change::Kind::trashed, item->path, std::nullopt,
                                        QStringLiteral("Deleted ") + door.shownPath(item->path)));
    }

    if (const auto *restore = std::get_if<undo::Restore>(&step)) {
        const QString name = platform::itemName(platform::lexicalPath(restore->original));
        const QString standard = platform::lexicalPath(restore->held);
        const QString held = platform::itemExists(standard) ? resolveUnlessLink(standard) : QString();
        if (door.holding.isEmpty() || !platform::isInside(held, door.holding))
            return unexpected(ToolFailure {
                Kind::notFound,
                name + QStringLiteral(" is no longer being held, so it cannot be brought back.") });
        const QString verb = QStringLiteral("bring ") + name + QStringLiteral(" back");
        const Result<Spot> from = FileSteps::spotOf(held, door, verb);
        if (!from)
            return unexpected(from.error());
        const Result<Spot> target
            = placeBack(restore->original, name, std::nullopt, true, door, verb, std::nullopt);
        if (!target)
            return unexpected(target.error());
        if (const auto done = moved(*from, *target, verb); !done)
            return unexpected(done.error());
        // The folders it was held in go when empty, never the holding folder itself.
        const QString heldIn = platform::parentPath(held);
        for (const QString &folder : { heldIn, platform::parentPath(heldIn) }) {
            if (platform::isInside(folder, door.holding))
                ::rmdir(QFile::encodeName(folder).constData());
        }
        return std::optional(undoChange(Change::Kind::moved, target->path, held,
                                        QStringLiteral("Brought ") + name + QStringLiteral(" back to ")
                                            + door.shownPath(platform::parentPath(target->path))));
    }

    if (const auto *untrash = std::get_if<undo::Untrash>(&step)) {
        const QString original = platform::lexicalPath(untrash->original);
        const QString name = platform::itemName(original);
        const QString trashed = platform::lexicalPath(untrash->trashed);
        const QString verb = QStringLiteral("put ") + name + QStringLiteral(" back");
        const TrashBin bin { door.trash, m_desktop, door.trashTarget };
        if (!bin.contains(trashed))
            return unexpected(ToolFailure {
                Kind::refused,
                name + QStringLiteral(" is no longer in the Trash, so it was left where it is.") });
        // Everything is looked at in the folders opened without following links: by their paths, a home
        // folder swapped for a link would show another folder's items, or none.
        const Result<bool> inTrash = trashHolds(trashed);
        if (!inTrash)
            return unexpected(inTrash.error());
        if (!*inTrash) {
            const Result<Spot> back = FileSteps::spotOf(original, door, verb);
            if (back && back->identity())
                return std::optional<Change>();
            if (!back && back.error().kind == Kind::precondition)
                return unexpected(back.error());
            return unexpected(ToolFailure { Kind::notFound, trashEmptiedSentence() });
        }
        // What the change left in the Trash; a record that kept only the path takes what is there now.
        std::optional<platform::TrashedItem> item;
        if (untrash->item)
            item = platform::TrashedItem { platform::parentPath(trashed),
                                           QFile::encodeName(platform::itemName(trashed)),
                                           { untrash->item->device, untrash->item->inode },
                                           untrash->infoFolder.value_or(QString()),
                                           untrash->infoText.value_or(QString()).toUtf8() };
        else
            item = platform::FreedesktopTrash::itemNow(trashed);
        // Not as this run left it: the same item under its name with its info file written again, or
        // another item.
        const auto notAsLeft = [&] {
            const std::optional<platform::TrashedItem> now = platform::FreedesktopTrash::itemNow(trashed);
            return ToolFailure { Kind::refused,
                                 item && now && now->identity == item->identity ? trashRecordRewritten(name)
                                                                                : notTheTrashedItem(name) };
        };
        const Expected<bool, platform::SystemError> holds
            = item ? platform::FreedesktopTrash::holds(*item) : Expected<bool, platform::SystemError>(false);
        if (!holds)
            return unexpected(TrashBin::trashMoved());
        if (!*holds)
            return unexpected(notAsLeft());
        const Result<Spot> target
            = placeBack(original, name, std::nullopt, true, door, verb, untrash->folder);
        if (!target)
            return unexpected(target.error());
        if (MoveResult<Done> done = bin.untrash(*item, *target, m_moves); !done) {
            if (const auto *failed = std::get_if<FileError>(&done.error());
                failed && failed->error.code == ENOENT)
                return unexpected(notAsLeft());
            return unexpected(moveFailure(done.error(), verb));
        }
        return std::optional(undoChange(Change::Kind::moved, target->path, trashed,
                                        QStringLiteral("Put ") + name + QStringLiteral(" back in ")
                                            + door.shownPath(platform::parentPath(target->path))));
    }

    const auto &domain = std::get<undo::Domain>(step);
    return unexpected(ToolFailure { Kind::refused,
                                    QStringLiteral("Putting back a change to ") + domain.record.domain
                                        + QStringLiteral(" is not something the file tools do.") });
}

} // namespace orvane::tools
