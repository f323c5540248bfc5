// The Edit menu's Undo for a run that moved files to the Trash: whether a finished run is such a removal
// and what the Undo item calls it, the action that puts the run back, and its registration with a
// window's undo stack.
#pragma once

#include "OrvaneMachineUI/Runs/RunState.h"

class QUndoStack;

namespace orvane::machineui {

class RunModel;

struct RemovalUndo {
    RemovalUndo() = delete;

    // "Move to Trash", "Move 3 Items to Trash"; none when the run is no removal that can be put back.
    static std::optional<QString> actionName(const RunState &run);
    // Starts putting the run back and returns at once; there is nothing to redo.
    static void undo(RunModel &model, QUuid run);
    // Pushes an Undo named by `actionName` onto `stack` whose undoing puts the run back through `model`
    // (held weakly: a model gone by then puts nothing back). False, with the stack untouched, when the
    // run is no removal that can be put back.
    static bool registerUndo(const RunState &run, RunModel &model, QUndoStack &stack);
};

} // namespace orvane::machineui
