// Balance the Load on real processes, but only on the ones a sandbox run names: every request about a
// named process goes to the live process control, every other process stays out of sight and out of
// reach. A process is named by its id together with the start time read when the limiter is made, so a
// later process given a named id never passes. Keeps no record and writes no file.
#pragma once

#include "OrvaneSpec/HealthServices/ProcessControl.h"

#include <QHash>
#include <QSet>

#include <memory>

namespace orvane::platform {
class ProcessTableReader;
}

namespace orvane::live {

class StandInLiveProcesses final : public ProcessControl {
public:
    // `processes` reads the start times of `allowed` now; an id that runs no process passes nothing.
    StandInLiveProcesses(const QSet<qint32> &allowed, std::shared_ptr<ProcessControl> live,
                         const platform::ProcessTableReader &processes);

    QCoro::Task<std::optional<LoadReading>> readLoad(double seconds) override;
    QCoro::Task<std::optional<bool>> isInBackground(qint32 pid, quint64 started) override;
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64 started,
                                                                     bool into) override;
    QCoro::Task<bool> quitApp(LoadApp app) override;

    bool allows(qint32 pid, quint64 started) const;

private:
    QHash<qint32, quint64> m_allowed; // id to the start time it had when the limiter was made
    std::shared_ptr<ProcessControl> m_live;
};

} // namespace orvane::live
