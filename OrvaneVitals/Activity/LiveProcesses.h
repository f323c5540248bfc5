// The process control of Balance the Load for this machine: the load over a short window, whether a
// process runs in the background band, moving the user's process into it and back, and asking an app
// to quit. It watches which app comes to the front to judge how long an app has gone unused.
//
// Linux: the background band is, for every thread of the process, SCHED_BATCH, the idle I/O class and
// the efficiency cores where the processor has them. What each thread had before is kept here and put
// back exactly; a thread this instance did not move (after a restart, or a thread started since) gets
// the defaults back: SCHED_OTHER, the I/O class "none" that follows the nice value, every core. None of
// it needs privilege, so the same user can always undo it. The front app comes from the window
// manager's active window; without an X display nothing is watched, `unusedMinutes` stays absent and
// an app cannot be asked to quit. An app is found among the processes by the installed apps' rule
// (DesktopAppIndex::running).
#pragma once

#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/HealthServices/ProcessControl.h"
#include "OrvaneVitals/Activity/ActivityReader.h"
#include "OrvaneVitals/ProcessUsage.h"

#include <QDateTime>
#include <QHash>
#include <QMap>

#include <optional>

namespace orvane::vitals {

class LiveProcesses final : public ProcessControl {
public:
    // The front-app watch: when each app last stopped being in front.
    struct Watch {
        QDateTime since; // when the watch started
        QHash<qint32, QDateTime> left;
        std::optional<qint32> front;
        std::optional<qint32> lastOther; // the last app in front that was not this application
        bool operator==(const Watch &) const = default;
    };

    // Reads and acts through `machine`, timing its waits on `clock`. Watches the front app through the
    // machine's window manager link; a link serves the first instance that watches it, so the
    // application makes one instance for its machine.
    LiveProcesses(std::shared_ptr<const platform::Machine> machine, Clock &clock);
    ~LiveProcesses() override;
    LiveProcesses(const LiveProcesses &) = delete;
    LiveProcesses &operator=(const LiveProcesses &) = delete;

    QCoro::Task<std::optional<LoadReading>> readLoad(double seconds) override;
    QCoro::Task<std::optional<bool>> isInBackground(qint32 pid, quint64 started) override;
    QCoro::Task<Expected<Done, ProcessControlFailure>> setBackground(qint32 pid, quint64 started,
                                                                     bool into) override;
    QCoro::Task<bool> quitApp(LoadApp app) override;

    // The same without suspending, for callers that cannot await.
    std::optional<bool> backgroundNow(qint32 pid, quint64 started) const;
    Expected<Done, ProcessControlFailure> moveNow(qint32 pid, quint64 started, bool into);

    void noteActivation(qint32 pid, const QDateTime &at);
    static void noteActivation(Watch &watch, qint32 orvane, qint32 pid, const QDateTime &at);
    std::optional<qint32> frontPid() const;
    Watch watch() const;

private:
    struct Saved; // the schedules of moved threads, by process key

    std::optional<LoadReading> finishReading(double seconds, const QList<platform::ProcessEntry> &mine,
                                             const std::optional<QList<CoreTicks>> &ticksBefore,
                                             const QMap<qint32, ProcessCounters> &first);
    LoadProcess loadProcess(const ProcessUsage &usage, const QMap<qint32, ProcessCounters> &second,
                            const platform::DesktopAppIndex &apps, const QDateTime &now) const;

    const std::shared_ptr<const platform::Machine> m_machine;
    Clock &m_clock;
    const qint32 m_orvane;
    const ProcessList m_list;
    // Shared with the window manager's watcher, which may outlive this instance.
    std::shared_ptr<Mutex<Watch>> m_watch;
    std::unique_ptr<Mutex<QHash<QString, QMap<qint32, platform::ThreadSchedule>>>> m_saved;
};

} // namespace orvane::vitals
