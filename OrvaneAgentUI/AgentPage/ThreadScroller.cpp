/*
 * Turns scroll view measurements, drags and run model signals into following state and scroll
 * requests. Each event changes a copy of the state, stores it through write(), and then passes any
 * target to scroll(), so listeners learn of the new state before the request arrives. Readings and
 * the newest turn's height together decide whether the latest turn is in view, and a change in
 * either repeats that check.
 */
#include "OrvaneAgentUI/AgentPage/ThreadScroller.h"

#include "OrvaneMachineUI/Runs/RunModel.h"

#include <cmath>

namespace orvane::agentui {

namespace {

// Whole points, halves away from zero.
double threadScrollerPoints(double value)
{
    return std::round(value);
}

} // namespace

ThreadScroller::ThreadScroller(QObject *parent)
    : QObject(parent)
{
}

void ThreadScroller::setModel(machineui::RunModel *model)
{
    if (m_model == model)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_watch))
        disconnect(connection);
    m_watch.clear();
    m_model = model;
    // The new model's present thread is taken over without a scroll request; appeared() or a later
    // signal names one.
    m_thread = model ? model->thread() : QList<QUuid> {};
    if (model) {
        m_watch << connect(model, &machineui::RunModel::threadChanged, this, &ThreadScroller::threadChanged);
        m_watch << connect(model, &machineui::RunModel::revealedChanged, this,
                           &ThreadScroller::revealedChanged);
    }
    emit modelChanged();
    emit turnsChanged();
    emit liveTurnChanged();
}

void ThreadScroller::setPageShown(bool shown)
{
    if (m_pageShown == shown)
        return;
    m_pageShown = shown;
    emit pageShownChanged();
    if (!shown || !m_model)
        return;
    ThreadFollowing following = m_following;
    const std::optional<ThreadFollowing::Scroll> target = following.pageShown(m_model->isWorking());
    write(following);
    if (target)
        scroll(*target, Motion::none);
}

QStringList ThreadScroller::turns() const
{
    QStringList ids;
    ids.reserve(m_thread.size());
    for (const QUuid &id : m_thread)
        ids << id.toString(QUuid::WithoutBraces);
    return ids;
}

double ThreadScroller::liveTurnMinimumHeight() const
{
    // At a visible height of 560, a lone turn gets 502 points because the orb's block shares the
    // screen with it. With more turns the newest gets the full 560.
    const double less = m_thread.size() == 1 ? smallOrbBlock : 0;
    return std::max(0.0, m_visibleHeight - less);
}

double ThreadScroller::liveTurnSlack() const
{
    // Zero means not yet measured. Without this check the whole minimum height would count as
    // empty room, and the end would seem reached too early.
    if (m_liveTurnHeight <= 0)
        return 0;
    return std::max(0.0, liveTurnMinimumHeight() - m_liveTurnHeight);
}

ThreadScroller::Reading ThreadScroller::readScroll(double contentY, double height, double contentHeight,
                                                   double topMargin, double bottomMargin)
{
    // Rounding lets read() drop tiny movements as equal. With contentY 100, height 600, no top
    // margin and a bottom margin of 20, the visible height is 580 and the shown bottom is 680.
    return Reading { threadScrollerPoints(height - topMargin - bottomMargin),
                     threadScrollerPoints(contentHeight),
                     threadScrollerPoints(contentY + height - bottomMargin) };
}

void ThreadScroller::read(double contentY, double height, double contentHeight, double topMargin,
                          double bottomMargin)
{
    const Reading fresh = readScroll(contentY, height, contentHeight, topMargin, bottomMargin);
    if (m_lastReading == fresh)
        return;
    // The first reading is compared with zeros, so all its content looks like growth.
    readingChanged(m_lastReading.value_or(Reading {}), fresh);
}

void ThreadScroller::readingChanged(const Reading &old, const Reading &fresh)
{
    // Stored before any signal, so that a handler calling setLiveTurnHeight() is checked against
    // this reading and not the previous one.
    m_lastReading = fresh;
    if (std::abs(fresh.visibleHeight - m_visibleHeight) > 0.5) {
        // Must be updated before checkLatest(), because the slack is worked out from it.
        m_visibleHeight = fresh.visibleHeight;
        emit visibleHeightChanged();
        emit liveTurnChanged();
    }
    // Comes before the growth test below, which needs to know whether the grown content has left
    // the latest edge behind.
    checkLatest(fresh);
    // A growing thread stays at its bottom edge while it is followed and the owner does not scroll. What
    // is laid out before the page appears is where the thread starts, not growth.
    if (m_hasAppeared && !m_thread.isEmpty() && m_following.isFollowing && !m_following.ownerIsScrolling
        && fresh.contentHeight > old.contentHeight + 0.5 && !m_following.isAtLatest)
        scroll(ThreadFollowing::Scroll::latest(), Motion::none);
}

