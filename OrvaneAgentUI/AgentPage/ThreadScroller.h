// The agent page's scrolling of its thread: it forms readings of the scroll view, keeps the thread's
// following state (ThreadFollowing) from them and from the owner's drags, reacts to the run model's
// thread and shown runs, to the page being shown and to the back-to-latest button, and names each
// scroll for the view to carry out (`scrollRequested`). The newest turn is given a minimum height of
// about one screen, so that the thread's bottom edge puts that turn's top at the top of the view.
// Main thread only.
#pragma once

#include "OrvaneAgentUI/AgentPage/ThreadFollowing.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQmlIntegration>

#include <optional>

namespace orvane::machineui {
class RunModel;
} // namespace orvane::machineui

namespace orvane::agentui {

class ThreadScroller : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("OrvaneMachineUI/Runs/RunModel.h")
    Q_PROPERTY(orvane::machineui::RunModel *model READ model WRITE setModel NOTIFY modelChanged)
    // Whether the page is shown; a page that comes back while a run works jumps to the latest turn.
    Q_PROPERTY(bool pageShown READ pageShown WRITE setPageShown NOTIFY pageShownChanged)
    Q_PROPERTY(bool isFollowing READ isFollowing NOTIFY followingChanged)
    Q_PROPERTY(bool isAtLatest READ isAtLatest NOTIFY followingChanged)
    Q_PROPERTY(bool ownerIsScrolling READ ownerIsScrolling NOTIFY followingChanged)
    Q_PROPERTY(bool showsBackToLatest READ showsBackToLatest NOTIFY followingChanged)
    Q_PROPERTY(double visibleHeight READ visibleHeight NOTIFY visibleHeightChanged)
    Q_PROPERTY(double liveTurnMinimumHeight READ liveTurnMinimumHeight NOTIFY liveTurnChanged)
    // The ids of the thread's runs (texts), oldest first, as the view lists its turns.
    Q_PROPERTY(QStringList turns READ turns NOTIFY turnsChanged)

public:
    // What the page reads of its scroll view, each in whole points (halves away from zero).
    struct Reading {
        double visibleHeight = 0;
        double contentHeight = 0;
        double shownBottom = 0;
        bool operator==(const Reading &) const = default;
    };
    // A request to bring an earlier turn to the top; the serial makes asking twice a change.
    struct EarlierTurn {
        QUuid id;
        int serial = 0;
        bool operator==(const EarlierTurn &) const = default;
    };
    // How the view carries out a scroll.
    enum class Motion { none, animated };

    static constexpr double startingVisibleHeight = 560;
    // The small orb's block above the first turn: 8 + 44 + 6 points.
    static constexpr double smallOrbBlock = 58;
    // How far above the content's bottom the newest turn's end counts as shown.
    static constexpr double latestMargin = 24;

    explicit ThreadScroller(QObject *parent = nullptr);

    machineui::RunModel *model() const { return m_model; }
    void setModel(machineui::RunModel *model);
    bool pageShown() const { return m_pageShown; }
    void setPageShown(bool shown);

    const ThreadFollowing &following() const { return m_following; }
    bool isFollowing() const { return m_following.isFollowing; }
    bool isAtLatest() const { return m_following.isAtLatest; }
    bool ownerIsScrolling() const { return m_following.ownerIsScrolling; }
    bool showsBackToLatest() const { return m_following.showsBackToLatest(); }
    double visibleHeight() const { return m_visibleHeight; }
    std::optional<Reading> lastReading() const { return m_lastReading; }
    std::optional<EarlierTurn> earlierTurn() const { return m_earlierTurn; }
    QStringList turns() const;

    // The newest turn's minimum height and the empty room it adds under the turn's content.
    double liveTurnMinimumHeight() const;
    double liveTurnSlack() const;

    // A reading of a Flickable: its contentY, height, content height and top and bottom margins.
    static Reading readScroll(double contentY, double height, double contentHeight, double topMargin,
                              double bottomMargin);
    Q_INVOKABLE void read(double contentY, double height, double contentHeight, double topMargin,
                          double bottomMargin);
    // Content growth is followed only once the page has appeared.
    void readingChanged(const Reading &old, const Reading &fresh);
    // The owner drags or flicks the thread.
    Q_INVOKABLE void setOwnerScrolling(bool scrolling);
    // The newest turn's natural height, before its minimum height.
    Q_INVOKABLE void setLiveTurnHeight(double height);
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void backToLatest();

signals:
    void modelChanged();
    void pageShownChanged();
    void followingChanged();
    void visibleHeightChanged();
    void liveTurnChanged();
    void turnsChanged();
    // `kind`: 0 the top edge, 1 the top of a turn (runID), 2 the bottom edge.
    void scrollRequested(int kind, const QString &runID, bool animated);

private:
    void threadChanged();
    void revealedChanged();
    void revealSteps(QUuid run, Motion motion);
    void scroll(const ThreadFollowing::Scroll &target, Motion motion);
    void checkLatest(const Reading &reading);
    void write(const ThreadFollowing &following);

    QPointer<machineui::RunModel> m_model;
    QList<QUuid> m_thread;
    bool m_pageShown = true;
    bool m_hasAppeared = false;
    ThreadFollowing m_following;
    double m_visibleHeight = startingVisibleHeight;
    double m_liveTurnHeight = 0;
    std::optional<Reading> m_lastReading;
    std::optional<EarlierTurn> m_earlierTurn;
    QList<QMetaObject::Connection> m_watch;
};

} // namespace orvane::agentui
