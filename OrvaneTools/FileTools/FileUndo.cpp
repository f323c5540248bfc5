#include "OrvaneTools/FileTools/FileUndo.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneTools/FileTools/FileSteps.h"
#include "OrvaneTools/FileTools/TrashBin.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <cerrno>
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

Result<Done> makeFolders(const QString &folder, const QString &verb)
{
    if (QDir().mkpath(folder))
        return Done {};
    return unexpected(fileFailure(platform::SystemError { errno != 0 ? errno : EACCES }, verb));
}

// The item a step acts on, resolved and inside the allowed folders.
Result<PathDoor::Item> currentItem(const QString &path, const PathDoor &door)
{
    const QString standard = platform::lexicalPath(path);
    const QString name = platform::itemName(standard);
    if (!platform::itemExists(standard))
        return unexpected(ToolFailure { Kind::notFound,
                                        name + QStringLiteral(" is no longer at ") + door.shownPath(standard)
                                            + QStringLiteral(", so that step could not be undone.") });
    const QString resolved = resolveUnlessLink(standard);
    if (!door.isAllowed(resolved) || isHeld(resolved, door))
        return unexpected(
            ToolFailure { Kind::refused,
                          door.shownPath(resolved)
                              + QStringLiteral(" is outside the allowed folders, so undo left it alone.") });
    const std::optional<QString> real = platform::realPath(resolved);
    const PathDoor::Item item { resolved, platform::isFolder(resolved), !real || *real != resolved };
    if (const auto allowed = door.refuseProtected(item, QStringLiteral("changed by undo")); !allowed)
        return unexpected(allowed.error());
    return item;
}

// Where an item goes back to: its old place, which must be free (or hold the item itself) and lie in
// the allowed folders; a missing folder is made again when `remake` says so.
Result<QString> placeBack(const QString &old, const QString &name, const std::optional<QString> &allowedItem,
                          bool remake, const PathDoor &door)
{
    const QString standard = platform::lexicalPath(old);
    const QString folder = platform::resolvedPath(platform::parentPath(standard));
    const QString target = platform::joinPath(folder, platform::itemName(standard));
    if (!door.isAllowed(folder) || isHeld(folder, door))
        return unexpected(ToolFailure {
            Kind::refused,
            door.shownPath(target) + QStringLiteral(" is outside the allowed folders, so undo did not put ")
                + name + QStringLiteral(" there.") });
    if (platform::itemExists(target) && (!allowedItem || resolveUnlessLink(target) != *allowedItem))
        return unexpected(ToolFailure {
            Kind::precondition,
            name + QStringLiteral(" could not be put back: ") + door.shownPath(target)
                + QStringLiteral(" is taken by another item now. Move or rename that item, then "
                                 "undo again.") });
    if (platform::isFolder(folder))
        return target;
    if (!remake)
        return unexpected(ToolFailure { Kind::precondition,
                                        name + QStringLiteral(" could not be put back: the folder ")
                                            + door.shownPath(folder)
                                            + QStringLiteral(" no longer exists.") });
    if (const auto made
        = makeFolders(folder, QStringLiteral("recreate the folder ") + door.shownPath(folder));
        !made)
        return unexpected(made.error());
    return target;
}

