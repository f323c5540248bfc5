// The summon panel's removal of found files and its follow-up: the request that asks the agent to move
// the chosen files to the Trash, the grant of the one question that asks for exactly them, the rows
// marked removed one after another as their pictures fly to the Trash, the run shown once it has ended,
// and Undo, which brings back the rows whose files came out of the Trash. It works on the panel's run
// model and state; the panel owns it and hands on its hooks. Main thread only.
#pragma once

#include "OrvaneAgentUI/Panel/PanelFiles.h"
#include "OrvaneAgentUI/Panel/PanelState.h"
#include "OrvaneDesign/Flight/TrashFlight.h"
#include "OrvaneDesign/Page/FileCommands.h"
#include "OrvaneMachineUI/Runs/RunModel.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <optional>

namespace orvane::agentui {

class PanelRemoval : public QObject {
    Q_OBJECT

public:
    // What the removal works with, each owned by the panel, which outlives it.
    struct Sources {
        machineui::RunModel &model;
        SummonState &state;
        PanelContext &context;
        const design::FileCommands &fileCommands;
        const std::function<QDateTime()> &now;
        // Told how many pictures fly, and whether back out of the Trash.
        const std::function<void(int count, bool back)> &onFlight;
        // Whether the panel has a window, the only place pictures fly from.
        std::function<bool()> hasWindow;
    };
    PanelRemoval(Sources sources, QObject *parent = nullptr);

    // The removal's rhythm: rows marked removed 60 ms apart; the removal run looked at every 20 ms, at
    // most 150 times, after its question was granted; its end awaited every 50 ms, at most 100 times,
    // after the flight; the flight back 0.3 s after a put back.
    static constexpr int markStaggerMs = 60;
    static constexpr int watchMs = 20;
    static constexpr int watchLooks = 150;
    static constexpr int endWaitMs = 50;
    static constexpr int endWaitLooks = 100;
    static constexpr int flyBackAfterMs = 300;

    // The request that removes these paths: "Delete it" or "Delete them" first, then one line per path
    // (relative to the home folder inside it); paths holding a line break are left out.
    static std::optional<QString> request(const QStringList &paths, const QString &home);
    // Whether a question asks for exactly the removal's files to go to the Trash, and nothing else.
    static bool requestMatches(const ApprovalRequest &request, const QStringList &paths);

    // Asks for the entries the host may remove, as the removal of the run `list` listed; nothing while
    // a removal is under way or the agent is unavailable.
    void remove(const QList<PanelFiles::Entry> &entries, QUuid list);
    // Follows the recorded removal's run: grants the question that asks exactly for the chosen files to
    // go to the Trash (then watches the run), holds any other for the user, marks trashed rows removed
    // one after another as their pictures fly, and shows the run when it has ended.
    void follow();
    // Puts the run back; rows of the removal that come back out of the Trash reappear, and the run that
    // listed them is shown again.
    void putBack(QUuid run);
    bool isRemovalRun(QUuid run) const { return m_runs.contains(run); }
    // The run Undo puts back: the removal's run, else the shown run, when it may be put back.
    std::optional<QUuid> undoTarget() const;

private:
    // The removal run as its follow-up watches it: the id of its latest waiting question ("-" for
    // none), how many changes it made and whether it has ended; empty without a removal run the model
    // holds. Each change of it, after the operation that made it, follows the removal once.
    QStringList key() const;
    void moved();
    // Calls `look` every `ms` until it answers true, at most `looks` times, while the removal exists.
    void pollEvery(int ms, int looks, std::function<bool()> look);
    void watch(QUuid run);
    std::optional<QRectF> screenFrame(const QString &path) const;
    QList<design::TrashFlight::Item> flightItems(const QStringList &paths) const;
    void flyToTrash(const QStringList &paths, bool reduceMotion);
    void afterFlight(bool reduceMotion);
    static QCoro::Task<> puttingBack(QPointer<PanelRemoval> self, QUuid run,
                                     std::optional<SummonState::Removal> noted);
    void restoreRows(const QList<Change> &restored, const SummonState::Removal &removal, bool reduceMotion);
    void unmark(const QStringList &paths);
    void flyBack(const QStringList &paths, bool reduceMotion);

    Sources m_sources;
    machineui::RunModel &m_model;
    SummonState &m_state;
    QSet<QUuid> m_runs;
    QStringList m_key;
    QSet<QString> m_launched;
};

} // namespace orvane::agentui
