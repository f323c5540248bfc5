// balance_load: reads the computer's load, moves the user's heavy background work into the background band
// (onto the efficiency cores where there are any, else to a lower priority), reads each move back, lets the
// computer settle, reads the load again and reports before and after in one account, with a change and a
// put-back step. The apps quit_idle_apps quit earlier in the same run are folded into the same account.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Health/BalanceResults.h"
#include "OrvaneSpec/Tools/Tool.h"
#include "OrvaneTools/MacTools/QuitIdleAppsTool.h"

#include <memory>

namespace orvane {
class Clock;
class ProcessControl;
struct VitalsSnapshot;
} // namespace orvane

namespace orvane::tools {

// How long the readings take and the pause between them, in seconds.
struct LoadTiming {
    double before = 0; // the reading before moving
    double settle = 0; // the pause after moving; none at 0 or less
    double after = 0; // the reading after the pause
    double quitWindow = 0; // carried for the callers; not read here

    // The waits a run uses, and the same without the pause after moving.
    static LoadTiming standard() { return { 2.5, 0.5, 2, 1 }; }
    static LoadTiming noSettle() { return { 2.5, 0, 2, 1 }; }

    bool operator==(const LoadTiming &) const = default;
};

class BalanceLoadTool final : public ChecksItsOwnChanges, public AssessesLoad {
public:
    BalanceLoadTool(std::shared_ptr<ProcessControl> control, LoadTiming timing,
                    std::shared_ptr<Clock> clock = nullptr,
                    CancellationFlag cancel = CancellationFlag::never());

    static QString changePath() { return QStringLiteral("system:balance"); }

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    // One sentence for each moved process that is no longer in the background band.
    QCoro::Task<QStringList> recheck(QList<Change> changes) override;
    // The load now, read over the timing's first window; an empty reading when it cannot be read.
    QCoro::Task<LoadReading> assessLoad() override;
    // Whether a plan made now, with the snapshot's processor shares, would move a process or offer an app.
    QCoro::Task<bool> assessLoad(VitalsSnapshot snapshot);

    // The last "balance-quit" record among the run's earlier results, read back; none when absent or
    // unreadable.
    static std::optional<QuitIdleAppsOutcome> earlierQuit(const ToolContext &context);

    static QString movedSentence(const LoadBalanced &balanced);
    static QString putBackSentence(const LoadBalanced &balanced);
    static QString nothingClosedSentence(const LoadReading &reading);
    static QString balancedSentence(const LoadReading &reading, const QList<LoadProcess> &already,
                                    bool moving, const QStringList &kept);
    static QString resultSentence(const LoadBalanced &balanced, const QStringList &kept);

private:
    ToolSpec m_spec;
    std::shared_ptr<ProcessControl> m_control;
    LoadTiming m_timing;
    std::shared_ptr<Clock> m_clock;
    CancellationFlag m_cancel;
};

} // namespace orvane::tools
