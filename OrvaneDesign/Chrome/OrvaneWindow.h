// The one place that gives this system's windows their chrome: an ordinary window, or a floating
// panel that stays above other windows, takes no focus from the active application, has no
// minimise or zoom buttons and stays when the application is not active. Both are opaque with the
// backdrop's window grey behind their content (the content itself draws OrvaneBackdrop).
#pragma once

#include <QSize>

#include <optional>

class QQuickWindow;

namespace orvane::design {

struct OrvaneWindow {
    OrvaneWindow() = delete;

    enum class Kind { window, panel };

    // Applies the chrome of `kind` to a window that is not shown yet: flags, the content size, the
    // minimum size when given, and the background grey, which follows the appearance from then on.
    static void make(QQuickWindow &window, Kind kind, QSize size, std::optional<QSize> minSize);
};

} // namespace orvane::design
