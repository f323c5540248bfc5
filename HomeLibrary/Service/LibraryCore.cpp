/*
 * Keeps one duplicate search at a time on a shared desk, and fills ranked smart lists from a
 * single catalog pass. Watcher handlers drop kept walks and, once changes go quiet, mark the
 * latest search stale. A request for duplicates goes through decide(), which answers with the
 * latest scan or the future of a running one; runDesk() does the work on a worker, stores the
 * result and then signals subscribers. Where two locks nest, desk is taken before stale; the
 * opposite order elsewhere could deadlock.
 */
#include "HomeLibrary/Service/LibraryCore.h"

#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/UserFolders.h"

#include <malloc.h>

namespace orvane::library {

// Members initialise in the order the header declares them, so the catalog still reads
// libraryOptions before it is moved into options, while finder, declared later, must read the
// member. Reordering the fields would break one or the other.
LibraryCore::LibraryCore(const QString &home, const std::optional<QStringList> &appFolders,
                         std::shared_ptr<ModelClient> client, LibraryOptions libraryOptions)
    : scope(home, appFolders) // the scope takes this computer's app folders when none are given
    , catalog(scope,
              CatalogOptions { libraryOptions.useSpotlight, libraryOptions.queryTimeLimit,
                               libraryOptions.walkLimit, libraryOptions.walkTimeLimit,
                               DiskWalk::defaultThreads(), libraryOptions.cameras })
    , options(std::move(libraryOptions))
    , model(std::move(client))
    , finder(options.fingerprintFile)
{
    ChangeWatcherOptions timing { options.changeLatency, options.changeQuiet, options.changeLongestWait,
                                  options.changeCooldown, std::nullopt };
    timing.setUpDelay = options.changeSetUpDelay;
    timing.shownTrustedFor = options.shownTrustedFor;
    // Read at the time of the call, since shownSince is still empty while the core is being
    // constructed.
    timing.shownSince = [this] { return shownSince.withLock([](const auto &since) { return since; }); };
    auto onHeard = [this] { heard(); };
    auto onQuiet = [this] { filesChangedQuietly(); };
    if (options.makeWatcher)
        watcher = options.makeWatcher(scope, timing, onHeard, onQuiet);
    else
        watcher = std::make_unique<Listening<ChangeWatcher>>(scope, timing, onHeard, onQuiet);
}

void LibraryCore::heard()
{
    catalog.forgetWalks();
}

void LibraryCore::filesChangedQuietly()
{
    // Walks kept since heard() last dropped them may predate the final change, so they go too.
    catalog.forgetWalks();
    stale.withLock([](bool &flag) { flag = true; });
}

void LibraryCore::signalChange()
{
    channel.publish(LibraryChange {});
    if (channel.subscriberCount() == 0) {
        // Not from inside the watcher's own call: the listener is withdrawn on a worker.
        std::weak_ptr<LibraryCore> weak = weak_from_this();
        poolFor(Quality::utility).start([weak] {
            if (const std::shared_ptr<LibraryCore> core = weak.lock())
                core->stopListeningIfIdle();
        });
    }
}

void LibraryCore::stopListeningIfIdle()
{
    listening.withLock([this](std::optional<quint64> &id) {
        // The count is read again because a subscriber may have arrived since this was queued.
        // Resetting the id makes a second queued call do nothing.
        if (id && channel.subscriberCount() == 0) {
            watcher->removeListener(*id);
            id.reset();
        }
    });
}

// With again, a fresh but incomplete scan is followed up: followUps goes 1, 2, 3, and the next
// limited request gets the latest scan back as it is. A stale or aged scan starts the count over
// at 0. With a freshness of 60 seconds, a scan exactly 60 seconds old is no longer fresh.
std::variant<DuplicateScan, QFuture<DuplicateScan>> LibraryCore::decide(bool again, bool unlimited)
{
    const QDateTime cutoff = options.now().addMSecs(qint64(-options.duplicateFreshness * 1000));
    std::weak_ptr<LibraryCore> weak = weak_from_this();
    return desk.withLock([&](Desk &d) -> std::variant<DuplicateScan, QFuture<DuplicateScan>> {
        const bool isStale = stale.withLock([](bool flag) { return flag; });
        const bool fresh = d.latest && d.latest->at > cutoff && !isStale;
        if (fresh && (!again || d.latest->isComplete || (!unlimited && d.followUps >= 3)))
            return *d.latest;
        if (d.running)
            return *d.running;
        d.followUps = fresh ? d.followUps + 1 : 0;
        // Cleared before the search starts, so a change during it sets the flag again and
        // runDesk() notices.
        stale.withLock([](bool &flag) { flag = false; });
        std::shared_ptr<LibraryCore> self = shared_from_this();
        // The future is stored under the desk lock, which runDesk() needs to reset it, so even a
        // very quick search cannot finish before it is recorded. The captured self keeps the core
        // alive meanwhile.
        d.running = offload(Quality::utility, [self] { return self->runDesk(); });
        return *d.running;
    });
}

// Uses the same strict age limit as decide(), but counts an incomplete scan as needing another
// whatever the follow-ups.
bool LibraryCore::needsScan(const QDateTime &cutoff)
{
    return desk.withLock([&](const Desk &d) {
        if (d.running)
            return false;
        const bool isStale = stale.withLock([](bool flag) { return flag; });
        return !d.latest || isStale || !d.latest->isComplete || d.latest->at <= cutoff;
    });
}

bool LibraryCore::isBehind()
{
    return desk.withLock([&](const Desk &d) {
        if (d.running)
            return true;
        return d.latest && stale.withLock([](bool flag) { return flag; });
    });
}

DuplicateScan LibraryCore::runDesk()
{
    DuplicateScan scan = runDuplicateSearch();
    // Files that changed during the search earn one repeat, not a loop. A change during the repeat
    // leaves the flag set, so the next decide() sees a stale scan.
    const bool changed = stale.withLock([](bool &flag) { return std::exchange(flag, false); });
    if (changed)
        scan = runDuplicateSearch();
    desk.withLock([&](Desk &d) {
        // The result goes in and the future goes out under one lock, so no reader finds the desk
        // with neither.
        d.latest = scan;
        d.running.reset();
        if (scan.isComplete)
            d.followUps = 0;
    });
    // Only now: a reader woken by the signal asks the desk at once, and must find this search there
    // rather than the one before it.
    signalChange();
    return scan;
}

DuplicateScan LibraryCore::runDuplicateSearch()
{
    DuplicateScan scan = compareCandidates(DigestSource::contents);
    // Counts comparisons of contents, so one desk run with a repeat adds two.
    desk.withLock([](Desk &d) { ++d.searches; });
    ::malloc_trim(0);
    return scan;
}

DuplicateScan LibraryCore::compareCandidates(DigestSource source)
{
    QList<Facts> candidates;
    const Reading reading = catalog.find(duplicateCandidateRule(), Place::home(), catalogAnswer, std::nullopt,
                                         [&](const Facts &facts) { candidates.append(facts); });
    // The time limit starts after the candidates are gathered; the catalog reading has limits of
    // its own.
    const auto deadline = std::chrono::steady_clock::now()
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(options.duplicateTimeLimit));
    DuplicateScan scan
        = finder.scan(candidates, platform::UserFolderPlaces::of(scope.home()).downloads, deadline, source);
    // A cut-off catalog reading may have missed candidates, so the scan is complete only if both
    // steps were.
    scan.isComplete = scan.isComplete && reading.isComplete;
    scan.at = options.now();
    return scan;
}

