// The keys the file browser takes, as one table: Space (Quick Look), Escape, select all (Ctrl+A), copy
// (Ctrl+C) and the arrows (Shift extends the choice). Any other key, and A or C without Control, goes on
// to the window (its shortcuts, the search field).
#pragma once

#include <Qt>

#include <optional>

namespace orvane::homeui {

enum class BrowserKeyStep { togglePreview, dismiss, selectAll, copy, left, right, up, down };

struct BrowserKey {
    Qt::Key key;
    bool needsControl; // taken only with Control held; the other rows take the key with any modifiers
    BrowserKeyStep step;
};

inline constexpr BrowserKey browserKeys[] = {
    { Qt::Key_Space, false, BrowserKeyStep::togglePreview },
    { Qt::Key_Escape, false, BrowserKeyStep::dismiss },
    { Qt::Key_A, true, BrowserKeyStep::selectAll },
    { Qt::Key_C, true, BrowserKeyStep::copy },
    { Qt::Key_Left, false, BrowserKeyStep::left },
    { Qt::Key_Right, false, BrowserKeyStep::right },
    { Qt::Key_Up, false, BrowserKeyStep::up },
    { Qt::Key_Down, false, BrowserKeyStep::down },
};

// The step of a key pressed with `modifiers`; none for a key the browser passes on.
std::optional<BrowserKeyStep> browserKeyStep(int key, Qt::KeyboardModifiers modifiers);

} // namespace orvane::homeui
