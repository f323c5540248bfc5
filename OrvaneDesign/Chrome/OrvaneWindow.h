// The one place that gives the application's windows their chrome: an ordinary window, or a floating
// panel that stays above other windows, does not take the focus when it is shown (it takes the
// keyboard when clicked), has no close, minimise or zoom buttons, shows on every workspace and stays
// when the application is not active. Both are opaque with the backdrop's window grey behind their
// content (the content itself draws the backdrop's gradient). The menu bar panel is a third kind: frameless,
// above other windows, taking the focus when shown (its search field types at once), and transparent,
// as its content draws its own rounded surface.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <optional>

class QQuickWindow;

namespace orvane::design {

struct OrvaneWindow {
    OrvaneWindow() = delete;

    enum class Kind { window, panel, menuPanel };

    // Applies the chrome of `kind` to a window that is not shown yet: flags, the content size, the
    // minimum size when given, and the background grey, which follows the appearance from then on.
    static void make(QQuickWindow &window, Kind kind, QSize size, std::optional<QSize> minSize);

    // The content rectangle of a window of content size `size` placed in a screen's `available` area
    // with the window manager's `frame` around it: as large as asked but no larger than the area less
    // the frame, never below `minimum`, centred, and moved so that the frame's top left (the title
    // bar) is inside the area even when the window cannot fit.
    static QRect fitted(QSize size, QSize minimum, QRect available, QMargins frame);
};

} // namespace orvane::design
