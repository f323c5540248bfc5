// Fakes of the library and the storage overview reader for the Home model: each answers with values
// the test set, and each operation can be held open until the test releases it. Main thread only.
#pragma once

#include "OrvaneQuonLive/Storage/StorageProviding.h"
#include "OrvaneSpec/Concurrency/ThreadMailbox.h"
#include "OrvaneSpec/Library/LibraryProviding.h"

#include <QMap>
#include <QStringList>

#include <coroutine>
#include <map>
#include <vector>

namespace orvane::homeui::test {

// A door that calls pass while it is open; a held door keeps them waiting until released.
class Door {
public:
    // Calls that passed earlier are untouched; those arriving from now on queue in m_waiters until
    // release().
    void hold() { m_held = true; }
    void release()
    {
        // The door opens before the waiters are handed on, and std::exchange empties m_waiters
        // first, so each handle is resumed once and a coroutine that meets a held door again
        // queues in a fresh list. Resumption goes through the thread's mailbox, so a test has to
        // let posted work run before it sees the answers.
        m_held = false;
        for (std::coroutine_handle<> waiter : std::exchange(m_waiters, {}))
            ThreadMailbox::current().post([waiter] { waiter.resume(); });
    }
    qsizetype waiting() const { return qsizetype(m_waiters.size()); }

    // Keeps a plain pointer to its door, so the door must outlive each coroutine suspended on it.
    // An open door makes await_ready() true and the caller runs on without suspending.
    struct Awaiter {
        Door *door;
        bool await_ready() const { return !door->m_held; }
        void await_suspend(std::coroutine_handle<> waiter) { door->m_waiters.push_back(waiter); }
        void await_resume() const { }
    };
    Awaiter pass() { return Awaiter { this }; }

private:
    bool m_held = false;
    std::vector<std::coroutine_handle<>> m_waiters;
};

// The named operations go through enter(), which logs the call and then waits at its door. Their
// answers are read from the fields after the door opens, so a test may still change a value while
// the call is held.
class FakeLibrary : public LibraryProviding {
public:
    LibrarySummary summaryValue;
    // Handed out by lastSummary() with no door and no entry in calls; it is independent of
    // summaryValue.
    std::optional<LibrarySummary> kept;
    QList<CleanUpCard> cards;
    QList<SourceGroup> groups;
    QMap<SmartList, QList<FileItem>> lists;
    // Every call by name, in order: "summary", "cleanUp", "sources", "itemsIn:<list>",
    // "itemsInRefreshed:<list>", "filesChanged".
    QStringList calls;
    // Doors by the same names ("itemsIn:recents", …).
    std::map<QString, Door> doors;
    LatestValueChannel<LibraryChange> changeSignals;

    qsizetype count(const QString &call) const { return calls.count(call); }

    QCoro::Task<LibrarySummary> summary() override
    {
        co_await enter(QStringLiteral("summary"));
        co_return LibrarySummary(summaryValue);
    }
    std::optional<LibrarySummary> lastSummary() override { return kept; }
    QCoro::Task<QList<CleanUpCard>> cleanUp() override
    {
        co_await enter(QStringLiteral("cleanUp"));
        co_return QList<CleanUpCard>(cards);
    }
    QCoro::Task<QList<SourceGroup>> sources(qint64 limit) override
    {
        co_await enter(QStringLiteral("sources"));
        // The cut comes after the wait: with three groups and a limit of 1 the first is returned,
        // and a limit above three returns them all.
        co_return groups.mid(0, limit);
    }
    QCoro::Task<QList<FileItem>> itemsIn(SmartList list, qint64 limit) override
    {
        co_await enter(QStringLiteral("itemsIn:") + toString(list));
        // A list the test did not set reads as empty, and value() adds no entry for it.
        co_return lists.value(list).mid(0, limit);
    }
    QCoro::Task<QList<FileItem>> itemsInRefreshed(SmartList list, qint64 limit) override
    {
        // Same answers as itemsIn() but a separate name, so a test can hold or count the refreshed
        // reading on its own.
        co_await enter(QStringLiteral("itemsInRefreshed:") + toString(list));
        co_return lists.value(list).mid(0, limit);
    }
    QCoro::Task<QList<FileItem>> itemsOf(LibraryKind, FileQuery::Sort, qint64) override { co_return {}; }
    QCoro::Task<QList<FileItem>> itemsInFolder(QString, qint64) override { co_return {}; }
    QCoro::Task<QList<FileItem>> itemsFromSource(QString, qint64) override { co_return {}; }
    QCoro::Task<QList<DuplicateGroup>> duplicates(qint64) override { co_return {}; }
    QCoro::Task<SearchResult> search(QString) override { co_return SearchResult {}; }
    LatestValueStream<LibraryChange> changes() override { return changeSignals.subscribe(); }
    // Only logged; nothing is sent through changeSignals, so a test that wants a change announced
    // must send it itself.
    void filesChanged() override { calls.append(QStringLiteral("filesChanged")); }

private:
    Door::Awaiter enter(const QString &call)
    {
        calls.append(call);
        // The first use of a name creates an open door. std::map does not move its elements when
        // others are added, so the pointer kept by a waiting Awaiter stays valid.
        return doors[call].pass();
    }
};

// Only lastOverview() is counted and can be held; the other readings answer at once with empty
// values.
class FakeStorage : public live::StorageProviding {
public:
    std::optional<StorageOverview> last;
    bool cleaning = true;
    qsizetype overviewCalls = 0;
    Door door;

    QCoro::Task<StorageOverview> scan(live::StorageScanning::Depth) override { co_return StorageOverview {}; }
    QCoro::Task<StorageOverview> overview() override { co_return StorageOverview {}; }
    QCoro::Task<std::optional<StorageOverview>> lastOverview() override
    {
        // Counted before the wait, so a reading still held at the door already shows in
        // overviewCalls.
        ++overviewCalls;
        co_await door.pass();
        co_return std::optional<StorageOverview>(last);
    }
    bool cleaningEnabled() const override { return cleaning; }
    QCoro::Task<std::optional<RecentlyDeletedInfo>> recentlyDeleted() override { co_return std::nullopt; }
};

} // namespace orvane::homeui::test