std::optional<DuplicateScan> LibraryCore::keptComparison()
{
    const auto deskIsEmpty
        = [this] { return desk.withLock([](const Desk &d) { return !d.latest && !d.running; }); };
    if (!options.fingerprintFile || !deskIsEmpty())
        return std::nullopt;
    // No earlier search left its digests (a first start): the comparison could answer nothing, and the
    // home's candidates are not gathered for it, a pass over every item of the catalog.
    if (!finder.hasKeptDigests()) {
        // An empty incomplete scan means nothing could be told; no value means there is no
        // fingerprint file or the desk has its own search.
        DuplicateScan none;
        none.isComplete = false;
        none.at = options.now();
        return none;
    }
    const DuplicateScan scan = compareCandidates(DigestSource::keptOnly);
    // Kept off the desk, where decide() could take it for a fresh latest search and not start a
    // real one.
    if (!scan.isComplete)
        return scan;
    // The comparison ran without the lock, so a search may have begun or finished meanwhile, and
    // that one wins.
    const bool onTheDesk = desk.withLock([&](Desk &d) {
        if (d.latest || d.running)
            return false;
        d.latest = scan;
        return true;
    });
    if (!onTheDesk)
        return std::nullopt;
    return scan;
}

// The core is taken by value so that the coroutine's frame owns it across the wait. Callers
// arriving during a search await the same future.
QCoro::Task<DuplicateScan> duplicateScan(std::shared_ptr<LibraryCore> core, bool again, bool unlimited)
{
    std::variant<DuplicateScan, QFuture<DuplicateScan>> decision = core->decide(again, unlimited);
    if (DuplicateScan *scan = std::get_if<DuplicateScan>(&decision))
        co_return *scan;
    QFuture<DuplicateScan> running = std::get<QFuture<DuplicateScan>>(decision);
    DuplicateScan scan = co_await running;
    co_return scan;
}

RankedReading LibraryCore::smartListReading(SmartList list, qint64 limit)
{
    return smartListReadings({ { list, limit } }).front();
}

QList<RankedReading> LibraryCore::smartListReadings(const QList<std::pair<SmartList, qint64>> &lists,
                                                    WalkKeeping keeping)
{
    QList<RankedReading> results;
    QList<SmartListDefinition> definitions;
    QList<CatalogQuestion> questions;
    // Lists without a definition ask no question, so the indices drift apart: if the first of
    // three has none, answering holds 1 and 2.
    QList<qsizetype> answering; // the result each question fills
    for (const auto &[list, limit] : lists) {
        const std::optional<SmartListDefinition> definition
            = SmartListDefinition::make(list, options.now(), options.calendar, scope.home());
        if (!definition) {
            results.append({ Ranked(0, Order::newest()), Reading {} });
            continue;
        }
        answering.append(results.size());
        results.append({ Ranked(limit, definition->order), Reading {} });
        definitions.append(*definition);
        questions.append({ definition->rule, definition->place });
    }
    if (questions.isEmpty())
        return results;
    // A folder is inside a project or not whichever list asks: its markers are looked for once a pass.
    ProjectMemory memory;
    memory.stopFolder = scope.home();
    const QList<Reading> readings = catalog.findEach(
        questions, catalogAnswer, std::nullopt,
        [&](qsizetype q, const Facts &facts) {
            // The catalog's rule only preselects; admit() has the final say before an item is
            // ranked.
            if (definitions.at(q).admit(facts, memory, true))
                results[answering.at(q)].ranked.add(facts);
        },
        keeping);
    for (qsizetype q = 0; q < readings.size(); ++q)
        results[answering.at(q)].reading = readings.at(q);
    return results;
}

} // namespace orvane::library
