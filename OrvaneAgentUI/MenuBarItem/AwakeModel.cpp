/*
 * Holds the latest keep-awake state from a source and signals when it differs from the one before.
 * follow() opens the source's stream, and a detached coroutine hands each state to take().
 * letSleep() changes nothing here itself: the held state moves when the stream reports it. Label
 * and countdown are computed from the held state on demand.
 */
#include "OrvaneAgentUI/MenuBarItem/AwakeModel.h"

#include "OrvaneAgentUI/MenuBarItem/MenuBarDrawn.h"
#include "OrvaneSpec/HealthServices/MacControl.h"

#include <QLocale>

namespace orvane::agentui {

AwakeModel::AwakeModel(KeepingAwake &source, QObject *parent)
    : QObject(parent)
    , m_source(source)
{
}

AwakeModel::~AwakeModel()
{
    if (m_following)
        m_following->cancel();
}

void AwakeModel::follow()
{
    if (m_following)
        return;
    m_following = std::make_shared<LatestValueStream<std::optional<AwakeState>>>(m_source.awakeStates());
    [[maybe_unused]] QCoro::Task<> running = following(QPointer(this), m_following);
}

QCoro::Task<> AwakeModel::following(QPointer<AwakeModel> model,
                                    std::shared_ptr<LatestValueStream<std::optional<AwakeState>>> stream)
{
    while (true) {
        // An empty outer optional ends the loop; an empty inner one is a state like the others,
        // meaning not kept awake. The model may be destroyed during the wait, so it is tested
        // afterwards.
        const std::optional<std::optional<AwakeState>> state = co_await stream->next();
        if (!state || !model)
            co_return;
        model->take(*state);
    }
}

void AwakeModel::take(const std::optional<AwakeState> &state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged();
}

void AwakeModel::letSleep()
{
    [[maybe_unused]] QCoro::Task<> stopping = m_source.stopKeepingAwake();
}

QString AwakeModel::label() const
{
    return m_state ? AwakeGlyph::accessibilityLabel(*m_state, QLocale()) : QString();
}

QDateTime AwakeModel::lastTick(const QDateTime &shownAt, const QDateTime &now)
{
    const qint64 since = shownAt.msecsTo(now);
    if (since <= 0)
        return shownAt;
    const qint64 step = std::chrono::milliseconds(tick).count();
    // 75 s after `shownAt` gives 75 - 15 = 60 s, so the countdown stands still between ticks.
    return shownAt.addMSecs(since - since % step);
}

QString AwakeModel::countdownAt(const QDateTime &shownAt, const QDateTime &now) const
{
    if (!m_state)
        return {};
    return m_state->countdown(lastTick(shownAt, now)).value_or(QString());
}

} // namespace orvane::agentui
