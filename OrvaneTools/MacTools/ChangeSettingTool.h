// change_setting: changes one of the computer's sixteen settings, keeps reading it back for a settle time,
// and reports only the value it read. A change that moved the setting elsewhere than asked is put back to
// the value before; a change that never reads back is a failure that says what the desktop still shows.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Tools/Tool.h"

#include <chrono>
#include <memory>

namespace orvane {
class Clock;
class MacControl;
} // namespace orvane

namespace orvane::tools {

class ChangeSettingTool final : public ChecksItsOwnChanges {
public:
    // `settle`: how long a change may take to read back (the catalogue gives 3 s); readings are 0.15 s
    // apart on `clock`. A cancelled `cancel` ends the waiting after one more reading.
    ChangeSettingTool(std::shared_ptr<MacControl> control, std::chrono::milliseconds settle,
                      std::shared_ptr<Clock> clock = nullptr,
                      CancellationFlag cancel = CancellationFlag::never());

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    QCoro::Task<QStringList> recheck(QList<Change> changes) override;

private:
    ToolSpec m_spec;
    std::shared_ptr<MacControl> m_control;
    std::chrono::milliseconds m_settle;
    std::shared_ptr<Clock> m_clock;
    CancellationFlag m_cancel;
};

} // namespace orvane::tools
