// A panel window that only records: shown or not, the frame it was given; on screens a test chooses.
#pragma once

#include "OrvaneAgentUI/Panel/QuickPanelWindow.h"

namespace orvane::test {

// A window on one 1440 × 900 screen whose free area starts under a 25-point bar.
class FakePanelWindow final : public agentui::PanelWindowing {
public:
    bool isVisible() const override { return visible; }
    void orderOut() override { visible = false; }
    void orderFront() override { visible = true; }
    void setFrame(const std::optional<QRectF> &given) override { frame = given; }
    QList<agentui::SummonPlacement::Screen> screens() const override { return screenList; }
    qsizetype mainScreen() const override { return screenList.isEmpty() ? -1 : 0; }
    QPointF mouse() const override { return QPointF(700, 400); }
    bool visible = true;
    std::optional<QRectF> frame;
    QList<agentui::SummonPlacement::Screen> screenList { { QRectF(0, 0, 1440, 900),
                                                           QRectF(0, 25, 1440, 875) } };
};

} // namespace orvane::test
