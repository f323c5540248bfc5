// The interface of every undo handler: the file undo, the settings undo, the storage undo and the
// registry that hands each domain's steps to its own handler.
#pragma once

#include "OrvaneSpec/Tools/Scope.h"
#include "OrvaneSpec/Tools/UndoStep.h"

#include <QCoroTask>

namespace orvane {

// What an undo says of items that left the Trash for good.
inline QString trashEmptiedSentence()
{
    return QStringLiteral("The Trash has been emptied since, so those files can't be put back.");
}

class UndoReplaying {
public:
    virtual ~UndoReplaying() = default;

    // Puts back what it can of the steps (in the order the changes were made) inside the run's scope.
    // It never fails as a whole: a step it does not handle stays in `remaining`, a step that fails
    // adds its sentence to `failures`.
    virtual QCoro::Task<UndoReport> replay(QList<UndoStep> steps, Scope scope) = 0;
};

} // namespace orvane
