// Stand-ins the checkup tests of this module share: activity that never has a sample and counts the
// quits it is asked for, empty checkups, and a desktop with no applications.
#pragma once

#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneSpec/HealthServices/CheckupProviding.h"
#include "Platform/DesktopApps.h"

namespace orvane::testing {

class SilentActivity final : public ActivityProviding {
public:
    int quits = 0;
    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds) override { co_return std::nullopt; }
    QCoro::Task<ProcessDetails> details(ProcessRow) override { co_return ProcessDetails(); }
    std::optional<QString> refusalToQuit(const ProcessRow &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quit(ProcessRow, bool) override
    {
        ++quits;
        co_return QuitOutcome();
    }
    std::optional<QString> refusalToQuitSession(const AgentSession &) const override { return std::nullopt; }
    QCoro::Task<QuitOutcome> quitSession(AgentSession, bool) override { co_return QuitOutcome(); }
};

// Checkups with nothing in them and no history.
class EmptyCheckups final : public CheckupProviding {
public:
    QCoro::Task<MacCheckup> checkup(std::optional<VitalsSnapshot>) override { co_return MacCheckup(); }
    QCoro::Task<QList<CheckupPoint>> history() override { co_return QList<CheckupPoint>(); }
    QCoro::Task<void> forgetSlowChecks() override { co_return; }
};

class NoDesktopApps final : public platform::DesktopAppsSource {
public:
    platform::DesktopAppIndex index() const override { return {}; }
};

} // namespace orvane::testing
