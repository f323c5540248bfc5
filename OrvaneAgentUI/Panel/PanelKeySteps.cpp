#include "OrvaneAgentUI/Panel/PanelKeySteps.h"

#include "OrvaneAgentUI/Panel/QuickPanelWindow.h"

namespace orvane::agentui {

bool PanelKeySteps::escapeRun(machineui::RunModel &model, const machineui::RunState *run)
{
    if (!run || run->hasEnded())
        return false;
    if (const auto *question = run->waitingQuestion())
        model.answer(question->request.id, false);
    else
        model.stop();
    return true;
}

bool PanelKeySteps::escapeRemovalQuestion(machineui::RunModel &model, const SummonState &state)
{
    const auto &removal = state.removal();
    const machineui::RunState *run = removal && removal->run ? model.run(*removal->run) : nullptr;
    const auto *question = run ? run->waitingQuestion() : nullptr;
    if (!question)
        return false;
    model.answer(question->request.id, false);
    return true;
}

bool PanelKeySteps::moveLit(SummonState &state, int keyCode, int count)
{
    if ((keyCode != PanelKeys::down && keyCode != PanelKeys::up) || count < 1)
        return false;
    const int step = keyCode == PanelKeys::down ? 1 : -1;
    state.setLit(std::clamp(state.lit().value_or(-1) + step, 0, count - 1));
    return true;
}

} // namespace orvane::agentui
