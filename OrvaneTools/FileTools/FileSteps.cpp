/*
 * Plans batches of file steps and carries them out so that a failure part way is rolled back.
 * Planning resolves the items with `sources`, picks free places with `targets` and describes the
 * outcome with `changes`; `run` then hands one step at a time to `perform`. That opens the folders
 * through `spotOf` and answers with two ways back: an undo step for the caller, and a take-back
 * that `run` itself uses, last step first, when a later step fails. The disk may change between
 * planning and running, so `perform` works through open folder descriptors and not on what the
 * plan saw.
 */
#include "OrvaneTools/FileTools/FileSteps.h"

#include "OrvaneTools/Files/LocalOnly.h"
#include "OrvaneTools/Wording/FileFailure.h"
#include "OrvaneTools/Wording/ToolWording.h"
#include "Platform/FileTree.h"
#include "Platform/Paths.h"
#include "Platform/TrashNames.h"

#include <QFile>
#include <QSet>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::tools {

namespace {

using Kind = ToolFailure::Kind;

// Without braces a UUID begins with eight hex digits and then a hyphen. The length 8 that the copy
// step asks for gives digits alone; a longer one would take the hyphen in.
QString shortUuid(int length)
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).left(length);
}

// Serves both the plan and the finished run, which differ in the summary passed in. The id is new
// on each call, so a planned change and the done change of the same step cannot be matched by id.
Change changeOf(const FileStep &step, const QString &summary)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = step.kind;
    change.summary = summary;
    std::visit(
        [&](const auto &action) {
            using Action = std::decay_t<decltype(action)>;
            if constexpr (std::is_same_v<Action, FileStep::MakeFolder>) {
                change.path = action.path;
                change.isFolder = true;
            } else if constexpr (std::is_same_v<Action,
                                                FileStep::Move> || std::is_same_v<Action, FileStep::Copy>) {
                // `path` is where the item ends up and `from` where it came from. `run` overwrites
                // `path` afterwards when a copy landed under another name.
                change.path = action.to;
                change.from = action.from;
                change.bytes = step.bytes;
            } else if constexpr (std::is_same_v<Action, FileStep::Trash>) {
                change.path = action.path;
                change.bytes = step.bytes;
            } else {
                // What remains is Write, whose size comes from the bytes to be written and not
                // from `step.bytes`. A new action type without a branch of its own would land here
                // too.
                change.path = action.path;
                change.bytes = quint64(action.bytes.size());
            }
        },
        step.action);
    return change;
}

// Takes one carried-out step back; false when it could not be.
bool takeBack(const FileSteps::TakeBack &takeBack, const TrashBin &bin, const FileMoves &moves)
{
    if (const auto *own = std::get_if<FileSteps::RemoveOwn>(&takeBack)) {
        if (!own->onlyWhenEmpty)
            return bool(FileMoves::removeOwn(own->item.through()));
        // A folder the batch made goes only while empty: another program may have put things there.
        return ::unlinkat(own->item.folder->descriptor(), own->item.name.constData(), AT_REMOVEDIR) == 0
            || errno == ENOENT;
    }
    // The pair is stored turned round: `from` is where the step put the item and `to` is where it
    // came from, so the ordinary move serves as the way back.
    if (const auto *back = std::get_if<FileSteps::MoveBack>(&takeBack))
        return bool(moves.moveAt(back->from, back->to));
    const auto &untrash = std::get<FileSteps::Untrash>(takeBack);
    return bool(bin.untrash(untrash.trashed, untrash.original, moves));
}

std::optional<undo::Identity> identityOf(const std::optional<platform::FileIdentity> &identity)
{
    if (!identity)
        return std::nullopt;
    return undo::Identity { identity->device, identity->inode };
}

} // namespace

QString FileSteps::undoFolder(const QString &holding)
{
    return platform::joinPath(holding, QStringLiteral("undone"));
}

