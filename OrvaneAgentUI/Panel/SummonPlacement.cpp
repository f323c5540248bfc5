#include "OrvaneAgentUI/Panel/SummonPlacement.h"

#include <algorithm>

namespace orvane::agentui {

const SummonPlacement::Screen *SummonPlacement::screenOf(const QList<Screen> &screens, qsizetype mainScreen,
                                                         QPointF mouse)
{
    const auto under = std::find_if(screens.begin(), screens.end(),
                                    [&](const Screen &s) { return s.frame.contains(mouse); });
    if (under != screens.end())
        return &*under;
    return mainScreen >= 0 && mainScreen < screens.size() ? &screens.at(mainScreen) : nullptr;
}

std::optional<SummonPlacement> SummonPlacement::place(const QList<Screen> &screens, qsizetype mainScreen,
                                                      const std::optional<QRectF> &anchorGiven, QPointF mouse)
{
    const Screen *chosen = nullptr;
    // An anchor on no screen would place the window off every screen (with a negative height when it
    // lies below), and one that reaches below its screen's free area (a tray icon in a bottom panel)
    // leaves no room to hang from it: either counts as no anchor.
    std::optional<QRectF> anchorRect;
    if (anchorGiven) {
        const auto found = std::find_if(screens.begin(), screens.end(),
                                        [&](const Screen &s) { return s.frame.intersects(*anchorGiven); });
        if (found != screens.end() && anchorGiven->bottom() < found->available.bottom()) {
            chosen = &*found;
            anchorRect = anchorGiven;
        }
    }
    if (!chosen)
        chosen = screenOf(screens, mainScreen, mouse);
    if (!chosen)
        return std::nullopt;

    const QRectF &free = chosen->available;
    const QRectF around = anchorRect.value_or(free);
    double x = around.center().x() - contentWidth / 2;
    if (x <= free.left() + screenMargin)
        x = free.left() + screenMargin;
    // The right margin wins on a screen too narrow for both.
    x = std::min(x, free.right() - screenMargin - contentWidth);

    SummonPlacement placed;
    placed.anchor = anchorRect ? std::clamp((anchorRect->center().x() - x) / contentWidth, 0.05, 0.95) : 0.5;
    // Top-down: the content hangs from the anchor's bottom, never above the free area's top.
    const double top = anchorRect ? std::max(free.top(), anchorRect->bottom()) : free.top();
    const double height = std::min(free.bottom() - top, largestHeight);
    placed.window = QRectF(x - contentLeft, top, windowWidth, height);
    placed.tallest
        = std::clamp(free.bottom() - top - contentTop - bottomMargin, lowestTallest, highestTallest);
    return placed;
}

void PanelShape::setShortcut(const QString &symbols)
{
    if (symbols == m_shortcut)
        return;
    m_shortcut = symbols;
    emit shortcutChanged();
}

void PanelShape::setTallest(double tallest)
{
    if (tallest == m_tallest)
        return;
    m_tallest = tallest;
    emit tallestChanged();
}

} // namespace orvane::agentui
