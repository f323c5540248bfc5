/*
 * Once a minute while active, the line recomputes its text from the stored start time and the
 * clock's present time, and signals only when the words differ.
 */
#include "OrvaneAgentUI/AgentPage/GettingReady.h"

#include "OrvaneSpec/Agent/AgentAvailability.h"

namespace orvane::agentui {

GettingReadyLine::GettingReadyLine(QObject *parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{
    m_timer.setInterval(60 * 1000);
    connect(&m_timer, &QTimer::timeout, this, &GettingReadyLine::refresh);
}

void GettingReadyLine::setActive(bool active)
{
    if (active == m_timer.isActive())
        return;
    if (active) {
        m_timer.start();
        // The timer first fires a full minute after it starts, so the text is brought up to date
        // here.
        refresh();
    } else {
        m_timer.stop();
    }
    emit activeChanged();
}

void GettingReadyLine::refresh()
{
    const QDateTime now = m_now();
    const QString text
        = availability::progressText(gettingReady::since(now, gettingReady::sharedStore()), now);
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

} // namespace orvane::agentui
