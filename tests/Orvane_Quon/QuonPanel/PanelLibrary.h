// A library for the menu bar panel's tests: its searches wait until the test answers them, and its
// folder readings answer the files the test put there.
#pragma once

#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Library/LibraryProviding.h"

#include <QHash>

#include <coroutine>
#include <deque>

namespace orvane::quon {

// Stands in for the library with coroutines driven by the test. A quick search records its
// request, queues itself and stays suspended until answer() fills its list and resumes it, oldest
// first. Folder and smart list readings finish at once from files set beforehand, and a publish on
// folderSignals reaches those who subscribed through changesInFolder(). The remaining readings
// return empty results.
class PanelLibrary final : public LibraryProviding {
public:
    struct Pending {
        std::coroutine_handle<> waiter;
        // Points at the local list inside the suspended quickSearch(), which stays valid until
        // that coroutine is resumed.
        QList<FileItem> *answer = nullptr;
    };
    std::deque<Pending> searches;
    QStringList asked;
    QList<FileItem> folderFiles;
    // The smart lists' files, and the lists asked for with their limits.
    QHash<SmartList, QList<FileItem>> listFiles;
    QStringList listsAsked;
    QStringList readFolders;
    LatestValueChannel<LibraryChange> folderSignals;
    // The sentences whose search lists nothing whatever the files, with the line for each.
    QHash<QString, QString> listsNothing;

    std::optional<QString> listsNothingBecause(const QString &sentence) override
    {
        const auto found = listsNothing.constFind(sentence);
        return found == listsNothing.cend() ? std::nullopt : std::optional(*found);
    }

    // Answers the oldest search with `files`.
    void answer(const QList<FileItem> &files)
    {
        // Needs a waiting search, since front() on an empty deque is undefined. The entry is
        // copied and removed before resuming, because resume() runs the search's continuation
        // right here, and that code should no longer find it queued.
        const Pending pending = searches.front();
        searches.pop_front();
        *pending.answer = files;
        pending.waiter.resume();
    }

    QCoro::Task<QList<FileItem>> quickSearch(QString sentence, qint64 limit) override
    {
        // Recorded before suspending, so a search still waiting is already counted; "re" with
        // limit 8 becomes "re/8".
        asked.append(sentence + u'/' + QString::number(limit));
        QList<FileItem> answer;
        struct Awaiter {
            PanelLibrary *library;
            Pending pending;
            bool await_ready() const { return false; }
            void await_suspend(std::coroutine_handle<> waiter)
            {
                pending.waiter = waiter;
                library->searches.push_back(pending);
            }
            void await_resume() const { }
        };
        co_await Awaiter { this, Pending { {}, &answer } };
        co_return answer;
    }
    QCoro::Task<QList<FileItem>> arrivalsInFolder(QString folder, qint64 limit) override
    {
        readFolders.append(folder);
        // Honours the limit: eleven files with a limit of 10 give the first ten, and fewer files
        // than the limit give them all.
        co_return folderFiles.mid(0, limit);
    }
    LatestValueStream<LibraryChange> changesInFolder(const QString &) override
    {
        return folderSignals.subscribe();
    }

    QCoro::Task<LibrarySummary> summary() override { co_return LibrarySummary {}; }
    QCoro::Task<QList<CleanUpCard>> cleanUp() override { co_return {}; }
    QCoro::Task<QList<SourceGroup>> sources(qint64) override { co_return {}; }
    QCoro::Task<QList<FileItem>> itemsIn(SmartList list, qint64 limit) override
    {
        listsAsked.append(toString(list) + u'/' + QString::number(limit));
        // The limit is only recorded, not applied, and a list without an entry gives no files.
        co_return listFiles.value(list);
    }
    QCoro::Task<QList<FileItem>> itemsOf(LibraryKind, FileQuery::Sort, qint64) override { co_return {}; }
    QCoro::Task<QList<FileItem>> itemsInFolder(QString, qint64) override { co_return {}; }
    QCoro::Task<QList<FileItem>> itemsFromSource(QString, qint64) override { co_return {}; }
    QCoro::Task<QList<DuplicateGroup>> duplicates(qint64) override { co_return {}; }
    QCoro::Task<SearchResult> search(QString) override { co_return SearchResult {}; }
    LatestValueStream<LibraryChange> changes() override { return m_changes.subscribe(); }

private:
    // Separate from folderSignals, so publishing a folder change does not reach subscribers of
    // changes().
    LatestValueChannel<LibraryChange> m_changes;
};

} // namespace orvane::quon
