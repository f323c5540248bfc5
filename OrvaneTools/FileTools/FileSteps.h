// The batches of file steps that every file change tool turns its call into before anything on disk
// changes. A batch runs all or nothing as far as the disk allows: each step that is carried out
// leaves an undo step (handed to the caller, for file undo later) and a take-back (used at once when a
// later step of the same batch fails, most recent first). Nothing existing is ever replaced: folders
// and files are created exclusively, moves go through the rename that refuses a taken target, copies
// are renamed into place the same way, and deleting means moving to the Trash. Each step acts through
// the open folders of its items: a folder is opened without following links and judged where the
// descriptor is (still the folder the step names, inside the allowed folders or the holding folder), so
// a folder swapped for a link after the call was checked is refused, never acted through. The undo
// steps keep the identities the run saw, so that undo acts only on the same items and folders.
// Synchronous; the tools call it inside their one hand-off to a worker thread.
#pragma once

#include "OrvaneSpec/Tools/Change.h"
#include "OrvaneSpec/Tools/ToolContext.h"
#include "OrvaneSpec/Tools/UndoStep.h"
#include "OrvaneTools/FileTools/FileMoves.h"
#include "OrvaneTools/FileTools/TrashBin.h"
#include "OrvaneTools/Files/CloudFiles.h"
#include "OrvaneTools/Files/PathDoor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace orvane::tools {

struct FileStep {
    struct MakeFolder {
        QString path; // its parent must exist
    };
    struct Move {
        QString from;
        QString to;
    };
    struct Copy {
        QString from;
        QString to;
    };
    struct Trash {
        QString path;
    };
    struct Write {
        QString path;
        QByteArray bytes;
    };
    using Action = std::variant<MakeFolder, Move, Copy, Trash, Write>;

    Action action;
    Change::Kind kind = Change::Kind::created;
    QString will; // "Move report.pdf to Documents"
    QString did; // "Moved report.pdf to Documents"
    std::optional<quint64> bytes;
};

class FileSteps {
public:
    template <typename T> using Result = Expected<T, ToolFailure>;

    struct RemoveOwn {
        Spot item;
        bool onlyWhenEmpty = false; // a folder the batch made, which others may have filled since
    };
    struct MoveBack {
        Spot from;
        Spot to;
    };
    struct Untrash {
        platform::TrashedItem trashed;
        Spot original;
    };
    using TakeBack = std::variant<RemoveOwn, MoveBack, Untrash>;

    struct Done {
        UndoStep undo;
        TakeBack takeBack;
        std::optional<QString> placedAt; // where the item was put, when not where the step named
    };

    struct Ran {
        QList<Change> changes; // did-texts, in step order
        QList<UndoStep> undo;
    };

    // The named items resolved and checked, in the order given, without repeats; an item inside
    // another item of the batch is refused.
    static Result<QList<PathDoor::Item>> sources(const QStringList &paths, const PathDoor &door,
                                                 const QString &participle, const CloudFiles &cloud,
                                                 const QString &gerund);
    // A free target in `folder` for each item: its own name, else "name 2", "name 3"… (two items of one
    // batch never get names that differ only in letter case or composition).
    static Result<QStringList> targets(const QList<PathDoor::Item> &items, const QString &folder,
                                       const PathDoor &door, const QString &participle);
    // The size of a plain file; none for a folder, a link or what cannot be read.
    static std::optional<quint64> byteCount(const QString &path, bool isFolder, bool isLink);
    // The changes the steps would make, with their will-texts; reads nothing.
    static QList<Change> changes(const QList<FileStep> &steps);
    // Carries the steps out in order; when one fails, the earlier ones are taken back and the failure
    // says whether everything was put back.
    static Result<Ran> run(const QList<FileStep> &steps, const ToolContext &context,
                           const FileMoves &moves = FileMoves::standard(),
                           const platform::FreedesktopTrash &desktop
                           = platform::FreedesktopTrash::ofThisUser());
    // One action; `verb` (such as "move report.pdf to Documents") names it in a refusal. A copy takes
    // the first free name ("name", "name 2", …) in the target folder as it was opened, and is refused
    // while the holding folder, where its undo would set it aside, no longer leads to the run's.
    static MoveResult<Done> perform(const FileStep::Action &action, const QString &verb, const PathDoor &door,
                                    const QString &holding, const TrashBin &bin, const FileMoves &moves);
    // The folder of the item at `path` (whose folder the plan resolved to its real path), opened without
    // following links and judged where the descriptor is: still that folder, inside the allowed folders
    // or the holding folder. It is reached from the root or the holding folder that holds it (which must
    // still be the one the run took: PathDoor::anchorOf), each level opened from the one above, and
    // missing levels below that folder are made when `make` says so. A folder that is now a link or
    // another folder is refused with `replaced`, by default a sentence that begins "Could not " and the
    // verb; other errors are the file failure of the verb.
    static Result<Spot> spotOf(const QString &path, const PathDoor &door, const QString &verb,
                               const QString &replaced = {}, bool make = false);
    // The folder at `path` itself (the door resolved it to its real path), reached through open folders
    // from its allowed folder (PathDoor::openAllowed); one that changed meanwhile is refused with
    // folderChanged. For the tools that read inside it.
    static Result<platform::FolderRef> heldFolder(const QString &path, const PathDoor &door,
                                                  const QString &verb);
    // "Could not <verb>: the folder <shown> changed while this ran …": a folder swapped under a step.
    static QString folderChanged(const QString &verb, const QString &shownFolder);

    // The sentence that names a take-back that failed.
    static QString sentence(const TakeBack &takeBack);
    // The holding folder's undo folder: holding + "/undone".
    static QString undoFolder(const QString &holding);
};

} // namespace orvane::tools
