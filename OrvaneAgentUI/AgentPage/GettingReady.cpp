#include "OrvaneAgentUI/AgentPage/GettingReady.h"

#include "OrvaneSpec/Agent/AgentAvailability.h"

namespace orvane::agentui {

std::optional<QDateTime> MemoryGettingReadyStore::date() const
{
    if (m_value.typeId() != QMetaType::QDateTime || !m_value.toDateTime().isValid())
        return std::nullopt;
    return m_value.toDateTime();
}

namespace gettingReady {

namespace {

GettingReadyStore *&gettingReadyShared()
{
    static MemoryGettingReadyStore memory;
    static GettingReadyStore *store = &memory;
    return store;
}

} // namespace

QDateTime since(const QDateTime &now, GettingReadyStore &store)
{
    const std::optional<QDateTime> kept = store.date();
    if (kept && *kept <= now && kept->secsTo(now) < keptSeconds)
        return *kept;
    store.setDate(now);
    return now;
}

void forget(GettingReadyStore &store)
{
    store.remove();
}

GettingReadyStore &sharedStore()
{
    return *gettingReadyShared();
}

void setSharedStore(GettingReadyStore *store)
{
    static MemoryGettingReadyStore fallback;
    gettingReadyShared() = store ? store : &fallback;
}

} // namespace gettingReady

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