// Whatever the folder holds, a .DS_Store left by another computer aside; an unreadable folder holds nothing.
qsizetype heldEntries(const QString &folder)
{
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return names.size() - names.count(QStringLiteral(".DS_Store"));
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
    const auto moved = [&](const QString &from, const QString &to, const QString &verb) -> Result<Done> {
        if (MoveResult<Done> done = m_moves.move(from, to); !done)
            return unexpected(moveFailure(done.error(), verb));
        return Done {};
    };

    if (const auto *move = std::get_if<undo::Move>(&step)) {
        const QString now = platform::lexicalPath(move->from);
        const QString back = platform::lexicalPath(move->to);
        if (platform::isInside(back, undoFolder)) {
            // A copy the run made: set aside, not deleted.
            if (!platform::itemExists(now))
                return std::optional<Change>();
            const Result<PathDoor::Item> item = currentItem(now, door);
            if (!item)
                return unexpected(item.error());
            const QString verb = QStringLiteral("delete the copy ") + platform::itemName(item->path);
            if (const auto made = makeFolders(platform::parentPath(back), verb); !made)
                return unexpected(made.error());
            if (const auto done = moved(item->path, back, verb); !done)
                return unexpected(done.error());
            return std::optional(
                undoChange(Change::Kind::trashed, item->path, std::nullopt,
                           QStringLiteral("Deleted the copy ") + door.shownPath(item->path)));
        }
        const Result<PathDoor::Item> item = currentItem(now, door);
        if (!item)
            return unexpected(item.error());
        const QString name = platform::itemName(item->path);
        const Result<QString> target = placeBack(back, name, item->path, false, door);
        if (!target)
            return unexpected(target.error());
        if (const auto done
            = moved(item->path, *target, QStringLiteral("move ") + name + QStringLiteral(" back"));
            !done)
            return unexpected(done.error());
        if (platform::parentPath(item->path) == platform::parentPath(*target))
            return std::optional(undoChange(Change::Kind::renamed, *target, item->path,
                                            QStringLiteral("Renamed ") + name + QStringLiteral(" back to ")
                                                + platform::itemName(*target)));
        return std::optional(undoChange(Change::Kind::moved, *target, item->path,
                                        QStringLiteral("Moved ") + name + QStringLiteral(" back to ")
                                            + door.shownPath(platform::parentPath(*target))));
    }

    if (const auto *remove = std::get_if<undo::Remove>(&step)) {
        const QString path = platform::lexicalPath(remove->path);
        if (!platform::itemExists(path))
            return std::optional<Change>();
        const Result<PathDoor::Item> item = currentItem(path, door);
        if (!item)
            return unexpected(item.error());
        const QString name = platform::itemName(item->path);
        if (item->isFolder && !item->isLink) {
            if (const qsizetype held = heldEntries(item->path); held > 0)
                return unexpected(ToolFailure {
                    Kind::precondition,
                    QStringLiteral("The folder ") + door.shownPath(item->path)
                        + QStringLiteral(" was created by this run but now holds ") + groupedNumber(held)
                        + (held == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
                        + QStringLiteral(", so it was left in place.") });
            if (const int removed = platform::removeTree(item->path); removed != 0)
                return unexpected(fileFailure(platform::SystemError { removed },
                                              QStringLiteral("delete the folder ") + name));
            Change change = undoChange(Change::Kind::trashed, item->path, std::nullopt,
                                       QStringLiteral("Deleted the folder ") + door.shownPath(item->path));
            change.isFolder = true;
            return std::optional(change);
        }
        const QString verb = QStringLiteral("delete ") + name;
        const QString aside
            = platform::joinPath(undoFolder, QUuid::createUuid().toString(QUuid::WithoutBraces).left(8));
        if (const auto made = makeFolders(aside, verb); !made)
            return unexpected(made.error());
        if (const auto done = moved(item->path, platform::joinPath(aside, name), verb); !done)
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
        const Result<QString> target = placeBack(restore->original, name, std::nullopt, true, door);
        if (!target)
            return unexpected(target.error());
        if (const auto done = moved(held, *target, QStringLiteral("bring ") + name + QStringLiteral(" back"));
            !done)
            return unexpected(done.error());
        // The folders it was held in go when empty, never the holding folder itself.
        const QString heldIn = platform::parentPath(held);
        for (const QString &folder : { heldIn, platform::parentPath(heldIn) }) {
            if (platform::isInside(folder, door.holding))
                ::rmdir(QFile::encodeName(folder).constData());
        }
        return std::optional(undoChange(Change::Kind::moved, *target, held,
                                        QStringLiteral("Brought ") + name + QStringLiteral(" back to ")
                                            + door.shownPath(platform::parentPath(*target))));
    }

    if (const auto *untrash = std::get_if<undo::Untrash>(&step)) {
        const QString original = platform::lexicalPath(untrash->original);
        const QString name = platform::itemName(original);
        const QString trashed = platform::lexicalPath(untrash->trashed);
        if (!platform::itemExists(trashed)) {
            if (platform::itemExists(original))
                return std::optional<Change>();
            return unexpected(ToolFailure { Kind::notFound, trashEmptiedSentence() });
        }
        const QString resolved = resolveUnlessLink(trashed);
        const TrashBin bin { door.trash, m_desktop };
        if (!bin.contains(resolved))
            return unexpected(ToolFailure {
                Kind::refused,
                name + QStringLiteral(" is no longer in the Trash, so it was left where it is.") });
        const Result<QString> target = placeBack(original, name, std::nullopt, true, door);
        if (!target)
            return unexpected(target.error());
        if (MoveResult<Done> done = bin.untrash(resolved, *target, m_moves); !done)
            return unexpected(
                moveFailure(done.error(), QStringLiteral("put ") + name + QStringLiteral(" back")));
        return std::optional(undoChange(Change::Kind::moved, *target, resolved,
                                        QStringLiteral("Put ") + name + QStringLiteral(" back in ")
                                            + door.shownPath(platform::parentPath(*target))));
    }

    const auto &domain = std::get<undo::Domain>(step);
    return unexpected(ToolFailure { Kind::refused,
                                    QStringLiteral("Putting back a change to ") + domain.record.domain
                                        + QStringLiteral(" is not something the file tools do.") });
}

} // namespace orvane::tools
