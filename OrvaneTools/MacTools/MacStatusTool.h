// mac_status: one live reading of the computer from the run's vitals source, told three ways: a line and
// a few lines of words for the agent, the whole reading as data, and the computer's card with the reading
// and the short samples before it. It only reads, and never states a figure it did not read.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Health/VitalsSample.h"
#include "OrvaneSpec/Tools/Tool.h"

#include <memory>

namespace orvane {
class Clock;
class VitalsProviding;
} // namespace orvane

namespace orvane::tools {

class MacStatusTool final : public Tool {
public:
    // `clock`: the pauses while the card's history fills; a cancelled `cancel` stops filling it.
    explicit MacStatusTool(std::shared_ptr<Clock> clock = nullptr,
                           CancellationFlag cancel = CancellationFlag::never());

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    // "on wall power, no battery", "battery 81%, plugged in", "battery 40%, on battery".
    static QString powerPhrase(const VitalsSnapshot::Power &power);
    // "This Mac now: CPU 12% busy; memory …; heat nominal."
    static QString statusDigest(const VitalsSnapshot &snapshot);
    // One line each for the processor, memory, disk, power, heat, graphics, network, uptime and the busiest.
    static QString statusDetail(const VitalsSnapshot &snapshot);
    // The recent samples up to the snapshot, then the snapshot's own, then new snapshots 0.2 s apart while
    // fewer than six are known and each is newer than the last.
    QCoro::Task<QList<VitalsSample>> readingHistory(VitalsProviding &vitals, VitalsSnapshot snapshot);

private:
    ToolSpec m_spec;
    std::shared_ptr<Clock> m_clock;
    CancellationFlag m_cancel;
};

} // namespace orvane::tools
