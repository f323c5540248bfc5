// The agent's tools for the screen and power acts: "screen_act" puts the displays to sleep, locks the
// screen or starts the screen saver, and re-reads the screen afterwards; "power_mac" puts the computer
// to sleep, restarts it, shuts it down or logs out. Neither can be undone; each describes and reports
// one change.
#pragma once

#include "OrvaneSpec/Health/MacControlRecords.h"
#include "OrvaneSpec/Tools/Tool.h"

#include <memory>

namespace orvane {
class Clock;
class MacControl;
} // namespace orvane

namespace orvane::tools {

class ScreenActTool final : public ChecksItsOwnChanges {
public:
    explicit ScreenActTool(std::shared_ptr<MacControl> control, std::shared_ptr<Clock> clock = nullptr);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    // An act that does not show yet is read again every 0.15 s, 20 more times at most.
    QCoro::Task<QStringList> recheck(QList<Change> changes) override;

private:
    ToolSpec m_spec;
    std::shared_ptr<MacControl> m_control;
    std::shared_ptr<Clock> m_clock;
};

class PowerMacTool final : public Tool {
public:
    explicit PowerMacTool(std::shared_ptr<MacControl> control);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

private:
    ToolSpec m_spec;
    std::shared_ptr<MacControl> m_control;
};

// The summary of a done act ("Locked the screen") and the digest of its result.
QString actDoneSummary(MacAct act);
QString actDigest(MacAct act);

} // namespace orvane::tools
