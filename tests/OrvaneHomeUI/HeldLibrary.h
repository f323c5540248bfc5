// A library whose answers the test gives by hand: every call is noted and waits until the test
// releases it, so tests can hold answers open, release them out of order or never.
#pragma once

#include "OrvaneSpec/Concurrency/Handoff.h"
#include "OrvaneSpec/Library/LibraryProviding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <memory>

namespace orvane::homeui::test {

template <typename T> struct Held {
    QString asked; // what the call named (kind, list, key, folder or sentence)
    qint64 limit = 0;
    FileQuery::Sort sort = FileQuery::Sort::relevance;
    bool fresh = false;
    std::shared_ptr<detail::Handoff<T>> answer = std::make_shared<detail::Handoff<T>>();

    void release(T value) const { answer->deliver(std::move(value)); }
};

inline void drain();

class HeldLibrary : public LibraryProviding {
public:
    // Answers what is still held, so that no waiting coroutine outlives the test.
    ~HeldLibrary() override
    {
        for (const auto &call : fileCalls)
            call.release({});
        for (const auto &call : searchCalls)
            call.release({});
        for (const auto &call : duplicateCalls)
            call.release({});
        for (const auto &call : sourceCalls)
            call.release({});
        folderChannel.finish();
        drain();
    }

    QList<Held<QList<FileItem>>> fileCalls;
    QList<Held<SearchResult>> searchCalls;
    QList<Held<DuplicateLook>> duplicateCalls;
    QList<Held<QList<SourceGroup>>> sourceCalls;
    LatestValueChannel<LibraryChange> folderChannel;
    QStringList watchedFolders;

    QCoro::Task<LibrarySummary> summary() override { co_return LibrarySummary {}; }
    QCoro::Task<QList<CleanUpCard>> cleanUp() override { co_return QList<CleanUpCard> {}; }
    QCoro::Task<QList<SourceGroup>> sources(qint64 limit) override
    {
        return waitFor(sourceCalls, { QString(), limit });
    }
    QCoro::Task<QList<FileItem>> itemsIn(SmartList list, qint64 limit) override
    {
        return waitFor(fileCalls, { toString(list), limit });
    }
    QCoro::Task<QList<FileItem>> itemsOf(LibraryKind kind, FileQuery::Sort sort, qint64 limit) override
    {
        return waitFor(fileCalls, { toString(kind), limit, sort });
    }
    QCoro::Task<QList<FileItem>> itemsInFolder(QString folder, qint64 limit) override
    {
        return waitFor(fileCalls, { folder, limit });
    }
    QCoro::Task<QList<FileItem>> itemsFromSource(QString source, qint64 limit) override
    {
        return waitFor(fileCalls, { source, limit });
    }
    QCoro::Task<QList<DuplicateGroup>> duplicates(qint64) override { co_return QList<DuplicateGroup> {}; }
    QCoro::Task<DuplicateLook> duplicateLook(qint64 limit, bool fresh) override
    {
        Held<DuplicateLook> call { QString(), limit };
        call.fresh = fresh;
        return waitFor(duplicateCalls, call);
    }
    QCoro::Task<SearchResult> search(QString sentence) override { return waitFor(searchCalls, { sentence }); }
    LatestValueStream<LibraryChange> changes() override { return m_changes.subscribe(); }
    LatestValueStream<LibraryChange> changesInFolder(const QString &folder) override
    {
        watchedFolders.append(folder);
        return folderChannel.subscribe();
    }

private:
    template <typename T> static QCoro::Task<T> waitFor(QList<Held<T>> &calls, Held<T> call)
    {
        calls.append(call);
        const auto answer = call.answer;
        co_return co_await answer->wait();
    }

    LatestValueChannel<LibraryChange> m_changes;
};

// Runs posted events (coroutine resumptions) until `done` holds or a generous bound passes; the bound
// only keeps a broken test from hanging.
template <typename Done> bool settle(Done done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs what is posted now, deferred deletions included.
inline void drain()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Numbers in the locale a test names, whatever locale the run was started in; the old default comes
// back when the test ends.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_before); }
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

private:
    QLocale m_before;
};

inline QLocale english()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

inline QLocale german()
{
    return QLocale(QLocale::German, QLocale::Germany);
}

inline FileItem file(const QString &path, qint64 size = 0,
                     const QString &type = QStringLiteral("public.plain-text"))
{
    FileItem item;
    item.path = path;
    item.name = path.section(u'/', -1);
    item.contentType = type;
    item.size = size;
    return item;
}

} // namespace orvane::homeui::test
