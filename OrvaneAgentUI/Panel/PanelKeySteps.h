// The key steps both agent panels take the same way: Escape's stages that speak to a run (a working
// run's waiting question is declined, else the run is stopped; a removal's waiting question is
// declined) and the arrows moving the lit row of a list. Each panel orders them among its own stages.
#pragma once

#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

namespace orvane::agentui {

struct PanelKeySteps {
    // Escape's first stage: while `run` works, its waiting question is declined, else it is stopped;
    // false when there is no run or it has ended.
    static bool escapeRun(machineui::RunModel &model, const machineui::RunState *run);
    // Escape's stage during a removal: the removal run's waiting question is declined; false without
    // one.
    static bool escapeRemovalQuestion(machineui::RunModel &model, const SummonState &state);
    // Down and Up move the lit row one step, within `count` rows (from none lit: the first or the
    // last); false for other keys or without rows.
    static bool moveLit(SummonState &state, int keyCode, int count);
};

} // namespace orvane::agentui
