// Puts file changes back: the undo handler for the undo steps the file steps record. It goes through
// the steps newest first, puts back what it can and leaves alone every change that builds on one it
// could not put back (an item moved and then renamed; a folder made and then filled). It never
// deletes what the user may still want: a file or a copy the run made goes into a folder of its own
// under "undone" in the holding folder, and only an empty folder the run made is removed. It never
// replaces an item: a taken old place is refused with a sentence. It acts only on what the change
// left: each item and each folder it goes back to is opened without following links and judged where
// it is, and where the step kept identities (the item, the folder it left, what the Trash held) an item
// or folder that is not the same one any more is refused with a sentence, never acted on.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Tools/UndoReplaying.h"
#include "OrvaneTools/FileTools/FileMoves.h"
#include "OrvaneTools/Files/PathDoor.h"
#include "Platform/FreedesktopTrash.h"

#include <QStringList>

#include <optional>

namespace orvane::tools {

class FileUndo final : public UndoReplaying {
public:
    explicit FileUndo(FileMoves moves = FileMoves::standard(),
                      platform::FreedesktopTrash desktop = platform::FreedesktopTrash::ofThisUser());

    QCoro::Task<UndoReport> replay(QList<UndoStep> steps, Scope scope) override;
    // The same, giving up before the work starts when `cancel` is cancelled.
    QCoro::Task<UndoReport> replay(QList<UndoStep> steps, Scope scope, CancellationFlag cancel);

    // The synchronous work of a replay, on the caller's thread.
    UndoReport replayAll(const QList<UndoStep> &steps, const PathDoor &door) const;
    // One step put back: its change, or none when there was nothing to do.
    Expected<std::optional<Change>, ToolFailure> undoOne(const UndoStep &step, const PathDoor &door) const;

    // The cleaned-up paths a step touches; none for another service's step.
    static QStringList touchedPaths(const UndoStep &step);
    // The two paths, in their matching forms, are the same or one lies inside the other.
    static bool overlaps(const QString &first, const QString &second);

    static UndoReport canceled(const QList<UndoStep> &steps);

private:
    FileMoves m_moves;
    platform::FreedesktopTrash m_desktop;
};

} // namespace orvane::tools