FileSteps::Result<QList<PathDoor::Item>> FileSteps::sources(const QStringList &paths, const PathDoor &door,
                                                            const QString &participle,
                                                            const CloudFiles &cloud, const QString &gerund)
{
    // The first path that fails ends the call, so a partial list is never returned. The order for
    // one path is: it exists, it is not protected, its content is local.
    QList<PathDoor::Item> listed;
    for (const QString &path : paths) {
        const PathDoor::Result<PathDoor::Item> item = door.existingItem(path, PathDoor::Want::fileOrFolder);
        if (!item)
            return unexpected(item.error());
        if (const auto allowed = door.refuseProtected(*item, participle); !allowed)
            return unexpected(allowed.error());
        if (const auto local = requireLocal(*item, door, gerund, cloud); !local)
            return unexpected(local.error());
        // Repeats must go before the nesting check below, which also refuses two entries with
        // equal paths.
        if (!listed.contains(*item))
            listed.append(*item);
    }
    // Both orders of a pair are tried, since the folder may be named before or after the item
    // inside it. With Documents at 0 and Documents/notes.txt at 1, the pair a = 1, b = 0 is
    // refused: once the folder had moved, the second step would not find its item at the planned
    // path.
    for (qsizetype a = 0; a < listed.size(); ++a) {
        for (qsizetype b = 0; b < listed.size(); ++b) {
            if (a == b)
                continue;
            const QString &inner = listed[a].path;
            const QString &outer = listed[b].path;
            if (inner == outer || platform::isInside(inner, outer))
                return unexpected(ToolFailure {
                    Kind::invalid,
                    door.shownPath(inner) + QStringLiteral(" is inside ") + door.shownPath(outer)
                        + QStringLiteral(", which is also in this batch. List the folder or the items inside "
                                         "it, not both.") });
        }
    }
    return listed;
}

FileSteps::Result<QStringList> FileSteps::targets(const QList<PathDoor::Item> &items, const QString &folder,
                                                  const PathDoor &door, const QString &participle)
{
    // Names handed out so far in this batch. The disk cannot show them, because planning creates
    // nothing.
    QSet<QString> given;
    QStringList chosen;
    for (const PathDoor::Item &item : items) {
        if (folder == item.path || platform::isInside(folder, item.path))
            return unexpected(ToolFailure {
                Kind::invalid,
                door.shownPath(item.path) + QStringLiteral(" cannot be ") + participle
                    + QStringLiteral(" into itself or into a folder inside it. Choose another folder.") });
        const QByteArray name = QFile::encodeName(platform::itemName(item.path));
        // Counts up until a name is free both in the batch and on disk. For two items called Notes
        // and an empty folder, the first takes Notes at attempt 1; the second finds that key taken
        // and gets Notes 2 at attempt 2. The result is still a plan: a name can be taken before
        // the step runs, and then a copy chooses again while a move is refused.
        for (int attempt = 1;; ++attempt) {
            const QString candidate = QFile::decodeName(platform::trashNames::candidate(name, attempt));
            // Going to upper case and back evens out letters whose upper case is longer: ß becomes
            // SS and then ss, so straße and strasse count as one name.
            const QString key = foldForMatching(candidate).toUpper().toLower();
            const QString target = platform::joinPath(folder, candidate);
            if (given.contains(key) || platform::itemExists(target))
                continue;
            given.insert(key);
            chosen.append(target);
            break;
        }
    }
    return chosen;
}

std::optional<quint64> FileSteps::byteCount(const QString &path, bool isFolder, bool isLink)
{
    if (isFolder || isLink)
        return std::nullopt;
    // lstat describes the entry itself: if a link has taken the file's place since the caller
    // looked, this is the link's own size and not its target's.
    struct stat facts { };
    if (::lstat(QFile::encodeName(path).constData(), &facts) != 0)
        return std::nullopt;
    return quint64(std::max<off_t>(facts.st_size, 0));
}

QList<Change> FileSteps::changes(const QList<FileStep> &steps)
{
    QList<Change> made;
    for (const FileStep &step : steps)
        made.append(changeOf(step, step.will));
    return made;
}

