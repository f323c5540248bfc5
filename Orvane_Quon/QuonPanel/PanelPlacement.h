// Where the menu bar panel goes and how it follows its content's height. The panel hangs under the
// tray icon it opens from (or, for a panel at the bottom of the screen, stands above it) and keeps
// 8 points from the right edge of the screen's free area; without an icon position it sits in the
// top right corner of the primary screen's free area.
#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace orvane::quon {

struct PanelPlacement {
    PanelPlacement() = delete;

    static constexpr double panelWidth = 400;
    static constexpr double startHeight = 560;
    static constexpr double edgeInset = 8; // from the free area's right edge
    static constexpr double gap = 6; // between the icon and the panel

    struct Placed {
        QRectF frame;
        // The panel stands above its icon (a bottom panel): it grows upwards, its bottom edge stays.
        bool growsUp = false;
        bool operator==(const Placed &) const = default;
    };

    // `anchor`: the tray icon's rectangle, or the pointer at the click as an empty rectangle, in screen
    // coordinates; none when neither is known. `available`: the free area of the anchor's screen (the
    // primary screen's without an anchor); none when the anchor lies on no screen, and the anchor
    // stands in for it.
    static Placed place(std::optional<QRectF> anchor, std::optional<QRectF> available, QSizeF size);

    // The frame after the content asked for `height`: none when it differs by 0.5 points or less;
    // else the same width and left edge, keeping the top edge (or the bottom one when it grows up).
    static std::optional<QRectF> resized(const QRectF &frame, double height, bool growsUp);
};

} // namespace orvane::quon
