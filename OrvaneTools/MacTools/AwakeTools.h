// keep_awake and let_mac_sleep: hold the computer awake (for so many minutes, until a download ends, or
// until let go) and let it sleep again. Each reads the keep-awake state back and reports only what it
// read, with a put-back step holding the state before. Also the words of keeping awake.
#pragma once

#include "OrvaneSpec/Health/MacControlRecords.h"
#include "OrvaneSpec/Tools/Tool.h"

#include <memory>

namespace orvane {
struct AwakeState;
class MacControl;
} // namespace orvane

namespace orvane::tools {

class KeepAwakeTool final : public ChecksItsOwnChanges {
public:
    explicit KeepAwakeTool(std::shared_ptr<MacControl> control);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    QCoro::Task<QStringList> recheck(QList<Change> changes) override;

    // The request a call makes: minutes from 1 to 10080, a download that is still there, the displays.
    Expected<AwakeRequest, ToolFailure> request(const ToolCall &call) const;

private:
    ToolSpec m_spec;
    std::shared_ptr<MacControl> m_control;
};

class LetMacSleepTool final : public ChecksItsOwnChanges {
public:
    explicit LetMacSleepTool(std::shared_ptr<MacControl> control);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    QCoro::Task<QStringList> recheck(QList<Change> changes) override;

private:
    ToolSpec m_spec;
    std::shared_ptr<MacControl> m_control;
};

// "1 minute", "45 minutes", "1 hour", "1 hour 30 minutes", "168 hours"; halves round away from zero.
QString awakeDurationText(double minutes);
// "Keep this Mac awake for 1 hour 30 minutes, with the displays on"; a download names the request.
QString awakeChangeSentence(const AwakeRequest &request);
// "Your Mac stays awake until 3:05 PM, as long as Orvane is open."
QString awakeDigest(const AwakeState &state, const QLocale &locale);

} // namespace orvane::tools
