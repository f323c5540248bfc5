/*
 * Both ways of telling go through tell(), which stops the timer and restarts the clock, so the
 * next pace counts from the last telling.
 */
#include "OrvaneHomeUI/HomeModel/ChangePace.h"

namespace orvane::homeui {

ChangePace::ChangePace(std::function<void()> teller)
    : m_tell(std::move(teller))
{
    m_held.setSingleShot(true);
    QObject::connect(&m_held, &QTimer::timeout, &m_held, [this] { tell(); });
}

void ChangePace::changed(bool paced)
{
    if (paced && m_pace > std::chrono::milliseconds(0) && m_told.isValid()) {
        const std::chrono::milliseconds since(m_told.elapsed());
        if (since < m_pace) {
            // With a 300 ms pace and a telling 100 ms ago the timer gets 200 ms; further changes
            // leave it running, so a steady stream cannot put the telling off.
            if (!m_held.isActive())
                m_held.start(m_pace - since);
            return;
        }
    }
    tell();
}

void ChangePace::release()
{
    if (m_held.isActive())
        tell();
}

void ChangePace::tell()
{
    m_held.stop();
    m_told.start();
    m_tell();
}

} // namespace orvane::homeui
