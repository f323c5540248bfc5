// The arrows both panels share: the lit row moved within a list (from none lit, at the ends, past a
// shrunk list, over no rows) and other keys passed on. Escape's stages are shown through the panels.
#include "OrvaneAgentUI/Panel/PanelKeySteps.h"

#include "OrvaneAgentUI/Panel/QuickPanelWindow.h"
#include "tests/Support/QtPrinting.h"

#include <gtest/gtest.h>

namespace orvane::agentui {
namespace {

TEST(PanelKeyStepsTest, ArrowsMoveTheLitRowWithinTheList)
{
    const struct {
        const char *name;
        std::optional<int> lit;
        int key;
        int count;
        bool taken;
        std::optional<int> after;
    } cases[] = {
        { "down from none lit lights the first", std::nullopt, PanelKeys::down, 3, true, 0 },
        { "up from none lit stays on the first", std::nullopt, PanelKeys::up, 3, true, 0 },
        { "down moves one row", 0, PanelKeys::down, 3, true, 1 },
        { "up moves one row", 2, PanelKeys::up, 3, true, 1 },
        { "down stops at the last row", 2, PanelKeys::down, 3, true, 2 },
        { "up stops at the first row", 0, PanelKeys::up, 3, true, 0 },
        { "a lit row past a shrunk list comes back inside it", 7, PanelKeys::down, 3, true, 2 },
        { "no rows: the key goes on", 1, PanelKeys::down, 0, false, 1 },
        { "another key goes on", 1, PanelKeys::escape, 3, false, 1 },
        { "Return goes on", 1, PanelKeys::returnKey, 3, false, 1 },
    };
    for (const auto &c : cases) {
        SummonState state;
        state.setLit(c.lit);
        EXPECT_EQ(PanelKeySteps::moveLit(state, c.key, c.count), c.taken) << c.name;
        EXPECT_EQ(state.lit(), c.after) << c.name;
    }
}

} // namespace
} // namespace orvane::agentui
