// The Edit menu's Undo for a run that moved files to the Trash: whether a finished run is such a removal
// and what the Undo item calls it, and the action that puts the run back.
#pragma once

#include "OrvaneAgentUI/Runs/RunState.h"

namespace orvane::agentui {

class RunModel;

struct RemovalUndo {
    RemovalUndo() = delete;

    // "Move to Trash", "Move 3 Items to Trash"; none when the run is no removal that can be put back.
    static std::optional<QString> actionName(const RunState &run);
    // Starts putting the run back and returns at once; there is nothing to redo.
    static void undo(RunModel &model, QUuid run);
};

} // namespace orvane::agentui
