// quit_idle_apps: quits apps the user has not used for a while that hold much memory, each the way its own
// Quit command does, so that every app saves its work or asks about it. It quits only apps this run listed
// (by process key), checks each against a fresh reading first, and leaves a "balance-quit" record that a
// later balancing of the same run folds into its report. Also the words with which a plan asks first.
#pragma once

#include "OrvaneSpec/Agent/Compilation.h"
#include "OrvaneSpec/Health/BalanceResults.h"
#include "OrvaneSpec/Health/HealthScore.h"
#include "OrvaneSpec/Tools/Tool.h"

#include <memory>

namespace orvane {
class ProcessControl;
}

namespace orvane::tools {

// What one quitting did: the figures just before, the apps that quit and those still open, and the health
// reading of the same moment when it had a heat state.
struct QuitIdleAppsOutcome {
    LoadBalanced::Figures before;
    QList<LoadBalanced::Closed> quit;
    QList<LoadBalanced::Closed> stillOpen;
    std::optional<HealthScore::Reading> health;

    // {"before", "quit", "stillOpen", "health" (left out when absent)}; JSON null when it cannot be written.
    JSONValue toJSON() const;
    // None when the value is not such an object.
    static std::optional<QuitIdleAppsOutcome> fromJSON(const JSONValue &value);

    bool operator==(const QuitIdleAppsOutcome &) const = default;
};

class QuitIdleAppsTool final : public Tool {
public:
    explicit QuitIdleAppsTool(std::shared_ptr<ProcessControl> control);

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

    // The kind of the record the run leaves.
    static QString recordKind() { return QStringLiteral("balance-quit"); }

    // The words of the step that asks the user before quitting `apps` of `reading`: "Quit Mail and Notes",
    // the button ("Quit Mail", "Quit 3 Apps") and the reason (memory, what is unused, what quitting does).
    static QString stepSentence(const QList<LoadApp> &apps);
    static QString stepConfirm(const QList<LoadApp> &apps);
    static QString stepReason(const QList<LoadApp> &apps, const LoadReading &reading);
    // The plan's step that quits `apps`: the call names them by process key under "apps", with the words
    // above. The tool itself asks before it quits, so the step does not ask again; it is never skipped, and
    // with nobody at the computer it waits.
    static CompiledStep askFirstStep(const QList<LoadApp> &apps, const LoadReading &reading);

private:
    QCoro::Task<Expected<QList<LoadApp>, ToolFailure>> chooseApps(ToolCall call);

    ToolSpec m_spec;
    std::shared_ptr<ProcessControl> m_control;
};

} // namespace orvane::tools
