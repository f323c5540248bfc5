/*
 * Keeps a folder's list of files current with two coroutines: start launches watch, which awaits
 * read once and then again after each signalled change. Two flags steer them: m_task ends one
 * spell of watching, and m_alive is cancelled on destruction. Each coroutine holds its own copy of
 * m_alive, so after a suspension it can test the flag before it touches a member.
 */
#include "OrvaneMachineUI/RecentDownloads/RecentDownloads.h"

#include "OrvaneSpec/Concurrency/UnlessCancelled.h"
#include "OrvaneSpec/Library/LibraryProviding.h"

namespace orvane::machineui {

RecentDownloads::RecentDownloads(LibraryProviding &library, QString folder, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_folder(std::move(folder))
{
}

RecentDownloads::~RecentDownloads()
{
    stop();
    m_alive.cancel();
}

void RecentDownloads::start()
{
    if (m_task)
        return;
    // A new flag for each start, since the one from the last stop stays cancelled.
    m_task = CancellationFlag();
    watch(*m_task);
}

void RecentDownloads::stop()
{
    if (m_task)
        std::exchange(m_task, std::nullopt)->cancel();
}

QCoro::Task<> RecentDownloads::read()
{
    const CancellationFlag gone = m_alive;
    const auto files = co_await unlessCancelled(gone, m_library.arrivalsInFolder(m_folder, limit));
    if (!files)
        co_return; // the object is gone
    ++m_readings;
    emit readingsChanged();
    if (*files != m_files) {
        m_files = *files;
        emit filesChanged();
    }
}

QCoro::Task<> RecentDownloads::watch(CancellationFlag task)
{
    const CancellationFlag gone = m_alive;
    auto changes = m_library.changesInFolder(m_folder);
    co_await read();
    if (gone.isCancelled())
        co_return;
    while (true) {
        // Stopping (or the object going) ends the wait at once.
        const auto signal = co_await unlessCancelled(task, changes.next());
        if (!signal || !*signal || task.isCancelled())
            co_return;
        co_await read();
        if (gone.isCancelled())
            co_return;
    }
}

} // namespace orvane::machineui