FileSteps::Result<Spot> FileSteps::spotOf(const QString &path, const PathDoor &door, const QString &verb,
                                          const QString &replacedSentence, bool make)
{
    const QString standard = platform::lexicalPath(path);
    const QString folder = platform::parentPath(standard);
    const QString replaced
        = !replacedSentence.isEmpty() ? replacedSentence : folderChanged(verb, door.shownPath(folder));
    // From the root or the holding folder that holds it, each level below opened from the one above (and
    // made there when missing and `make` says so): a folder missing on the way is missing, not a moment
    // of another program's swap of a folder above, and nothing is ever made above.
    const PathDoor::Result<PathDoor::Anchor> anchor = door.anchorOf(folder);
    if (!anchor)
        return unexpected(anchor.error());
    // Either way the variant holds an open folder or an errno. A folder the anchor already has
    // open is used as it is.
    auto opened = anchor->folder ? std::variant<platform::FolderRef, int>(anchor->folder)
                                 : platform::openFolderRefusingLinks(folder);
    // The levels still to open: with the anchor at /data/home and the folder at
    // /data/home/Docs/Work they are Docs and Work. When the folder is the anchor itself the list
    // is empty and the loop is passed over.
    const QStringList below
        = platform::pathInside(folder, anchor->path).value_or(QString()).split(u'/', Qt::SkipEmptyParts);
    for (const QString &name : below) {
        const auto *above = std::get_if<platform::FolderRef>(&opened);
        // The level above failed to open. Its errno stays in `opened` and is turned into a refusal
        // after the loop.
        if (!above)
            break;
        // EEXIST is no failure: the level was there already or another program made it first, and
        // the open that follows judges what it is.
        if (make && ::mkdirat((*above)->descriptor(), QFile::encodeName(name).constData(), 0777) != 0
            && errno != EEXIST)
            return unexpected(fileFailure(platform::SystemError { errno }, verb));
        opened = platform::openBelow(**above, name);
    }
    if (const int *error = std::get_if<int>(&opened)) {
        // The folder the plan resolved is gone from its place, or something else stands there: it changed.
        if (*error == ELOOP || *error == ENOTDIR || *error == ENOENT)
            return unexpected(ToolFailure { Kind::precondition, replaced });
        return unexpected(fileFailure(platform::SystemError { *error }, verb));
    }
    Spot spot { std::get<platform::FolderRef>(std::move(opened)),
                QFile::encodeName(platform::itemName(standard)), standard };
    // The descriptor is asked where the folder is now, because a folder can be moved while it is
    // open. That path must equal the planned one and lie in an allowed folder; the holding folder
    // is let through by a test of its own, as it need not lie in one.
    const std::optional<QString> real = spot.folder->currentPath();
    const bool held = !door.holding.isEmpty() && platform::isSameOrInside(folder, door.holding);
    if (!real || *real != folder || !(door.isAllowed(*real) || held))
        return unexpected(ToolFailure { Kind::precondition, replaced });
    return spot;
}

QString FileSteps::folderChanged(const QString &verb, const QString &shownFolder)
{
    // "the home folder" is already a full phrase; with the prefix it would read "the folder the
    // home folder".
    const QString folder
        = shownFolder == u"the home folder" ? shownFolder : QStringLiteral("the folder ") + shownFolder;
    return QStringLiteral("Could not ") + verb + QStringLiteral(": ") + folder
        + QStringLiteral(
               " changed while this ran (it is a link now, or another folder took its place), so it "
               "was left alone.");
}

FileSteps::Result<platform::FolderRef> FileSteps::heldFolder(const QString &path, const PathDoor &door,
                                                             const QString &verb)
{
    const QString folder = platform::lexicalPath(path);
    auto held = door.openAllowed(folder);
    if (!held) {
        // A folder that is no longer the one the door resolved is a precondition failure. Other
        // errors keep their own errno and wording.
        if (held.error().changed)
            return unexpected(
                ToolFailure { Kind::precondition, folderChanged(verb, door.shownPath(folder)) });
        return unexpected(fileFailure(platform::SystemError { held.error().error }, verb));
    }
    return std::move(held).value();
}

