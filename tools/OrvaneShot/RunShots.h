// What the pictures of agent runs share: putting a finished run back before it is pictured.
#pragma once

#include <QDeadlineTimer>
#include <QUuid>

namespace orvane::machineui {
class RunModel;
}

namespace orvane::shot {

// Puts the run back and lets the model fold its events until that is done or `deadline` passes; false when
// the time ran out first.
bool putBackAndWait(machineui::RunModel &model, QUuid run, const QDeadlineTimer &deadline);

} // namespace orvane::shot
