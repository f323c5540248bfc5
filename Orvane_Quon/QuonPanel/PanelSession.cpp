/*
 * Starts and ends the work that belongs to an open panel. opened() tells the application, starts
 * the reading loop and loads the downloads; closed() ends them again. The loop holds a copy of the
 * flag in m_reading, and cancelling that flag is what stops it.
 */
#include "Orvane_Quon/QuonPanel/PanelSession.h"

#include "OrvaneMachineUI/RecentDownloads/RecentDownloads.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "Orvane_Quon/QuonPanel/PanelSearch.h"

#include <chrono>

namespace orvane::quon {

PanelSession::PanelSession(PanelSearch &search, Reading reading, Clock &clock,
                           std::function<void(bool)> setPanelOpen, QObject *parent)
    : QObject(parent)
    , m_search(search)
    , m_readingSource(std::move(reading))
    , m_clock(clock)
    , m_setPanelOpen(std::move(setPanelOpen))
{
}

PanelSession::~PanelSession()
{
    if (m_reading)
        m_reading->cancel();
    m_alive.cancel();
}

void PanelSession::opened()
{
    if (m_setPanelOpen)
        m_setPanelOpen(true);
    // Opening twice without closing replaces the loop, so two never go on sampling side by side.
    if (m_reading)
        m_reading->cancel();
    m_reading = CancellationFlag();
    readWhileOpen(*m_reading);
    m_search.loadDownloads();
}

void PanelSession::closed()
{
    if (m_setPanelOpen)
        m_setPanelOpen(false);
    if (m_reading)
        std::exchange(m_reading, std::nullopt)->cancel();
    m_search.downloads().stop();
}

QCoro::Task<> PanelSession::readWhileOpen(CancellationFlag task)
{
    using namespace std::chrono_literals;
    // Copied out of the object, which may be gone after a wait; its destructor cancels the task.
    Clock &clock = m_clock;
    const Reading reading = m_readingSource;
    while (!task.isCancelled()) {
        const std::optional<QDateTime> last = reading.lastSample ? reading.lastSample() : std::nullopt;
        // A sample that recent came from another reader of the same model.
        const bool fresh = last && last->msecsTo(clock.wallNow()) < 4000;
        // The pause below is longer than the 4 seconds above, so a sample this loop took itself is
        // about 5 seconds old on the next round and does not hold back the next one.
        if (!fresh && reading.read) {
            co_await reading.read();
            if (task.isCancelled())
                co_return;
        }
        co_await clock.sleep(5s, task);
    }
}

} // namespace orvane::quon