MoveResult<FileSteps::Done> FileSteps::perform(const FileStep::Action &action, const QString &verb,
                                               const PathDoor &door, const QString &holding,
                                               const TrashBin &bin, const FileMoves &moves)
{
    // Opens the parent folder of one end of a step. `make` stays false, so a missing parent is
    // refused and not created.
    const auto spot = [&](const QString &path) -> MoveResult<Spot> {
        Result<Spot> opened = spotOf(path, door, verb);
        if (!opened)
            return unexpected(MoveFailure(opened.error()));
        return std::move(opened).value();
    };
    if (const auto *folder = std::get_if<FileStep::MakeFolder>(&action)) {
        const MoveResult<Spot> made = spot(folder->path);
        if (!made)
            return unexpected(made.error());
        // mkdirat fails when the name is taken, even by a folder. So a folder made by someone else
        // is not mistaken for the batch's own, which the take-back may remove.
        if (::mkdirat(made->folder->descriptor(), made->name.constData(), 0777) != 0)
            return unexpected(MoveFailure(FileMoves::fileError(errno, folder->path)));
        return Done { undo::Remove { folder->path, identityOf(made->identity()) },
                      RemoveOwn { *made, true } };
    }
    // Both ends of a move or a copy, each in its open folder.
    const auto ends
        = [&](const QString &fromPath, const QString &toPath) -> MoveResult<std::pair<Spot, Spot>> {
        MoveResult<Spot> from = spot(fromPath);
        if (!from)
            return unexpected(from.error());
        MoveResult<Spot> to = spot(toPath);
        if (!to)
            return unexpected(to.error());
        return std::pair { std::move(from).value(), std::move(to).value() };
    };
    if (const auto *move = std::get_if<FileStep::Move>(&action)) {
        const auto both = ends(move->from, move->to);
        if (!both)
            return unexpected(both.error());
        const auto &[from, to] = *both;
        if (MoveResult<orvane::Done> moved = moves.moveAt(from, to); !moved)
            return unexpected(moved.error());
        // The item is found through `to` after the move, so its identity is read there. The source
        // folder's identity goes along because that folder is where undo must put the item back.
        return Done { undo::Move { move->to, move->from, identityOf(to.identity()),
                                   identityOf(from.folder->identity()) },
                      MoveBack { to, from } };
    }
    if (const auto *copy = std::get_if<FileStep::Copy>(&action)) {
        // Tested before anything is copied, since the undo of a copy moves it into the holding
        // folder.
        if (door.holdingMoved)
            return unexpected(MoveFailure(ToolFailure {
                Kind::precondition, PathDoor::noLongerLeads(QStringLiteral("The holding folder")) }));
        auto both = ends(copy->from, copy->to);
        if (!both)
            return unexpected(both.error());
        const Spot &from = both->first;
        Spot to = std::move(both->second);
        // The plan judged the name by its path; the name is taken in the folder that was opened.
        const QByteArray own = QFile::encodeName(platform::itemName(copy->from));
        // Runs while the name in `to` is taken, starting again from the source's own name. If the
        // plan said notes and someone has just taken it, attempt 1 is notes (taken) and attempt 2
        // is notes 2 (free), which ends the loop. When the attempts run out the name is still
        // taken and `copyAt` refuses it.
        for (int attempt = 1; to.identity() && attempt <= platform::trashNames::mostAttempts; ++attempt) {
            to.name = platform::trashNames::candidate(own, attempt);
            to.path = platform::joinPath(platform::parentPath(copy->to), QFile::decodeName(to.name));
        }
        if (MoveResult<orvane::Done> copied = moves.copyAt(from, to); !copied)
            return unexpected(copied.error());
        // The random folder level keeps two undone copies with the same name apart. Undo moves the
        // copy there, while the take-back of a failed batch deletes it outright.
        const QString setAside = platform::joinPath(
            undoFolder(holding), QStringList { shortUuid(8), platform::itemName(to.path) });
        return Done { undo::Move { to.path, setAside, identityOf(to.identity()) }, RemoveOwn { to, false },
                      to.path != platform::lexicalPath(copy->to) ? std::optional(to.path) : std::nullopt };
    }
    if (const auto *trash = std::get_if<FileStep::Trash>(&action)) {
        const MoveResult<Spot> from = spot(trash->path);
        if (!from)
            return unexpected(from.error());
        const std::optional<platform::FileIdentity> folder = from->folder->identity();
        MoveResult<platform::TrashedItem> trashed = bin.trash(*from, moves);
        if (!trashed)
            return unexpected(trashed.error());
        // Must be built before the return moves `trashed` away. The info folder and info text go
        // together: both are left out when the folder is empty.
        const undo::Untrash step { trashed->path(),
                                   trash->path,
                                   identityOf(trashed->identity),
                                   trashed->infoFolder.isEmpty() ? std::nullopt
                                                                 : std::optional(trashed->infoFolder),
                                   trashed->infoFolder.isEmpty()
                                       ? std::nullopt
                                       : std::optional(QString::fromUtf8(trashed->infoText)),
                                   identityOf(folder) };
        return Done { step, Untrash { std::move(trashed).value(), *from } };
    }
    const auto &write = std::get<FileStep::Write>(action);
    const MoveResult<Spot> into = spot(write.path);
    if (!into)
        return unexpected(into.error());
    // The call answers with an errno, where 0 means written.
    if (const int written
        = platform::writeNewFileAt(into->folder->descriptor(), into->name, write.bytes, 0644);
        written != 0)
        return unexpected(MoveFailure(FileMoves::fileError(written, write.path)));
    return Done { undo::Remove { write.path, identityOf(into->identity()) }, RemoveOwn { *into, false } };
}

