// The interface through which every page and panel asks the home-folder library for files. None of
// its operations fails: an incomplete answer says so through the flags and notes of its records.
//
// Ten operations have a fallback here, built only on the others, so an implementation that provides
// the other ten still answers all twenty. The operations that wait return tasks that suspend only
// their caller; calls from several pages may overlap.
//
// Labelled names map to distinct names here, so that an implementation overriding one
// of them never hides another: items(in:limit:) is itemsIn, items(in:directlyIn:limit:) itemsDirectlyIn,
// items(of:sort:limit:) itemsOf, items(inFolder:limit:) itemsInFolder, arrivals(inFolder:limit:)
// arrivalsInFolder, items(fromSource:limit:) itemsFromSource, search(_:limit:) searchWithLimit,
// items(atPaths:fitting:) itemsAtPaths and changes(inFolder:) changesInFolder.
#pragma once

#include "OrvaneSpec/Concurrency/Channel.h"
#include "OrvaneSpec/Library/FileItem.h"
#include "OrvaneSpec/Library/FileQuery.h"
#include "OrvaneSpec/Library/LibraryKind.h"
#include "OrvaneSpec/Library/LibraryRecords.h"
#include "OrvaneSpec/Library/SmartList.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvane {

// A change signal carries no value.
using LibraryChange = std::monostate;

class LibraryProviding {
public:
    virtual ~LibraryProviding() = default;

    // The totals of the scope read afresh; also stored, so that lastSummary() gives them back.
    virtual QCoro::Task<LibrarySummary> summary() = 0;
    // The last stored summary, without reading anything. Fallback: none.
    virtual std::optional<LibrarySummary> lastSummary();
    // One card per smart list.
    virtual QCoro::Task<QList<CleanUpCard>> cleanUp() = 0;
    // The files grouped by download source, at most `limit` groups; none for a limit of 0 or less.
    virtual QCoro::Task<QList<SourceGroup>> sources(qint64 limit) = 0;
    // The files of one smart list.
    virtual QCoro::Task<QList<FileItem>> itemsIn(SmartList list, qint64 limit) = 0;
    // The same read for a refresh that nothing waits for (what is shown already came from a kept
    // picture): at background priority, so that it yields the processors to the window. Fallback:
    // itemsIn().
    virtual QCoro::Task<QList<FileItem>> itemsInRefreshed(SmartList list, qint64 limit);
    // The files of several smart lists, each with its own limit, in the order asked. Fallback: one
    // itemsIn() after another.
    virtual QCoro::Task<QList<QList<FileItem>>> itemsInEach(QList<std::pair<SmartList, qint64>> lists);
    // The files of one smart list that lie directly in `folder` (not in its subfolders).
    virtual QCoro::Task<QList<FileItem>> itemsDirectlyIn(SmartList list, QString folder, qint64 limit);
    // The files of one kind, in the given order.
    virtual QCoro::Task<QList<FileItem>> itemsOf(LibraryKind kind, FileQuery::Sort sort, qint64 limit) = 0;
    // The items of one folder.
    virtual QCoro::Task<QList<FileItem>> itemsInFolder(QString folder, qint64 limit) = 0;
    // The files that most recently arrived in one folder, newest first.
    virtual QCoro::Task<QList<FileItem>> arrivalsInFolder(QString folder, qint64 limit);
    // The files downloaded from one source key.
    virtual QCoro::Task<QList<FileItem>> itemsFromSource(QString source, qint64 limit) = 0;
    // The groups of the latest duplicate search; none for a limit of 0 or less.
    virtual QCoro::Task<QList<DuplicateGroup>> duplicates(qint64 limit) = 0;
    // The same groups and whether the search was complete; with `goingOn`, an incomplete answer leads
    // the library to search on first. Fallback: duplicates(limit), complete, `goingOn` unused.
    virtual QCoro::Task<DuplicateLook> duplicateLook(qint64 limit, bool goingOn);
    // Reads the sentence and runs it.
    virtual QCoro::Task<SearchResult> search(QString sentence) = 0;
    // The same, with at most `limit` files when one is given. Fallback: search(sentence), unlimited.
    virtual QCoro::Task<SearchResult> searchWithLimit(QString sentence, std::optional<qint64> limit);
    // Reads the sentence without running it. Fallback: a reading that understands only words.
    virtual ParsedSearch understand(const QString &sentence);
    // Only the files of a search. Fallback: the first `limit` items of search(sentence).
    virtual QCoro::Task<QList<FileItem>> quickSearch(QString sentence, qint64 limit);
    // The line to show when a search of the sentence lists nothing whatever the files hold, because of
    // how the sentence reads (a word that leaves files out, which nothing read). Fallback: none.
    virtual std::optional<QString> listsNothingBecause(const QString &sentence);
    // The given items as FileItems, keeping, when a sentence is given, those that fit its conditions
    // other than its words. Fallback: none.
    virtual QCoro::Task<QList<FileItem>> itemsAtPaths(QStringList paths, std::optional<QString> fitting);
    // Signals after files in the scope changed and the changes went quiet. The stream is the caller's.
    virtual LatestValueStream<LibraryChange> changes() = 0;
    // Signals when one folder changes. Fallback: a stream that never signals (it stays open).
    virtual LatestValueStream<LibraryChange> changesInFolder(const QString &folder);
    // Files were changed by the application: what the library holds is stale. Fallback: nothing.
    virtual void filesChanged();

    // The fallbacks' own rules, shared with implementations that want them.
    static constexpr qint64 fallbackReadLimit = 2000;
    static ParsedSearch wordsOnly(const QString &sentence);
};

} // namespace orvane
