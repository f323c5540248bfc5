// The one store of the agent's runs: every run asked for or followed, the current conversation and its
// current run, and the values the pages watch (working, asking, how many, what the orb shows). Pages act
// on runs through it: ask, follow a run started elsewhere, stop, answer a question, start a new
// conversation, show an earlier run, hand files and the focus to the request field, put a run back.
//
// It takes the engine's events from the stream of all runs and from each run's own stream, queues them,
// and folds a batch 16 ms after its first event (on the injected clock), or at once when an operation
// needs the newest state. Main thread only; every task it starts holds it weakly, and its teardown ends
// the streams it follows.
#pragma once

#include "OrvaneMachineUI/Runs/RunState.h"
#include "OrvaneSpec/Agent/AgentAvailability.h"
#include "OrvaneSpec/Agent/Engine.h"
#include "OrvaneSpec/Web/SourceLink.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQmlIntegration>

#include <functional>
#include <memory>

namespace orvane {
class Clock;
}

namespace orvane::machineui {

class RunModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its owner for an engine")
    Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
    Q_PROPERTY(bool isAsking READ isAsking NOTIFY isAskingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int activity READ activityValue NOTIFY activityChanged)
    Q_PROPERTY(bool isHeld READ isHeld WRITE setHeld NOTIFY isHeldChanged)
    Q_PROPERTY(int askFocusRequests READ askFocusRequests NOTIFY askFocusRequestsChanged)
    Q_PROPERTY(int attachRequests READ attachRequests NOTIFY attachRequestsChanged)

public:
    // The latest request to show a run; the serial makes showing one run twice a change.
    struct Reveal {
        QUuid run;
        int serial = 0;
        bool operator==(const Reveal &) const = default;
    };

    // Decodes a result card's pictures before its event reaches the run.
    using PicturePreloader = std::function<QCoro::Task<>(const RichResult &)>;
    // Asks for the thumbnails of the first `limit` changes, waiting at most `timeLimit`, before a run
    // card reveals its change list.
    using ChangePreloader = std::function<QCoro::Task<>(QList<Change> changes, int limit,
                                                        std::function<bool(const Change &)> isPutBack,
                                                        std::chrono::milliseconds timeLimit)>;

    // Follows `engine`'s stream of all events from now on. `engine` and `clock` outlive the model.
    RunModel(Engine &engine, Clock &clock, QObject *parent = nullptr);
    ~RunModel() override;

    static constexpr std::chrono::milliseconds batchWindow { 16 };

    const QList<RunState> &runs() const { return m_runs; }
    std::optional<QUuid> currentID() const { return m_currentID; }
    const QList<QUuid> &thread() const { return m_thread; }
    std::optional<Reveal> revealed() const { return m_revealed; }
    int askFocusRequests() const { return m_askFocusRequests; }
    int attachRequests() const { return m_attachRequests; }
    bool isWorking() const { return m_isWorking; }
    bool isAsking() const { return m_isAsking; }
    int count() const { return m_count; }
    design::OrbActivity activity() const { return m_activity; }
    int activityValue() const { return int(m_activity); }
    bool isHeld() const { return m_isHeld; }
    void setHeld(bool held);
    std::optional<AgentAvailability> agentUnavailable() const { return m_agentUnavailable; }
    void setAgentUnavailable(std::optional<AgentAvailability> availability);

    // Told of every event after its batch was folded, folded or not.
    std::function<void(const EngineEvent &)> onEvent;
    // Told after a put back with what was put back.
    std::function<void(QUuid, const QList<Change> &)> onPutBack;
    // Told after a put back that put something back.
    std::function<void(const QList<Change> &)> onFilesBack;
    void setPicturePreloader(PicturePreloader preloader) { m_preloadPictures = std::move(preloader); }
    void setChangePreloader(ChangePreloader preloader) { m_preloadChanges = std::move(preloader); }
    const ChangePreloader &changePreloader() const { return m_preloadChanges; }
    Clock &clock() const { return m_clock; }
    // The encyclopedia's domains, which give an answer's source chips their symbol: none, as this
    // edition supplies no encyclopedia.
    const EncyclopediaDomains &encyclopediaDomains() const { return m_encyclopedia; }

