/*
 * Maps each step state to fixed words; these are separate from the case name, so changing them
 * doesn't affect the state's text.
 */
#include "OrvaneSpec/Agent/StepState.h"

namespace orvane {

QString stepState::spokenWords(StepState state)
{
    switch (state) {
    case StepState::pending:
        return QStringLiteral("Not started");
    case StepState::running:
        return QStringLiteral("Working");
    case StepState::done:
        return QStringLiteral("Done");
    case StepState::failed:
        return QStringLiteral("Did not work");
    case StepState::skipped:
        return QStringLiteral("Skipped");
    }
    // Reached just by a value outside the listed cases.
    return {};
}

} // namespace orvane