QString FileSteps::sentence(const TakeBack &takeBack)
{
    if (const auto *own = std::get_if<RemoveOwn>(&takeBack))
        return own->item.path + QStringLiteral(" was created and is still there");
    // `from` is the item's present place, because the pair is stored in the direction of the way
    // back.
    if (const auto *back = std::get_if<MoveBack>(&takeBack))
        return QStringLiteral("an item is now at ") + back->from.path;
    const auto &untrash = std::get<Untrash>(takeBack);
    return platform::itemName(untrash.original.path) + QStringLiteral(" is in the Trash at ")
        + untrash.trashed.path();
}

FileSteps::Result<FileSteps::Ran> FileSteps::run(const QList<FileStep> &steps, const ToolContext &context,
                                                 const FileMoves &moves,
                                                 const platform::FreedesktopTrash &desktop)
{
    // The holding folder and the Trash as the door found them, held to the targets the run took.
    const PathDoor door(context.scope);
    const QString holding = door.holding;
    const TrashBin bin { context.scope.trash, desktop, door.trashTarget };
    QList<Done> done;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        // `will` starts with a capital for display, but a failure puts it after "Could not ", so
        // "Move report.pdf" becomes "move report.pdf".
        QString verb = steps[index].will;
        if (!verb.isEmpty())
            verb[0] = verb[0].toLower();
        MoveResult<Done> performed = perform(steps[index].action, verb, door, holding, bin, moves);
        if (!performed) {
            QStringList leftovers;
            // Last step first, since a later step may rest on an earlier one: a folder made by the
            // batch can be removed only after the file moved into it has left. A take-back that
            // fails does not stop the rest.
            for (qsizetype back = done.size() - 1; back >= 0; --back) {
                if (!takeBack(done[back].takeBack, bin, moves))
                    leftovers.append(sentence(done[back].takeBack));
            }
            const QString note = leftovers.isEmpty()
                ? QString()
                : QStringLiteral(" The earlier steps of this batch could not all be put back: ")
                    + leftovers.join(QStringLiteral("; "))
                    + QStringLiteral(". List the folders to see where things are now.");
            // This failure brings its own message, which replaces the one built from the verb, and
            // "Nothing was changed" is not claimed for it even when the earlier steps all went
            // back.
            if (const auto *stranded = std::get_if<Stranded>(&performed.error()))
                return unexpected(ToolFailure { Kind::transient, stranded->message + note });
            ToolFailure failure = moveFailure(performed.error(), verb);
            failure.message += note.isEmpty() ? QStringLiteral(" Nothing was changed.") : note;
            return unexpected(failure);
        }
        done.append(*performed);
        // Counts finished steps: a batch of three reports 1, 2 and 3 of 3, and a batch of one
        // reports nothing.
        if (steps.size() > 1 && context.progress)
            context.progress(int(index + 1), int(steps.size()));
    }
    // Reached only when all steps succeeded, so `done` has an entry for each index.
    Ran ran;
    for (qsizetype index = 0; index < steps.size(); ++index) {
        ran.changes.append(changeOf(steps[index], steps[index].did));
        if (done[index].placedAt)
            ran.changes.last().path = *done[index].placedAt;
        ran.undo.append(done[index].undo);
    }
    return ran;
}

} // namespace orvane::tools
