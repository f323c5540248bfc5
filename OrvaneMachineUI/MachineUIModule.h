// Makes the OrvaneMachineUI QML module (and the design module it builds on) known to an engine.
#pragma once

class QQmlEngine;

namespace orvane::machineui {

void installMachineUI(QQmlEngine &engine);

} // namespace orvane::machineui
