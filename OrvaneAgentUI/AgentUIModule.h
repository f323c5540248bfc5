// Makes the OrvaneAgentUI QML module (and the modules it builds on: the pages of this computer and the
// design) known to an engine.
#pragma once

class QQmlEngine;

namespace orvane::agentui {

void installAgentUI(QQmlEngine &engine);

} // namespace orvane::agentui
