#include "Orvane_Quon/QuonPanel/PanelPlacement.h"

#include <algorithm>
#include <cmath>

namespace orvane::quon {

PanelPlacement::Placed PanelPlacement::place(std::optional<QRectF> anchor, std::optional<QRectF> available,
                                             QSizeF size)
{
    if (!anchor) {
        const QRectF area = available.value_or(QRectF());
        return { QRectF(QPointF(area.right() - edgeInset - size.width(), area.top() + gap), size), false };
    }
    const QRectF area = available.value_or(*anchor);
    // Centred under the icon unless that comes closer than 8 points to the right edge; the left edge
    // is not clamped, as the icon is always far enough from the left.
    const double x
        = std::min(area.right() - edgeInset - size.width(), anchor->center().x() - size.width() / 2);
    const bool lowerHalf = available && anchor->center().y() > available->center().y();
    if (lowerHalf)
        return { QRectF(QPointF(x, anchor->top() - gap - size.height()), size), true };
    return { QRectF(QPointF(x, anchor->bottom() + gap), size), false };
}

std::optional<QRectF> PanelPlacement::resized(const QRectF &frame, double height, bool growsUp)
{
    if (std::abs(frame.height() - height) <= 0.5)
        return std::nullopt;
    if (growsUp)
        return QRectF(frame.left(), frame.bottom() - height, frame.width(), height);
    return QRectF(frame.left(), frame.top(), frame.width(), height);
}

} // namespace orvane::quon
