/*
 * Answers what the application asks about the person's files: figures by kind, clean-up cards,
 * lists of items, download sources, sets of copies and news of changes. Most questions copy the
 * shared core, run a catalog walk on a worker through offload, and resume as a coroutine to turn
 * the ranked results into items. Copies come from duplicateScan instead, and the state of that
 * search is read under the desk's lock. The last figures are kept in memory and, when the options
 * name a file, on disk, from where lastSummary can bring them back.
 */
#include "HomeLibrary/Service/Library.h"

#include "HomeLibrary/Service/LibraryCore.h"
#include "HomeLibrary/Sources.h"
#include "OrvaneCore/NameOrder.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Json/DamagedFile.h"
#include "OrvaneSpec/Json/JsonFile.h"
#include "Platform/Paths.h"
#include "Platform/ThreadScheduling.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdlib.h>

namespace orvane::library {

Library::Library(const QString &home, const std::optional<QStringList> &appFolders,
                 std::shared_ptr<ModelClient> model, LibraryOptions options)
    : m_core(std::make_shared<LibraryCore>(home, appFolders, std::move(model), std::move(options)))
{
}

// Waits for a duplicate search still under way. The future is copied out under the lock and waited
// for after it is released, so that others can still use the desk meanwhile.
Library::~Library()
{
    const std::optional<QFuture<DuplicateScan>> running
        = m_core->desk.withLock([](const LibraryCore::Desk &d) { return d.running; });
    if (running)
        QFuture<DuplicateScan>(*running).waitForFinished();
}

// The reference points into the core, so it must not be kept longer than the core lives.
const LibraryScope &Library::scope() const
{
    return m_core->scope;
}

const LibraryOptions &Library::options() const
{
    return m_core->options;
}

Catalog &Library::catalog()
{
    return m_core->catalog;
}

bool Library::isSearchingDuplicates() const
{
    return m_core->desk.withLock([](const LibraryCore::Desk &d) { return d.running.has_value(); });
}

qint64 Library::duplicateSearches() const
{
    return m_core->desk.withLock([](const LibraryCore::Desk &d) { return d.searches; });
}

// The summary.

QCoro::Task<LibrarySummary> Library::summary()
{
    // The coroutine and its worker hold the core, not the Library, so a reading can finish after
    // the Library is gone. Code after a co_await here must therefore go through `core` and not
    // through members.
    const std::shared_ptr<LibraryCore> core = m_core;
    // Every kind in one pass over the catalog.
    QFuture<QList<RankedReading>> work = offload(Quality::userInitiated, [core] {
        // `kinds`, `results` and `questions` run in step: position q means the same kind in all
        // three, and the callback relies on it.
        const QList<LibraryKind> kinds = allCases<LibraryKind>();
        QList<RankedReading> results;
        QList<CatalogQuestion> questions;
        for (const LibraryKind kind : kinds) {
            results.append({ Ranked(core->options.samples, Order::newest()), Reading {} });
            questions.append({ Rule::kind(kind), kind == LibraryKind::apps ? Place::apps() : Place::home() });
        }
        ProjectMemory memory;
        memory.stopFolder = core->scope.home();
        const QList<Reading> readings = core->catalog.findEach(
            questions, catalogAnswer, std::nullopt, [&](qsizetype q, const Facts &facts) {
                // Archives that belong to a project are not counted. itemsOf applies the same
                // test, so the figure and the list it opens agree; change both together.
                if (kinds.at(q) == LibraryKind::archives && isInsideProject(facts.path, memory))
                    return;
                results[q].ranked.add(facts);
            });
        for (qsizetype q = 0; q < readings.size(); ++q)
            results[q].reading = readings.at(q);
        return results;
    });
    QList<RankedReading> readings = co_await work;
    LibrarySummary summary;
    bool allComplete = true;
    bool someDisk = false;
    quint64 totalBytes = 0;
    // The same list the worker used, in the same order, so position n names the kind of the n-th
    // reading.
    const QList<LibraryKind> kinds = allCases<LibraryKind>();
    for (qsizetype n = 0; n < readings.size(); ++n) {
        RankedReading &result = readings[n];
        CategorySummary category;
        category.kind = kinds.at(n);
        category.count = result.ranked.count();
        category.bytes = qint64(result.ranked.bytes());
        category.samples = result.ranked.finishItems();
        // The totals are sums over the kinds, so a file that matched two kinds would count in
        // both.
        summary.totalFiles += category.count;
        totalBytes += result.ranked.bytes();
        summary.categories.append(category);
        // One kind cut short makes the whole summary partial, and one kind read from disk is
        // enough for the note about indexing.
        allComplete = allComplete && result.reading.isComplete;
        someDisk = someDisk || result.reading.readDisk;
    }
    summary.totalBytes = qint64(totalBytes);
    summary.readAt = core->options.now();
    summary.isPartial = !allComplete;
    // Three cases get a note: read from disk in full, read from disk but stopped early, and an
    // index that did not answer in time. A complete answer without disk reading leaves the note
    // unset.
    if (someDisk && allComplete)
        summary.note = QStringLiteral("Search has not indexed these folders, so Orvane read them directly.");
    else if (someDisk)
        summary.note
            = QStringLiteral("Search has not indexed these folders, and reading them directly stopped at its "
                             "limit, so the figures are partial.");
    else if (!allComplete)
        summary.note = QStringLiteral("Search did not answer in time, so the figures are partial.");
    // Kept in memory before the file is tried, so a failure to encode or write does not cost
    // lastSummary its answer.
    core->kept.withLock([&](std::optional<LibrarySummary> &kept) { kept = summary; });
    if (const std::optional<QString> file = core->options.summaryFile) {
        const Expected<QByteArray, json::CodingError> bytes = json::encode(summary);
        if (bytes) {
            // The folder's own failure shows in the write's.
            (void)json::makeFolder(QFileInfo(*file).absolutePath());
            // A failed write leaves the file before it whole; the figures are still kept in memory and
            // given, and the next reading writes them again.
            if (const Expected<Done, json::FileError> written = json::writeFileWhole(*file, *bytes); !written)
                qWarning().noquote() << written.error().sentence()
                                     << QStringLiteral(
                                            "The library's figures are kept until the next reading.");
        }
    }
    co_return summary;
}

// Gives figures at once and never starts a reading of the files: first those in memory, then those
// in the file, which is tried until one attempt counts. No value means that nothing is known yet.
std::optional<LibrarySummary> Library::lastSummary()
{
    if (std::optional<LibrarySummary> kept = m_core->kept.withLock([](const auto &value) { return value; }))
        return kept;
    const std::optional<QString> file = m_core->options.summaryFile;
    if (!file)
        return std::nullopt;
    if (m_core->loaded.withLock([](const bool &read) { return read; }))
        return std::nullopt;
    // Opened without waiting: a FIFO at its name is set aside. A file that cannot be read now (descriptors
    // used up, a read error, no permission) stays as it is and is tried again at the next ask; only a file
    // that was read, is missing or was set aside counts as tried.
    const Expected<QByteArray, json::FileError> bytes = json::readKeptFile(*file, 256 * 1024 * 1024);
    if (!bytes && !json::nameIsFree(bytes.error()))
        return std::nullopt;
    // Set before decoding, so a file whose contents cannot be decoded is not read again at each
    // ask.
    m_core->loaded.withLock([](bool &read) { read = true; });
    if (!bytes)
        return std::nullopt;
    Expected<LibrarySummary, json::CodingError> decoded = json::decode<LibrarySummary>(*bytes);
    if (!decoded)
        return std::nullopt;
    // Shown until the files change: what changed since it was read, while the application was closed,
    // must count as a change. A second earlier, as the kept time may be rounded.
    if (decoded->readAt.isValid()) {
        // Splits milliseconds into the seconds and nanoseconds of a timespec. A kept time of 5,250
        // ms becomes 4,250 after the second is taken off, which gives 4 s and 250 × 1,000,000 =
        // 250,000,000 ns.
        const qint64 readAt = decoded->readAt.toMSecsSinceEpoch() - 1000;
        m_core->shownSince.withLock([&](std::optional<timespec> &since) {
            since = timespec { time_t(readAt / 1000), long(readAt % 1000) * 1'000'000 };
        });
    }
    // A summary may have finished while the file was being read. Its figures are newer, so the
    // file's fill only an empty place, and whichever stand are returned.
    return m_core->kept.withLock([&](std::optional<LibrarySummary> &kept) {
        if (!kept)
            kept = *decoded;
        return kept;
    });
}

// Cards and smart lists.

QCoro::Task<QList<CleanUpCard>> Library::cleanUp()
{
    // Builds the cards in two steps: the worker reads the smart lists and, when comparing is on
    // demand, the kept comparison; then the coroutine settles which duplicate scan the last card
    // shows.
    const std::shared_ptr<LibraryCore> core = m_core;
    using Answer = std::pair<QList<CleanUpCard>, std::optional<DuplicateScan>>;
    QFuture<Answer> reading = offload(Quality::userInitiated, [core] {
        QList<std::pair<SmartList, qint64>> lists;
        // The results come back in the order of `lists`, which is how position n finds its list
        // again below.
        for (const SmartList list : cardLists())
            lists.append({ list, core->options.samples });
        QList<RankedReading> results = core->smartListReadings(lists);
        QList<CleanUpCard> cards;
        for (qsizetype n = 0; n < results.size(); ++n) {
            Ranked &ranked = results[n].ranked;
            // A list with nothing in it gets no card.
            if (ranked.count() < 1)
                continue;
            CleanUpCard card;
            card.list = lists.at(n).first;
            card.count = ranked.count();
            card.bytes = qint64(ranked.bytes());
            card.samples = ranked.finishItems();
            card.detail = countDetail(card.count, QStringLiteral("item"), QStringLiteral("items"));
            cards.append(card);
        }
        // Compared only when asked, copies compared in an earlier run are still known from the digests
        // that search kept: read back over the walk just made, without reading a file's contents.
        std::optional<DuplicateScan> kept;
        if (core->options.duplicatesOnDemand)
            kept = core->keptComparison();
        return Answer { std::move(cards), std::move(kept) };
    });
    Answer answer = co_await reading;
    QList<CleanUpCard> cards = std::move(answer.first);
    const std::optional<DuplicateScan> kept = std::move(answer.second);
    // A card made from a search that files changed after, or that a newer search is replacing, would
    // show the copies from before the change (those just deleted, or none of those just put back):
    // the card waits for the search that answers for the files as they are now.
    std::optional<DuplicateScan> latest;
    if (core->isBehind())
        latest = co_await duplicateScan(core, false, false);
    else
        latest = core->desk.withLock([](const LibraryCore::Desk &d) { return d.latest; });
    // Sets that changed since the earlier search are not compared, but the copies of the others are
    // still known: the card counts them "so far", rather than as never compared.
    if (!latest && kept && !kept->groups.isEmpty())
        latest = kept;
    // When comparing is not left to the person, a search is started here if the last one is too
    // old. Its result is neither awaited nor used: the cards show what is known now.
    if (!core->options.duplicatesOnDemand) {
        // The freshness is in seconds and the clock steps in milliseconds: a freshness of 600 puts
        // the cutoff 600,000 ms before now.
        const QDateTime cutoff
            = core->options.now().addMSecs(qint64(-core->options.duplicateFreshness * 1000));
        if (core->needsScan(cutoff))
            (void)core->decide(true, false);
    }
    // This card is added in every case. No value says that no comparison is known, which differs
    // from an empty list of sets, where a comparison found no copies.
    cards.append(duplicatesCard(latest ? std::optional(latest->groups) : std::nullopt,
                                latest && latest->isComplete, core->options.samples,
                                core->options.duplicatesOnDemand));
    // Stable, so cards that compare equal keep the order in which they were added, with the
    // duplicates card last among them.
    std::stable_sort(cards.begin(), cards.end(), compareCards);
    co_return cards;
}

QCoro::Task<QList<FileItem>> Library::itemsIn(SmartList list, qint64 limit)
{
    // Asked on its own line: g++ 12 miscompiles a braced initializer inside a co_await.
    QList<std::pair<SmartList, qint64>> lists;
    lists.append({ list, limit });
    // One list asked gives exactly one answer, so front() below has something to return.
    QList<QList<FileItem>> answers = co_await itemsInEach(std::move(lists));
    co_return answers.front();
}

// Like itemsIn, but meant for a refresh nobody is waiting for, so the catalog and recents readings
// run at background quality. Duplicates take the ordinary way, as their scan is shared and not a
// walk of this call.
QCoro::Task<QList<FileItem>> Library::itemsInRefreshed(SmartList list, qint64 limit)
{
    if (list == SmartList::duplicates) {
        QList<FileItem> items = co_await itemsIn(list, limit);
        co_return items;
    }
    const std::shared_ptr<LibraryCore> core = m_core;
    if (list == SmartList::recents) {
        // Read from the desktop's list of recent uses, in the background band: no walk.
        QFuture<RankedReading> reading = offload(Quality::background, [core, limit] {
            // The band lasts as long as this object, so it needs a name: an unnamed one would end
            // before the reading starts.
            const platform::InBackgroundBand band;
            return core->recentsFromUses(limit);
        });
        RankedReading recent = co_await reading;
        co_return recent.ranked.finishItems();
    }
    // The walk this may need starts its threads from this one, in the background band with it, and is
    // not kept for later readings unless one waits for it: the process does not hold every item's facts
    // for a minute after a refresh.
    QFuture<QList<RankedReading>> work = offload(Quality::background, [core, list, limit] {
        const platform::InBackgroundBand band;
        return core->smartListReadings({ { list, limit } }, WalkKeeping::forWaitingReadings);
    });
    QList<RankedReading> results = co_await work;
    co_return results.front().ranked.finishItems();
}

// Gives one answer for each entry asked, in the same order, repeated entries included. The lists
// other than duplicates share a single catalog reading.
QCoro::Task<QList<QList<FileItem>>> Library::itemsInEach(QList<std::pair<SmartList, qint64>> lists)
{
    const std::shared_ptr<LibraryCore> core = m_core;
    QList<std::pair<SmartList, qint64>> fromCatalog;
    for (const auto &asked : lists)
        if (asked.first != SmartList::duplicates)
            fromCatalog.append(asked);
    // Started before the duplicate scan is awaited, so that the two can run side by side. Left
    // empty when only duplicates are asked, which avoids a needless walk.
    std::optional<QFuture<QList<RankedReading>>> resultWork;
    if (!fromCatalog.isEmpty())
        resultWork = offload(Quality::userInitiated,
                             [core, fromCatalog] { return core->smartListReadings(fromCatalog); });
    std::optional<DuplicateScan> scan;
    // Several duplicates entries share one scan. This loop also guarantees that `scan` is set
    // wherever the answers below read it.
    for (const auto &asked : lists)
        if (asked.first == SmartList::duplicates && !scan)
            scan = co_await duplicateScan(core, false, false);
    QList<RankedReading> results;
    if (resultWork)
        results = co_await *resultWork;
    QList<QList<FileItem>> answers;
    // Counts catalog results only. For recents, duplicates and another list, `results` holds two
    // entries: the first answer takes 0, duplicates takes none, and the third takes 1.
    qsizetype next = 0;
    for (const auto &[list, limit] : lists) {
        if (list != SmartList::duplicates) {
            answers.append(results[next++].ranked.finishItems());
            continue;
        }
        QList<FileItem> extra;
        for (const DuplicateGroup &group : scan->groups)
            for (qsizetype n = 1; n < group.items.size(); ++n)
                extra.append(group.items.at(n));
        // Largest first, with the path deciding between equal sizes, so the order does not depend
        // on how the sets were found and the cut at `limit` is repeatable.
        std::stable_sort(extra.begin(), extra.end(), [](const FileItem &a, const FileItem &b) {
            const quint64 first = quint64(a.shownSize());
            const quint64 second = quint64(b.shownSize());
            if (first != second)
                return first > second;
            return a.path < b.path;
        });
        // Handled apart because a negative limit must not reach resize.
        if (limit < 1)
            extra.clear();
        else if (extra.size() > limit)
            extra.resize(limit);
        answers.append(extra);
    }
    co_return answers;
}

// Asks the same rule and place as the summary does for this kind, so the list matches its figure;
// only the order and the limit are the caller's.
QCoro::Task<QList<FileItem>> Library::itemsOf(LibraryKind kind, FileQuery::Sort sort, qint64 limit)
{
    const std::shared_ptr<LibraryCore> core = m_core;
    QFuture<Ranked> rankedWork = offload(Quality::userInitiated, [core, kind, sort, limit] {
        Ranked result(limit, orderForSort(sort));
        ProjectMemory memory;
        memory.stopFolder = core->scope.home();
        const Place place = kind == LibraryKind::apps ? Place::apps() : Place::home();
        core->catalog.find(Rule::kind(kind), place, catalogAnswer, std::nullopt, [&](const Facts &facts) {
            if (kind == LibraryKind::archives && isInsideProject(facts.path, memory))
                return;
            result.add(facts);
        });
        return result;
    });
    Ranked ranked = co_await rankedWork;
    co_return ranked.finishItems();
}

// Sources.

QCoro::Task<QList<SourceGroup>> Library::sources(qint64 limit)
{
    const std::shared_ptr<LibraryCore> core = m_core;
    // Answered before any walk is started.
    if (limit < 1)
        co_return QList<SourceGroup> {};
    QFuture<QList<SourceGroup>> groupsWork = offload(Quality::userInitiated, [core] {
        // Maps a source's key to its position in `table`. A position stays right when the list
        // grows and moves its entries, which a pointer to an entry would not.
        QHash<QString, qsizetype> index;
        QList<std::pair<SourceGroup, Ranked>> table;
        core->catalog.find(Rule::source(QStringLiteral("web")), Place::home(), catalogAnswer, std::nullopt,
                           [&](const Facts &facts) {
                               const std::optional<sources::Source> source
                                   = sources::mainSource(facts.whereFroms);
                               // A file that the web rule lets through may still have no main
                               // source; it belongs to no group and is left out.
                               if (!source)
                                   return;
                               auto found = index.constFind(source->key);
                               if (found == index.cend()) {
                                   SourceGroup group;
                                   group.key = source->key;
                                   group.name = source->name;
                                   table.append({ group, Ranked(core->options.samples, Order::newest()) });
                                   // The new entry is the last of the table, so its position is
                                   // the size less one. `found` is set anew because the old
                                   // iterator pointed at the end.
                                   found = index.insert(source->key, table.size() - 1);
                               }
                               table[*found].second.add(facts);
                           });
        QList<SourceGroup> result;
        for (auto &[group, ranked] : table) {
            group.count = ranked.count();
            group.bytes = qint64(ranked.bytes());
            group.samples = ranked.finishItems();
            result.append(group);
        }
        const QCollator collator = nameCollator();
        // Most files first, then most bytes, then the name in the collator's order, so groups with
        // equal figures still have a settled place.
        std::stable_sort(result.begin(), result.end(), [&](const SourceGroup &a, const SourceGroup &b) {
            if (a.count != b.count)
                return a.count > b.count;
            if (a.bytes != b.bytes)
                return quint64(a.bytes) > quint64(b.bytes);
            return collator.compare(a.name, b.name) < 0;
        });
        return result;
    });
    QList<SourceGroup> groups = co_await groupsWork;
    // Cut only after sorting, so the groups dropped are the smallest ones.
    if (groups.size() > limit)
        groups.resize(limit);
    co_return groups;
}

QCoro::Task<QList<FileItem>> Library::itemsFromSource(QString source, qint64 limit)
{
    const std::shared_ptr<LibraryCore> core = m_core;
    QFuture<Ranked> rankedWork = offload(Quality::userInitiated, [core, source, limit] {
        Ranked result(limit, Order::newest());
        core->catalog.find(Rule::source(source), Place::home(), catalogAnswer, std::nullopt,
                           [&](const Facts &facts) { result.add(facts); });
        return result;
    });
    Ranked ranked = co_await rankedWork;
    co_return ranked.finishItems();
}

// Duplicates.

QCoro::Task<QList<DuplicateGroup>> Library::duplicates(qint64 limit)
{
    const DuplicateScan scan = co_await duplicateScan(m_core, false, false);
    // Looked at after the scan, so even a limit of 0 waits for it.
    if (limit < 1)
        co_return QList<DuplicateGroup> {};
    // The smaller number is found in 64 bits and only then narrowed, so a very large limit cannot
    // be cut to a wrong one.
    co_return scan.groups.mid(0, qsizetype(std::min<qint64>(limit, scan.groups.size())));
}

// Tells whether the comparison is complete even when the limit asks for no sets. `goingOn` is
// handed to the scan for both of its choices.
QCoro::Task<DuplicateLook> Library::duplicateLook(qint64 limit, bool goingOn)
{
    const DuplicateScan scan = co_await duplicateScan(m_core, goingOn, goingOn);
    DuplicateLook look;
    look.isComplete = scan.isComplete;
    if (limit >= 1)
        look.groups = scan.groups.mid(0, qsizetype(std::min<qint64>(limit, scan.groups.size())));
    co_return look;
}

// Changes.

LatestValueStream<LibraryChange> Library::changes()
{
    // Subscribed before the watcher's listener is added, so a change reported right after that
    // already finds this reader.
    LatestValueStream<LibraryChange> stream = m_core->channel.subscribe();
    LibraryCore *core = m_core.get();
    // All readers share one listener on the core's watcher; the id, tested and set under the lock,
    // keeps two calls from adding two.
    m_core->listening.withLock([core](std::optional<quint64> &id) {
        // Captures a plain pointer: a shared one, held by the core's own watcher, would keep the
        // core alive for ever.
        if (!id)
            id = core->watcher->addListener([core] { core->signalChange(); });
    });
    return stream;
}

LatestValueStream<LibraryChange> Library::changesInFolder(const QString &folder)
{
    // Follows whose reader left stop watching.
    m_core->folders.withLock([](QList<LibraryCore::FolderFollow> &follows) {
        // Goes backwards, so removing an entry does not shift those still to be looked at.
        for (qsizetype n = follows.size() - 1; n >= 0; --n)
            if (follows.at(n).channel->subscriberCount() == 0) {
                follows.at(n).watcher->removeListener(follows.at(n).listener);
                follows.removeAt(n);
            }
    });
    const QString path = platform::resolvedPath(folder);
    const LibraryScope &scope = m_core->scope;
    // The resolved path is what is tested and then watched. A folder outside what the scope lists
    // gets an empty stream and no watcher.
    if (!scope.listsFolder(path))
        return {};
    LibraryCore::FolderFollow follow;
    follow.channel = std::make_shared<LatestValueChannel<LibraryChange>>();
    if (m_core->options.makeFolderWatcher)
        follow.watcher = m_core->options.makeFolderWatcher(path, 0.2, 0.4);
    else
        follow.watcher = std::make_shared<Listening<FolderWatcher>>(path, 0.2, 0.4);
    // The reader must be counted before the follow joins the list: a call from elsewhere would
    // otherwise find a channel without subscribers and remove it.
    LatestValueStream<LibraryChange> stream = follow.channel->subscribe();
    // A weak pointer, so the listener does not keep the channel alive; a report that comes after
    // the follow was dropped publishes nothing.
    std::weak_ptr<LatestValueChannel<LibraryChange>> weak = follow.channel;
    follow.listener = follow.watcher->addListener([weak] {
        if (const auto channel = weak.lock())
            channel->publish(LibraryChange {});
    });
    m_core->folders.withLock([&](QList<LibraryCore::FolderFollow> &follows) { follows.append(follow); });
    return stream;
}

void Library::filesChanged()
{
    m_core->filesChangedQuietly();
}

} // namespace orvane::library