void ThreadScroller::checkLatest(const Reading &reading)
{
    // The empty room under a short turn need not be visible. With two turns, a visible height of
    // 560, a newest turn of 200 and content of 1000, the slack is 360 and the edge lies at 1000 -
    // 360 - 24 = 616.
    const double latestEdge = reading.contentHeight - liveTurnSlack() - latestMargin;
    const bool atLatest = reading.shownBottom >= latestEdge;
    if (atLatest == m_following.isAtLatest)
        return;
    ThreadFollowing following = m_following;
    following.noteAtLatest(atLatest);
    write(following);
}

void ThreadScroller::setOwnerScrolling(bool scrolling)
{
    if (scrolling == m_following.ownerIsScrolling)
        return;
    ThreadFollowing following = m_following;
    following.noteOwnerScrolling(scrolling);
    write(following);
}

void ThreadScroller::setLiveTurnHeight(double height)
{
    if (std::abs(height - m_liveTurnHeight) <= 0.5)
        return;
    m_liveTurnHeight = height;
    emit liveTurnChanged();
    // The slack has changed, so the same reading may now give a different answer.
    if (m_lastReading)
        checkLatest(*m_lastReading);
}

void ThreadScroller::appeared()
{
    m_hasAppeared = true;
    if (!m_model || m_thread.isEmpty())
        return;
    const std::optional<machineui::RunModel::Reveal> revealed = m_model->revealed();
    // A revealed run outside this thread is passed over, and the page opens at the latest turn
    // instead.
    if (revealed && m_thread.contains(revealed->run)) {
        revealSteps(revealed->run, Motion::none);
        return;
    }
    // A single turn needs no opening scroll.
    if (m_thread.size() > 1) {
        ThreadFollowing following = m_following;
        const ThreadFollowing::Scroll target = following.backToLatest();
        write(following);
        scroll(target, Motion::none);
    }
}

void ThreadScroller::backToLatest()
{
    ThreadFollowing following = m_following;
    const ThreadFollowing::Scroll target = following.backToLatest();
    write(following);
    scroll(target, Motion::animated);
}

void ThreadScroller::threadChanged()
{
    const QList<QUuid> old = m_thread;
    m_thread = m_model->thread();
    // Only the last id matters: going from A, B to B keeps the measured height and requests no
    // scroll, though the minimum height still changes because one turn is left.
    const bool newLast = m_thread.isEmpty() || old.isEmpty() || old.constLast() != m_thread.constLast();
    // A new newest turn is measured afresh, and before the view hears of it: the view lays the turn out
    // and reports its height while it handles the change.
    if (newLast)
        m_liveTurnHeight = 0;
    emit turnsChanged();
    emit liveTurnChanged();
    if (m_thread.isEmpty()) {
        ThreadFollowing following = m_following;
        following.reset();
        // An emptied thread returns to the starting state, following and at the latest turn, so
        // the next turn does not inherit an old drag.
        write(following);
        return;
    }
    if (!newLast)
        return;
    ThreadFollowing following = m_following;
    const ThreadFollowing::Scroll target = following.turnAdded(m_thread.constLast(), m_thread.size() == 1);
    write(following);
    scroll(target, Motion::animated);
}

void ThreadScroller::revealedChanged()
{
    const std::optional<machineui::RunModel::Reveal> revealed = m_model->revealed();
    if (revealed)
        revealSteps(revealed->run, Motion::animated);
}

void ThreadScroller::revealSteps(QUuid run, Motion motion)
{
    const qsizetype index = m_thread.indexOf(run);
    // A run outside the thread leaves both the following state and the scroll position alone.
    if (index < 0)
        return;
    // A run the model no longer holds counts as ended.
    const machineui::RunState *state = m_model->run(run);
    const bool isLive = state && !state->hasEnded();
    ThreadFollowing following = m_following;
    const ThreadFollowing::Scroll target
        = following.revealTurn(run, index == m_thread.size() - 1, index == 0, isLive);
    write(following);
    scroll(target, motion);
}

void ThreadScroller::scroll(const ThreadFollowing::Scroll &target, Motion motion)
{
    switch (target.kind) {
    case ThreadFollowing::Scroll::Kind::top:
        emit scrollRequested(0, {}, motion == Motion::animated);
        return;
    case ThreadFollowing::Scroll::Kind::latest:
        emit scrollRequested(2, {}, motion == Motion::animated);
        return;
    case ThreadFollowing::Scroll::Kind::turn:
        break;
    }
    // The newest turn's minimum height brings its top to the top at the bottom edge.
    if (!m_thread.isEmpty() && target.turn == m_thread.constLast()) {
        emit scrollRequested(2, {}, motion == Motion::animated);
        return;
    }
    // The serial runs on across different turns and starts at 1, so asking for A, B and A again
    // gives 1, 2 and 3.
    m_earlierTurn = EarlierTurn { target.turn, m_earlierTurn ? m_earlierTurn->serial + 1 : 1 };
    emit scrollRequested(1, target.turn.toString(QUuid::WithoutBraces), motion == Motion::animated);
}

void ThreadScroller::write(const ThreadFollowing &following)
{
    // Comparing the whole value gives one signal per update, however many flags changed, and none
    // when nothing did.
    if (following == m_following)
        return;
    m_following = following;
    emit followingChanged();
}

} // namespace orvane::agentui
