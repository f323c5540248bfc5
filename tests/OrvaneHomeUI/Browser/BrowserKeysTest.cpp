// The file browser's key table: which keys it takes with which modifiers, and which it passes on to the
// window (a letter without Control is typing, not a command).
#include "OrvaneHomeUI/Browser/BrowserKeys.h"

#include <gtest/gtest.h>

namespace orvane::homeui {
namespace {

// The function answers with a step or with nullopt, which means the key is left for the window.
TEST(BrowserKeysTest, EachKeyTakesItsStepOrGoesOn)
{
    using Step = BrowserKeyStep;
    // Control is required for A and C, and adding Shift to Ctrl+A changes nothing. Arrows give the
    // same step with or without Shift, so whoever handles the step must look at Shift itself to
    // extend a selection.
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<Step> step;
    } cases[] = {
        { "Space opens Quick Look", Qt::Key_Space, Qt::NoModifier, Step::togglePreview },
        { "Escape dismisses", Qt::Key_Escape, Qt::NoModifier, Step::dismiss },
        { "Ctrl+A chooses all", Qt::Key_A, Qt::ControlModifier, Step::selectAll },
        { "Ctrl+Shift+A chooses all too", Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier,
          Step::selectAll },
        { "A alone goes on", Qt::Key_A, Qt::NoModifier, std::nullopt },
        { "Shift+A goes on", Qt::Key_A, Qt::ShiftModifier, std::nullopt },
        { "Ctrl+C copies", Qt::Key_C, Qt::ControlModifier, Step::copy },
        { "C alone goes on", Qt::Key_C, Qt::NoModifier, std::nullopt },
        { "Left", Qt::Key_Left, Qt::NoModifier, Step::left },
        { "Shift+Right", Qt::Key_Right, Qt::ShiftModifier, Step::right },
        { "Up", Qt::Key_Up, Qt::NoModifier, Step::up },
        { "Shift+Down", Qt::Key_Down, Qt::ShiftModifier, Step::down },
        { "Return goes on", Qt::Key_Return, Qt::NoModifier, std::nullopt },
        { "Ctrl+F goes on to the search field", Qt::Key_F, Qt::ControlModifier, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(browserKeyStep(c.key, c.modifiers), c.step) << c.name;
}

// Each row is counted against the whole table, itself included, so 1 is the right result and a
// doubled key gives 2 for both its rows. Modifiers are not compared: one key cannot have a row
// with Control and another without.
TEST(BrowserKeysTest, EveryKeyHasOneRow)
{
    for (const BrowserKey &row : browserKeys) {
        int rows = 0;
        for (const BrowserKey &other : browserKeys)
            rows += other.key == row.key ? 1 : 0;
        EXPECT_EQ(rows, 1) << row.key << ": a second row would never be reached";
    }
}

} // namespace
} // namespace orvane::homeui
