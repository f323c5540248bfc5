/*
 * Runs the panel's library search as one cancellable task at a time and publishes the outcome
 * through change signals. setText() leads to search(), which cancels the running task and then
 * either clears the list for blank text or starts searchAfterPause(). A cancelled task ends
 * without touching the object, so the newest one alone fills the results. loadDownloads() runs
 * beside this, under a flag that only the destructor cancels.
 */
#include "Orvane_Quon/QuonPanel/PanelSearch.h"

#include "OrvaneMachineUI/RecentDownloads/RecentDownloads.h"
#include "OrvaneSpec/Concurrency/Clock.h"
#include "OrvaneSpec/Concurrency/UnlessCancelled.h"
#include "OrvaneSpec/Library/LibraryProviding.h"
#include "Orvane_Quon/QuonPanel/PanelWords.h"

#include <chrono>

namespace orvane::quon {

PanelSearch::PanelSearch(LibraryProviding &library, const QString &downloadsFolder, Clock &clock,
                         QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_clock(clock)
    , m_downloads(new machineui::RecentDownloads(library, downloadsFolder, this))
{
}

PanelSearch::~PanelSearch()
{
    if (m_task)
        m_task->cancel();
    m_alive.cancel();
}

void PanelSearch::setText(const QString &text)
{
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    search();
}

void PanelSearch::search()
{
    // Emptied as well as cancelled, so blank text leaves no task behind.
    if (m_task)
        std::exchange(m_task, std::nullopt)->cancel();
    const QString trimmed = PanelWords::trimmed(m_text);
    if (trimmed.isEmpty()) {
        m_listsNothingBecause.reset();
        setFound({});
        setSearching(false);
        return;
    }
    setSearching(true);
    m_task = CancellationFlag();
    searchAfterPause(*m_task, trimmed);
}

QCoro::Task<> PanelSearch::searchAfterPause(CancellationFlag task, QString text)
{
    using namespace std::chrono_literals;
    // The object cancels the task when it goes, so a cancelled task touches nothing of it.
    const bool slept = co_await m_clock.sleep(120ms, task);
    if (!slept || task.isCancelled())
        co_return;
    const auto files = co_await unlessCancelled(task, m_library.quickSearch(text, limit));
    if (!files || task.isCancelled())
        co_return;
    // Set before the two calls below, so a receiver of their signals reads the reason that belongs
    // to this search.
    m_listsNothingBecause = files->isEmpty() ? m_library.listsNothingBecause(text) : std::nullopt;
    setFound(*files);
    setSearching(false);
}

QCoro::Task<> PanelSearch::loadDownloads()
{
    using namespace std::chrono_literals;
    // Local copies, because the object may be gone after a wait; the flag is tested before a
    // member is used again.
    const CancellationFlag gone = m_alive;
    Clock &clock = m_clock;
    m_downloads->start();
    // 20 checks of 50 ms wait about a second at most; files that are already there end the loop
    // without a pause.
    for (int check = 0; check < 20 && m_downloads->files().isEmpty(); ++check) {
        co_await clock.sleep(50ms, gone);
        if (gone.isCancelled())
            co_return;
    }
    if (!m_loaded) {
        m_loaded = true;
        emit loadedChanged();
    }
}

void PanelSearch::setFound(const QList<FileItem> &found)
{
    if (found == m_found)
        return;
    m_found = found;
    emit foundChanged();
}

void PanelSearch::setSearching(bool searching)
{
    if (searching == m_searching)
        return;
    m_searching = searching;
    emit searchingChanged();
}

} // namespace orvane::quon
