// A run model fed by hand on a manual clock and a panel context without starters, for tests of the
// panels' controllers. Its first member goes last: it lets the tasks the model's teardown ended finish.
#pragma once

#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneMachineUI/Runs/RunModel.h"
#include "OrvaneSpec/Concurrency/ManualClock.h"
#include "tests/OrvaneMachineUI/RunTestEngine.h"

namespace orvane::test {

struct PanelTestRuns {
    struct Settle {
        ~Settle() { runTestSettle(); }
    } settle;
    ManualClock clock;
    RunTestEngine engine;
    machineui::RunModel model { engine, clock };
    agentui::PanelContext context { { QStringLiteral("Ada"), std::nullopt },
                                    QStringLiteral("Home"),
                                    {},
                                    {},
                                    nullptr,
                                    false,
                                    nullptr,
                                    QStringLiteral("/home/ada") };
};

} // namespace orvane::test
