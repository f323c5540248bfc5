// The reader behind the activity views: one row per running process with its processor, memory and
// disk figures, the whole machine's totals and the AI agents that run; the details of one process;
// whether a process or an agent session may be quit, and quitting it.
//
// Linux: the counters are /proc's (processor time, the footprint of the user's own processes and the
// resident size of the others, disk bytes); other users' processes are read from their "stat" at most
// every 10 s, as macOS reads them through a program. Per-process energy, idle wake-ups and network
// bytes do not exist on Linux, so those figures stay absent and a sample never waits for a network
// monitor. Quitting: an app (a process with windows) is asked to close its windows so it can ask to
// save; any other process gets SIGTERM; a forced quit sends SIGKILL. Every signal goes through a pidfd
// after the process's start is checked, so a reused pid is never hit.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/Isolated.h"
#include "OrvaneSpec/HealthServices/ActivityProviding.h"
#include "OrvaneVitals/Activity/ProcessList.h"
#include "OrvaneVitals/CoreTicks.h"
#include "OrvaneVitals/InterfaceCounters.h"
#include "OrvaneVitals/MachineReaders.h"
#include "OrvaneVitals/ProcessCounters.h"
#include "OrvaneVitals/ProcessTableShare.h"
#include "Platform/Machine.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::vitals {

// Samples that overlap take turns: a second one waits until the first has finished.
class SampleTurns : public std::enable_shared_from_this<SampleTurns> {
public:
    // Holds the turns it leaves, so that a sample that ends after its reader has gone still hands its
    // turn on to the one waiting.
    class Turn {
    public:
        explicit Turn(std::shared_ptr<SampleTurns> turns)
            : m_turns(std::move(turns))
        {
        }
        Turn(Turn &&other) noexcept
            : m_turns(std::exchange(other.m_turns, nullptr))
        {
        }
        Turn &operator=(Turn &&) = delete;
        ~Turn()
        {
            if (m_turns)
                m_turns->leave();
        }

    private:
        std::shared_ptr<SampleTurns> m_turns;
    };

    // Call it through a std::shared_ptr that the caller holds while it waits.
    QCoro::Task<Turn> enter();

private:
    void leave();

    struct State {
        bool busy = false;
        std::deque<std::shared_ptr<detail::Handoff<std::monostate>>> waiting;
    };
    Mutex<State> m_state;
};

class ActivityReader final : public ActivityProviding {
public:
    // Which processes the rows show in a sandbox: this application's own process tree, or (for pictures
    // of this computer's readings) every process; quitting stays limited either way.
    enum class SandboxRows { ownTree, everyProcess };

    // Reads and acts through `machine`, timing its waits on `clock`. `onlyQuits`: in a sandbox, the
    // stand-in processes it started; the rows then show what `rows` says, and only those processes may
    // be quit. `footprints` and `tables`: the measurements and the readings of the process table shared
    // with another reader of the same processes (timed on the same clock).
    ActivityReader(std::shared_ptr<const platform::Machine> machine, Clock &clock,
                   std::optional<QSet<qint32>> onlyQuits = std::nullopt,
                   SandboxRows rows = SandboxRows::ownTree,
                   std::shared_ptr<ProcessCounters::FootprintStore> footprints = nullptr,
                   std::shared_ptr<ProcessTableShare> tables = nullptr);

    // How old a reading of the process table another reader made may be for a collection to take it:
    // half the two seconds between the activity views' readings, so that whichever of two readers on
    // the same rhythm comes first reads for both.
    static constexpr std::chrono::milliseconds sharedTableFreshFor { 1'000 };
    ~ActivityReader() override;

    QCoro::Task<std::optional<ActivitySample>> sample(ActivityNeeds needs) override;
    QCoro::Task<ProcessDetails> details(ProcessRow row) override;
    std::optional<QString> refusalToQuit(const ProcessRow &row) const override;
    QCoro::Task<QuitOutcome> quit(ProcessRow row, bool force) override;
    std::optional<QString> refusalToQuitSession(const AgentSession &session) const override;
    QCoro::Task<QuitOutcome> quitSession(AgentSession session, bool force) override;

    // As quit(); with `inSession` the refusal check is skipped (the session's check has been made).
    QCoro::Task<QuitOutcome> quit(ProcessRow row, bool force, bool inSession);

    // Whether the process with that id is still the one that started at `started` (ticks after boot).
    bool isStillRunning(qint32 pid, quint64 startTicks) const;

    // The sentence that describes a process from its kind, when the table of known processes does not
    // know it. Linux has no code signatures, so a background program is described without one.
    static QString describe(const ProcessRow &row, const std::optional<QString> &signer);
    // The parent's display name.
    QString parentName(qint32 parent) const;

    // The sentences of the quit rules.
    static QString ownSentence();
    static QString neededSentence();
    static QString sandboxSentence();
    static QString otherUserSentence(const QString &user);
    static QString protectedSentence(const QString &name);
    static QString partOfSystemSentence();
    static QString holdsOwnSentence();
    static QString holdsOtherUserSentence(const QString &user);
    static QString holdsProtectedSentence(const QString &name);
    static QString refusedSentence(const platform::SystemError &error);

private:
    struct State;

    // Whether a live process is one of the user's session services (display server, compositor, shell,
    // audio, D-Bus, the service manager) by its program or its cgroup.
    bool isSessionService(qint32 pid) const;

    const std::shared_ptr<const platform::Machine> m_machine;
    Clock &m_clock;
    const std::optional<QSet<qint32>> m_onlyQuits;
    const ProcessList m_list;
    const std::shared_ptr<SampleTurns> m_turns = std::make_shared<SampleTurns>();
    // Cancelled by the destructor: a sample still running then stops at its next step.
    CancellationFlag m_alive;
    std::unique_ptr<Isolated<State>> m_state; // last: destroyed first
};

} // namespace orvane::vitals