    // Requests; each returns at once.
    std::optional<QUuid> ask(const QString &request, const QList<DuplicateGroup> &duplicates = {},
                             const std::optional<AttachedText> &attached = std::nullopt, bool followUp = true,
                             const std::optional<QString> &page = std::nullopt);
    std::optional<QUuid> askWithFiles(const QString &text, const QList<QUrl> &files,
                                      const std::optional<AttachedText> &attached = std::nullopt);
    void followRoutineRun(Run run, const std::optional<QString> &routine);
    void followShortcutRun(Run run, const std::optional<QString> &shortcut);
    Q_INVOKABLE void stop();
    void answer(QUuid request, bool granted);
    Q_INVOKABLE void newConversation();
    void reveal(QUuid run);
    void attach(const QList<QUrl> &files);
    Q_INVOKABLE void requestAskFocus();
    QList<QUrl> takeWaitingAttachments();

    // Asks the engine to put a finished run back and records the outcome; never fails.
    QCoro::Task<> putBack(QUuid run);
    // The sentence shown for a failed put back.
    static QString undoFailureMessage(const UndoError &error);

    // Look-ups.
    const RunState *run(QUuid id) const;
    const RunState *current() const;
    std::optional<qsizetype> indexOfRun(QUuid id) const;
    QList<RunState> threadRuns() const;
    const RunState *latestEnded() const;
    std::optional<TurnContext> followUpContext() const;
    std::optional<FollowUp> pendingFollowUp() const;

    void recompute();

    // Intake.
    void watchRun(Run run);
    void enqueue(const EngineEvent &event);
    void flush();
    void runEnded(QUuid run);

signals:
    void runsChanged();
    void currentIDChanged();
    void threadChanged();
    void revealedChanged();
    void askFocusRequestsChanged();
    void isWorkingChanged();
    void isAskingChanged();
    void countChanged();
    void activityChanged();
    void isHeldChanged();
    void agentUnavailableChanged();
    void attachRequestsChanged();

private:
    // A stream being followed; teardown ends it.
    struct Following {
        EveryValueStream<EngineEvent> stream;
        CancellationFlag cancel;
    };

    void adopt(RunState state, Run run);
    void setCurrentID(std::optional<QUuid> id);
    RunState *mutableRun(QUuid id);
    static QCoro::Task<> listen(QPointer<RunModel> model, std::shared_ptr<Following> following);
    static QCoro::Task<> watch(QPointer<RunModel> model, QUuid run, std::shared_ptr<Following> following,
                               PicturePreloader preload);
    static QCoro::Task<> waitAndFlush(QPointer<RunModel> model, Clock &clock, CancellationFlag cancel);
    void startFlushWait();

    Engine &m_engine;
    Clock &m_clock;
    QList<RunState> m_runs;
    std::optional<QUuid> m_currentID;
    QList<QUuid> m_thread;
    std::optional<Reveal> m_revealed;
    int m_askFocusRequests = 0;
    QHash<QUuid, std::shared_ptr<Following>> m_watchers;
    std::shared_ptr<Following> m_listener;
    bool m_isWorking = false;
    bool m_isAsking = false;
    int m_count = 0;
    design::OrbActivity m_activity = design::OrbActivity::idle;
    bool m_isHeld = false;
    std::optional<AgentAvailability> m_agentUnavailable;
    int m_attachRequests = 0;
    QList<QUrl> m_waitingAttachments;
    QList<EngineEvent> m_pending;
    std::optional<CancellationFlag> m_flushing;
    PicturePreloader m_preloadPictures;
    ChangePreloader m_preloadChanges;
    EncyclopediaDomains m_encyclopedia;
};

} // namespace orvane::machineui
