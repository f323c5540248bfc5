// The one model of the Checkup page and the activity panel, on the main thread: the latest checkup with
// its history and a sustained-load finding of its own; the latest activity sample with the usage summary,
// short histories and the slices the views of what is running read; the page's view state; the pending
// request to quit; and the loops that keep the checkup and the activity fresh while they are on screen.
// Every observed field notifies only a real change; the quit request notifies on every write.
#pragma once

#include "OrvaneMachineUI/Checkup/ActivityLines.h"
#include "OrvaneMachineUI/Checkup/UsageSlices.h"
#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Health/Checkup.h"
#include "OrvaneSpec/Health/VitalsSnapshot.h"

#include <QHash>
#include <QLocale>
#include <QObject>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

namespace orvane {
class ActivityProviding;
class CheckupProviding;
class Clock;
} // namespace orvane
namespace orvane::design {
struct Confirmation;
}
namespace orvane::platform {
class LowPowerMode;
}

namespace orvane::machineui {

class CheckupModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the root model.")
    // The mode and the activity's view for the views: activity rather than overview, all processes
    // rather than the summary.
    Q_PROPERTY(bool showsActivity READ showsActivity WRITE setShowsActivity NOTIFY modeChanged)
    Q_PROPERTY(bool showsAll READ showsAll WRITE setShowsAll NOTIFY activityViewChanged)
    Q_PROPERTY(QString tab READ tabName WRITE setTabName NOTIFY tabChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    Q_PROPERTY(bool grouped READ grouped WRITE setGrouped NOTIFY groupedChanged)
    Q_PROPERTY(bool perCore READ perCore WRITE setPerCore NOTIFY perCoreChanged)
    Q_PROPERTY(bool findingsOpen READ findingsOpen WRITE setFindingsOpen NOTIFY findingsOpenChanged)
    Q_PROPERTY(bool pageShown READ pageShown WRITE setPageShown NOTIFY pageShownChanged)
    Q_PROPERTY(bool windowVisible READ windowVisible WRITE setWindowVisible NOTIFY windowVisibleChanged)
    Q_PROPERTY(bool isSandbox READ isSandbox WRITE setSandbox NOTIFY isSandboxChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY readingChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY liveChanged)
    Q_PROPERTY(orvane::machineui::UsageOverviewSlice *overviewSlice READ overviewSlice CONSTANT)

public:
    enum class Mode { overview, activity };
    enum class ActivityView { summary, all };

    // What the root model hands the model: carrying out a finding's action, showing a confirmation and
    // showing a file in the file manager.
    struct Actions {
        std::function<void(const CheckupAction &)> perform;
        std::function<void(const design::Confirmation &)> announce;
        std::function<void(const QString &)> reveal;
    };

    // The one pending request to quit: a process, or every process of an AI agent's session.
    struct QuitAsk {
        struct Session {
            AgentSession session;
            QString name; // the agent's
        };
        std::variant<ProcessRow, Session> target;
        bool force = false;
        QUuid id;

        QString name() const;
    };

    // What the model reads of the machine besides its two sources; tests give their own.
    struct Machine {
        Clock *clock = nullptr; // the system clock when none
        std::function<int()> activeCores; // the active processor count, read once as the model is made
        const platform::LowPowerMode *lowPower = nullptr; // off when none
        QLocale locale;
    };

    static constexpr int totalsLimit = 150;
    static constexpr int agentPointsLimit = 150;
    static constexpr int groupPointsLimit = 600;
    static constexpr int itemFiguresLimit = 30;
    static constexpr int itemSeriesKept = 150;

    CheckupModel(CheckupProviding &checkupSource, ActivityProviding &activity,
                 std::function<std::optional<VitalsSnapshot>()> live, Machine machine,
                 QObject *parent = nullptr);
    ~CheckupModel() override;

    CheckupProviding &checkupSource() const { return m_checkupSource; }
    ActivityProviding &activity() const { return m_activity; }
    void setActions(Actions actions) { m_actions = std::move(actions); }
    const std::optional<Actions> &actions() const { return m_actions; }

    // The checkup read last, with the sustained-load finding first; none before the first reading.
    std::optional<MacCheckup> checkup() const;
    const QList<CheckupPoint> &history() const { return m_history; }
    const std::optional<CheckupFinding> &loadFinding() const { return m_loadFinding; }
    bool reading() const { return m_reading; }

    const std::optional<ActivitySample> &sample() const { return m_sample; }
    const QList<ActivityTotals> &totals() const { return m_totals; }
    const QList<AgentPoint> &agentHistory() const { return m_agentHistory; }
    const std::optional<UsageSummary> &usage() const { return m_usage; }
    const ItemHistories &itemHistory() const { return m_itemHistory; }
    const QList<GroupPoint> &groupHistory() const { return m_groupHistory; }
    // Written only while the summary is the activity's view (the one view that shows them), and
    // brought up to the latest reading at once when it is chosen again.
    UsageSlice *slice(UsageGroup group) const { return m_slices.value(group); }
    UsageOverviewSlice *overviewSlice() const { return m_overviewSlice; }
    Q_INVOKABLE orvane::machineui::UsageSlice *sliceNamed(const QString &group) const;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    bool showsActivity() const { return m_mode == Mode::activity; }
    void setShowsActivity(bool activity) { setMode(activity ? Mode::activity : Mode::overview); }
    bool showsAll() const { return m_activityView == ActivityView::all; }
    void setShowsAll(bool all) { setActivityView(all ? ActivityView::all : ActivityView::summary); }
    ActivityTab tab() const { return m_tab; }
    void setTab(ActivityTab tab);
    QString tabName() const;
    void setTabName(const QString &name);
    ActivityView activityView() const { return m_activityView; }
    void setActivityView(ActivityView view);
    QString search() const { return m_search; }
    void setSearch(const QString &search);
    bool grouped() const { return m_grouped; }
    void setGrouped(bool grouped);
    bool perCore() const { return m_perCore; }
    void setPerCore(bool perCore);
    bool findingsOpen() const { return m_findingsOpen; }
    void setFindingsOpen(bool open);
    const std::optional<CheckupArea> &area() const { return m_area; }
    void setArea(const std::optional<CheckupArea> &area);
    const std::optional<ProcessRow> &detail() const { return m_detail; }
    // A sheet opened where no footprint was shown is read again at once, so that its memory is measured.
    void setDetail(const std::optional<ProcessRow> &row);
    // Whether what is shown has the processes' footprints in it: the summary and the Agents tab (their
    // memory), the Memory tab and a process's sheet. Only then does a reading measure them.
    bool showsFootprints() const;
    const std::optional<QuitAsk> &quitAsk() const { return m_quitAsk; }
    void setQuitAsk(const std::optional<QuitAsk> &ask);
    bool pageShown() const { return m_pageShown; }
    void setPageShown(bool shown);
    bool windowVisible() const { return m_windowVisible; }
    void setWindowVisible(bool visible);
    bool isSandbox() const { return m_isSandbox; }
    void setSandbox(bool sandbox);
    bool isLive() const { return m_pageShown && m_windowVisible; }
    // The machine's active processor count, at least 1: read as the model was made, then the count of
    // the newest vitals snapshot that listed its processors.
    int activeCores() const;

    // Whether each background task runs (for the page and its tests).
    bool checkupLoopRuns() const { return bool(m_checkupTask); }
    bool activityLoopRuns() const { return bool(m_activityTask); }
    bool firstReadingRuns() const { return bool(m_firstReading); }

    // Reads the checkup with the newest vitals snapshot, then the checkup history.
    QCoro::Task<> readCheckup();
    // Starts and stops the background work for the page, the window and the mode.
    void updateWork();
    // One activity reading when the page shows the activity.
    void readActivityIfShown();
    // Reads one activity sample and everything made from it.
    QCoro::Task<> readActivity();
    // Keeps the active processor count and the sustained-load finding with every vitals snapshot. It offers
    // Balance the Load only when one of the busy apps is one balancing may ease (the snapshot carries its
    // rule's answer), and otherwise says why none can be eased.
    void updateLoadFinding(const VitalsSnapshot &snapshot);
    // The lines of the activity table for the sample, the search and the grouping.
    QList<ActivityLine> activityLines() const;

    // A quit request for a process, or the refusal announced.
    void askToQuit(const ProcessRow &row, bool force);
    void askToQuitSession(const AgentSession &session, const RunningAgent &agent, bool force);
    // Quits what the pending request names, when `id` is that request's, announces the outcome and
    // reads the activity again; anything else does nothing.
    QCoro::Task<> confirmQuit(QUuid id);

    static constexpr double busyThreshold = 0.70;
    static constexpr int sustainedSeconds = 120;

signals:
    void checkupChanged();
    void historyChanged();
    void readingChanged();
    void sampleChanged();
    void totalsChanged();
    void agentHistoryChanged();
    void usageChanged();
    void itemHistoryChanged();
    void groupHistoryChanged();
    void modeChanged();
    void tabChanged();
    void activityViewChanged();
    void searchChanged();
    void groupedChanged();
    void perCoreChanged();
    void findingsOpenChanged();
    void areaChanged();
    void detailChanged();
    void quitAskChanged();
    void pageShownChanged();
    void windowVisibleChanged();
    void isSandboxChanged();
    void liveChanged();

private:
    QCoro::Task<> firstReadings(CancellationFlag ends);
    QCoro::Task<> checkupLoop(CancellationFlag cancel);
    QCoro::Task<> activityLoop(CancellationFlag cancel);
    QCoro::Task<> updateSlices(UsageSummary summary, ActivitySample sample);
    // Writes the latest summary and reading into the slices when readings went by without them.
    void catchUpSlices();
    void announce(const QString &text, const QString &symbol) const;
    void setReading(bool reading);

    CheckupProviding &m_checkupSource;
    ActivityProviding &m_activity;
    std::function<std::optional<VitalsSnapshot>()> m_live;
    Machine m_machine;
    int m_cores = 1; // activeCores()
    std::optional<Actions> m_actions;

    std::optional<MacCheckup> m_readCheckupValue;
    std::optional<CheckupFinding> m_loadFinding;
    std::optional<QDateTime> m_heavySince;
    QList<CheckupPoint> m_history;
    bool m_reading = false;
    std::optional<ActivitySample> m_sample;
    QList<ActivityTotals> m_totals;
    QList<AgentPoint> m_agentHistory;
    std::optional<UsageSummary> m_usage;
    ItemHistories m_itemHistory;
    // For each series, the count of summaries when its item was last in one; a series whose item has
    // been in none of the last 150 goes, so agent sessions do not pile up series for the process's life.
    QHash<QString, qint64> m_itemSeen;
    qint64 m_summaries = 0;
    QList<GroupPoint> m_groupHistory;
    QHash<UsageGroup, UsageSlice *> m_slices;
    // The slices follow the readings only while the summary view is chosen; set when a summary went by.
    bool m_slicesBehind = false;
    // Readings in flight may end in another order than they began (a tab change reads at once, beside
    // the loop's reading, and a summary is made on a worker): each is numbered as it begins, and one that
    // ends after a later one was shown is dropped, so an older reading is never shown as the newest.
    quint64 m_activityReadsBegun = 0;
    quint64 m_activityReadShown = 0;
    // The same for checkups: "Check again" reads beside the loop's checkup, and the two may end in either
    // order. The page reads as reading until the last one in flight has ended.
    quint64 m_checkupReadsBegun = 0;
    quint64 m_checkupReadShown = 0;
    int m_checkupReadsInFlight = 0;
    UsageOverviewSlice *m_overviewSlice = nullptr;
    Mode m_mode = Mode::overview;
    ActivityTab m_tab = ActivityTab::cpu;
    ActivityView m_activityView = ActivityView::summary;
    QString m_search;
    bool m_isSandbox = false;
    bool m_findingsOpen = false;
    bool m_grouped = true;
    bool m_perCore = false;
    std::optional<CheckupArea> m_area;
    std::optional<ProcessRow> m_detail;
    std::optional<QuitAsk> m_quitAsk;
    bool m_pageShown = false;
    bool m_windowVisible = true;
    // The running loops and first readings, each ended through its flag.
    std::optional<CancellationFlag> m_activityTask;
    std::optional<CancellationFlag> m_checkupTask;
    std::optional<CancellationFlag> m_firstReading;
    // Ends the one-shot readings when the model goes.
    CancellationFlag m_alive;
};

} // namespace orvane::machineui
