/*
 * Turns the storage rules into a report of measured items. One thread searches the folders rule by
 * rule, then a pool of threads measures what was found, and the first thread groups the results
 * into categories and totals. The pool keeps its queue, counters and per-item progress under one
 * mutex, which is released while folders are walked. A cancel noticed between these stages ends
 * the scan with an error rather than a partial report. The scanner object holds the settings, the
 * latest full report and a change counter that decides whether a finished report may still be
 * kept.
 */
#include "StorageCleaning/StorageScanner.h"

#include "OrvaneCore/WorkerThreads.h"
#include "OrvaneSpec/Concurrency/Offload.h"

#include <QElapsedTimer>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orvane::storage {
namespace {

// Puts the calling thread in the background band for its lifetime and restores its schedule after.
class BackgroundBand {
public:
    // The scheduler pointer stays null when the band is not wanted, which turns the rest of the
    // constructor and restore into no-ops. The thread id is noted here, so restore acts on the
    // constructing thread.
    BackgroundBand(bool enabled, platform::ThreadScheduler *scheduler)
        : m_scheduler(enabled ? scheduler : nullptr)
        , m_tid(qint32(::gettid()))
    {
        if (!m_scheduler)
            return;
        // The old schedule has to be known before anything changes. If it can't be read, the
        // thread is left as it is, since there would be nothing to go back to.
        auto current = m_scheduler->read(m_tid);
        if (!current)
            return;
        m_previous = *current;
        // A failed apply may have changed part of the schedule, so the previous one is put back at
        // once. restore also clears m_previous, which leaves the destructor nothing to do.
        if (!m_scheduler->apply(m_tid, platform::backgroundSchedule(*current, {})))
            restore();
    }
    ~BackgroundBand() { restore(); }
    BackgroundBand(const BackgroundBand &) = delete;
    BackgroundBand &operator=(const BackgroundBand &) = delete;

private:
    void restore()
    {
        if (m_scheduler && m_previous)
            (void)m_scheduler->apply(m_tid, *m_previous);
        m_previous.reset();
    }
    platform::ThreadScheduler *m_scheduler;
    qint32 m_tid;
    std::optional<platform::ThreadSchedule> m_previous;
};

// The measuring of one scan's items on up to `workers` threads. A thread takes the next item, or else a
// folder another thread handed over; while a thread waits for work, the walks hand over the shallowest
// folder they have not entered yet, so one item holding most of the files is measured by every thread.
// Threads start as work for them appears, never more than the work there is.
class MeasuringPool {
public:
    // Items, anchor paths and job are held by reference and must outlive the pool. The progress
    // slots get their full number here and are not resized later, so an item's index addresses its
    // slot throughout.
    MeasuringPool(const QList<FoundItem> &items, const QMap<Anchor, QString> &anchorPaths,
                  std::shared_ptr<ScanLedger> ledger, const ScanJob &job)
        : m_items(items)
        , m_anchorPaths(anchorPaths)
        , m_ledger(std::move(ledger))
        , m_job(job)
        , m_workers(std::max<qint64>(1, job.workers))
        , m_progress(items.size())
    {
    }

    QList<std::optional<ItemFacts>> run()
    {
        // With 3 items and 8 workers, 3 threads start here; the other 5 start only if walks hand
        // over folders.
        const qsizetype first = std::min<qsizetype>(m_items.size(), m_workers);
        {
            // startThread needs the lock: it computes the hunger from guarded fields, and a thread
            // started a moment ago may already be sharing folders.
            const std::lock_guard lock(m_mutex);
            for (qsizetype i = 0; i < first; ++i)
                startThread();
        }
        m_threads.join(); // also those a walk's hand-over started meanwhile
        QList<std::optional<ItemFacts>> results;
        results.reserve(m_progress.size());
        // No lock is needed, because the threads that wrote the slots are joined. A slot is empty
        // when its item could not be measured, or was never begun because of a cancel or a stop.
        for (Progress &progress : m_progress)
            results << std::move(progress.facts);
        return results;
    }

private:
    // A folder of one item still to be walked. The folder number, path and device come from the
    // walk that handed it over and go back unchanged into measureBelow.
    struct Subtree {
        qsizetype item;
        int folder;
        QString path;
        qint64 device;
    };
    // Collects the parts of one item in whatever order they finish. A walk that hands over 2
    // folders raises outstanding to 3, and whichever of the three pieces ends last completes the
    // item.
    struct Progress {
        std::optional<ItemFacts> facts;
        Tally parts;
        TreeSizer::HardLinks hardLinks;
        qsizetype outstanding = 1; // the item's own walk and every folder handed over from it
    };
    // What the walks of one item hand over: folders go to the pool under the item's name.
    class Sharing final : public SubtreeSharing {
    public:
        Sharing(MeasuringPool &pool, qsizetype item)
            : m_pool(pool)
            , m_item(item)
        {
        }
        // Walks ask this without the lock, so the answer is only a hint. A stale value costs a
        // hand-over too many or too few, never a wrong result, as share does its bookkeeping under
        // the mutex.
        bool wantsSubtree() const override { return m_pool.m_hunger.load(std::memory_order_relaxed) > 0; }
        void share(int folder, const QString &path, qint64 device) override
        {
            m_pool.share(Subtree { m_item, folder, path, device });
        }

    private:
        MeasuringPool &m_pool;
        qsizetype m_item;
    };

    // Under the lock: how many more folders would find a thread now (waiting threads, and threads not
    // started yet) beyond the folders already waiting.
    void updateHunger()
    {
        // With 4 workers and one item, one thread runs at first and the hunger is 0 + 3 - 0 = 3.
        // The first hand-over starts a second thread, giving 0 + 2 - 1 = 1, and 2 again once that
        // thread has taken the folder. The value can fall below zero when more folders are queued
        // than threads can take.
        const qint64 unstarted = m_workers - qint64(m_threads.started());
        m_hunger.store(m_waiting + unstarted - qint64(m_subtrees.size()), std::memory_order_relaxed);
    }

    // Call with the lock held; the new thread then blocks at the start of its loop until the
    // caller lets go. The hunger is updated after the start because it depends on the number of
    // threads started.
    void startThread()
    {
        m_threads.start([this] { work(); });
        updateHunger();
    }

    // Called by a walk that does not hold the lock. The walk's own piece is still counted in
    // outstanding, so the item can't be completed between the hand-over and the end of that walk.
    void share(Subtree subtree)
    {
        const std::lock_guard lock(m_mutex);
        ++m_progress[subtree.item].outstanding;
        m_subtrees.push_back(std::move(subtree));
        // A waiting thread is preferred to a new one. If all workers are started and busy, the
        // folder stays queued until one of them comes back to the loop.
        if (m_waiting > 0)
            m_wake.notify_one();
        else if (qint64(m_threads.started()) < m_workers)
            startThread();
        updateHunger();
    }

    // Under the lock: adds a finished part to its item, and completes the item after its last part.
    void finish(qsizetype item, std::optional<ItemFacts> facts, const TreeSizer::Part &part)
    {
        Progress &progress = m_progress[item];
        // Facts come from the item's own walk alone. A handed-over folder passes none, and must
        // not wipe those already stored.
        if (facts)
            progress.facts = std::move(facts);
        progress.parts.absorb(part.tally);
        TreeSizer::merge(progress.hardLinks, part.hardLinks);
        // An item whose own walk produced no facts keeps its empty slot, even when the count
        // reaches zero.
        if (--progress.outstanding > 0 || !progress.facts)
            return;
        // This replaces the tally instead of adding to it, because the own walk's tally is already
        // among the parts. The links are settled only now, since the names of one hard-linked file
        // can be spread over several parts.
        progress.facts->tally = progress.parts;
        TreeSizer::settle(progress.facts->tally, progress.hardLinks);
    }

    // Under the lock, after a piece of work: when nothing is walked any more, the waiting threads end.
    void idle()
    {
        if (--m_busy == 0)
            m_wake.notify_all();
    }

    bool cancelled() const { return m_ledger->cancel && m_ledger->cancel->isCancelled(); }

    // The flag is set under the lock so that a thread can't test its wait condition, miss the
    // change and then sleep through the notification.
    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopped = true;
        }
        m_wake.notify_all();
    }

    // The loop of one thread, entered with the lock held at each turn and releasing it only to
    // walk or to wait. Handed-over folders go before new items. After a cancel no new item is
    // begun, but queued folders are still taken off, so the queue empties and the threads can end.
    void work()
    {
        const BackgroundBand band(m_job.inBackground, m_job.scheduler);
        // The sizer and the opened anchor folders belong to this thread alone, so they are used
        // without the lock.
        TreeSizer sizer(m_ledger);
        QMap<Anchor, FolderRef> anchors;
        std::unique_lock lock(m_mutex);
        while (!m_stopped) {
            if (!m_subtrees.empty()) {
                Subtree subtree = std::move(m_subtrees.front());
                m_subtrees.pop_front();
                // Raised before the lock is released: a thread finding m_busy at zero concludes
                // that no more folders can appear and leaves.
                ++m_busy;
                updateHunger();
                lock.unlock();
                Sharing sharing(*this, subtree.item);
                const TreeSizer::Part part = sizer.measureBelow(
                    subtree.folder, subtree.path, subtree.device,
                    measurementNeeds(m_job.table->rules()[m_items[subtree.item].ruleIndex]).keepsakes,
                    sharing);
                lock.lock();
                finish(subtree.item, std::nullopt, part);
                idle();
                continue;
            }
            if (m_next < m_items.size() && !cancelled()) {
                const qsizetype index = m_next++;
                ++m_busy;
                lock.unlock();
                TreeSizer::Part part;
                std::optional<ItemFacts> facts = measureItem(index, sizer, anchors, part);
                // finish sums the parts and writes the sum back over the facts, so the own walk's
                // tally has to travel as a part as well.
                if (facts)
                    part.tally = facts->tally;
                lock.lock();
                finish(index, std::move(facts), part);
                idle();
                continue;
            }
            if (m_busy == 0) // nothing is being walked that could hand over more
                break;
            // The thread counts itself as waiting before it sleeps, which raises the hunger and
            // makes running walks offer folders.
            ++m_waiting;
            updateHunger();
            // Three things end the wait: a queued folder, the end of the last walk, or a stop. The
            // loop then decides again from the top, because another thread may have taken the
            // folder first.
            m_wake.wait(lock, [&] { return !m_subtrees.empty() || m_busy == 0 || m_stopped; });
            --m_waiting;
            updateHunger();
        }
        m_wake.notify_all();
    }

    std::optional<ItemFacts> measureItem(qsizetype index, TreeSizer &sizer, QMap<Anchor, FolderRef> &anchors,
                                         TreeSizer::Part &part)
    {
        const FoundItem &item = m_items[index];
        // The system anchor is missing from the paths when its root was not given or did not
        // resolve.
        if (!m_anchorPaths.contains(item.anchor))
            return std::nullopt;
        // Each thread opens an anchor once and reuses it for later items. A failed open is not
        // remembered, so the next item under that anchor tries again.
        if (!anchors.contains(item.anchor)) {
            auto opened = openFolderRefusingLinks(m_anchorPaths.value(item.anchor));
            if (std::holds_alternative<int>(opened))
                return std::nullopt;
            anchors.insert(item.anchor, std::get<FolderRef>(opened));
        }
        // The parent is opened first and the last name is measured inside it: parts a, b, c open
        // a/b and measure c. The parts must not be empty, as last() needs an element.
        auto parent = openChain(item.parts.mid(0, item.parts.size() - 1), anchors.value(item.anchor));
        if (std::holds_alternative<int>(parent))
            return std::nullopt;
        const Rule &rule = m_job.table->rules()[item.ruleIndex];
        Sharing sharing(*this, index);
        return sizer.measure(item.parts.last(), *std::get<FolderRef>(parent), item.path,
                             measurementNeeds(rule), sharing, part.hardLinks);
    }

    const QList<FoundItem> &m_items;
    const QMap<Anchor, QString> &m_anchorPaths;
    const std::shared_ptr<ScanLedger> m_ledger;
    const ScanJob &m_job;
    const qint64 m_workers;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopped = false; // a thread's work threw: the others end rather than wait for its part
    std::deque<Subtree> m_subtrees;
    std::vector<Progress> m_progress;
    qsizetype m_next = 0;
    qint64 m_waiting = 0;
    qint64 m_busy = 0;
    std::atomic<qint64> m_hunger { 0 };
    // Last, so that it is gone first: its threads are joined before the state they share goes.
    WorkerThreads m_threads { [this] { stop(); } };
};

// Largest first; equal sizes fall back to the path, so the order does not depend on which thread
// finished first.
bool sortsBefore(const StorageReport::Item &x, const StorageReport::Item &y)
{
    if (x.bytes != y.bytes)
        return x.bytes > y.bytes;
    return x.path < y.path;
}

} // namespace

QList<std::optional<ItemFacts>> measureFoundItems(const QList<FoundItem> &items,
                                                  const QMap<Anchor, QString> &anchorPaths,
                                                  const std::shared_ptr<ScanLedger> &ledger,
                                                  const ScanJob &job)
{
    if (items.isEmpty())
        return {};
    return MeasuringPool(items, anchorPaths, ledger, job).run();
}

Expected<StorageReport, StorageScanError> ScanJob::walk(const CancelFlagRef &cancel) const
{
    const StorageScanError homeUnreadable { StorageScanError::Kind::homeUnreadable, home };
    const StorageScanError cancelled { StorageScanError::Kind::cancelled, home };
    if (cancel && cancel->isCancelled())
        return unexpected(cancelled);
    QElapsedTimer elapsed;
    elapsed.start();
    // Running apps and the time are read once, so that all items are judged against the same
    // moment.
    const RunningApps runningNow = running ? running() : RunningApps();
    const QDateTime at = now ? now() : QDateTime::currentDateTimeUtc();
    raiseOpenFileLimit();

    const auto resolvedHome = realPath(home);
    if (!resolvedHome)
        return unexpected(homeUnreadable);
    QMap<Anchor, QString> anchorPaths { { Anchor::home, *resolvedHome } };
    // A system root that does not resolve is simply left out, while an unreadable home ends the
    // scan.
    if (systemRoot)
        if (const auto root = realPath(*systemRoot))
            anchorPaths.insert(Anchor::system, *root);

    // The Storage folder inside the holding folder is entered as a claim before the search begins.
    // One trailing slash is dropped first, so both /x/hold and /x/hold/ give /x/hold/Storage. If
    // that folder does not exist, the claims start empty.
    QSet<FileIdentity> claims;
    if (holding) {
        QString storagePart = *holding;
        if (storagePart.endsWith(QLatin1Char('/')))
            storagePart.chop(1);
        struct stat status { };
        if (const auto resolved = realPath(storagePart + QStringLiteral("/Storage"));
            resolved && ::lstat(resolved->toUtf8().constData(), &status) == 0)
            claims.insert(platform::identityOf(status));
    }
    ItemSearch search(*table, claims);
    std::optional<bool> fullDiskAccess;
    std::optional<qint64> homeDevice;
    {
        // This band covers the search alone. The measuring threads each set up their own, and this
        // thread only waits for them.
        const BackgroundBand band(inBackground, scheduler);
        auto homeOpened = openFolderRefusingLinks(*resolvedHome);
        if (std::holds_alternative<int>(homeOpened))
            return unexpected(homeUnreadable);
        QMap<Anchor, FolderRef> anchors { { Anchor::home, std::get<FolderRef>(homeOpened) } };
        struct stat homeStatus { };
        if (::fstat(anchors.value(Anchor::home)->descriptor(), &homeStatus) == 0)
            homeDevice = qint64(homeStatus.st_dev);
        if (anchorPaths.contains(Anchor::system)) {
            auto systemOpened = openFolderRefusingLinks(anchorPaths.value(Anchor::system));
            if (const auto *folder = std::get_if<FolderRef>(&systemOpened))
                anchors.insert(Anchor::system, *folder);
        }
        for (qsizetype index = 0; index < table->rules().size(); ++index) {
            const Rule &rule = table->rules()[index];
            if (depth == ScanDepth::rules && rule.depth == ScanDepth::full)
                continue;
            if (cancel && cancel->isCancelled())
                break;
            // The system path can resolve and still fail to open, so both maps are checked.
            if (anchors.contains(rule.anchor) && anchorPaths.contains(rule.anchor))
                search.searchRule(index, anchors.value(rule.anchor), anchorPaths.value(rule.anchor));
        }
        fullDiskAccess = probeFullDiskAccess(anchors.value(Anchor::home));
    }
    if (cancel && cancel->isCancelled())
        return unexpected(cancelled);

    QList<FoundItem> kept;
    // Narrowing happens after the whole search, so the claims passed to the ledger also include
    // those of rules that were not asked for.
    for (const FoundItem &item : search.items())
        if (!only || only->contains(table->rules()[item.ruleIndex].id))
            kept << item;
    const auto ledger = std::make_shared<ScanLedger>(search.claimed(), cancel);
    const auto measured = measureFoundItems(kept, anchorPaths, ledger, *this);
    if (cancel && cancel->isCancelled())
        return unexpected(cancelled);

    StorageReport report;
    bool privacySeen = false;
    // A privacy gap counts as seen even when narrowing drops it from the report. A gap without a
    // category is dropped from a narrowed report.
    for (const PermissionGap &gap : search.gaps()) {
        privacySeen = privacySeen || gap.reason == PermissionGap::Reason::privacy;
        if (!only || (gap.category && only->contains(*gap.category)))
            report.gaps << gap;
    }
    // The count starts from the gaps listed so far and then grows by the refusals of each item,
    // while the list is capped at 40. With 45 search gaps and 10 refusals the count is 55 and the
    // list holds 40.
    report.gapCount = report.gaps.size();
    QMap<qsizetype, QList<StorageReport::Item>> itemsByRule;
    QMap<qsizetype, qint64> filesByRule;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        // kept and measured run in parallel by index; an empty slot means the item is left out of
        // the report.
        if (!measured[i])
            continue;
        const FoundItem &found = kept[i];
        const ItemFacts &facts = *measured[i];
        const Rule &rule = table->rules()[found.ruleIndex];
        const Tally &tally = facts.tally;
        report.gapCount += tally.refusals();
        privacySeen = privacySeen || tally.privacyRefusals > 0;
        for (const QString &sample : tally.refusedSamples) {
            if (report.gaps.size() > 39)
                break;
            // The tally does not tie a reason to a sample, so one reason goes to all samples of
            // the item, with privacy before ownership.
            const auto reason = tally.privacyRefusals > 0 ? PermissionGap::Reason::privacy
                : tally.ownershipRefusals > 0             ? PermissionGap::Reason::ownership
                                                          : PermissionGap::Reason::other;
            report.gaps << PermissionGap { sample, reason, rule.id };
        }
        StorageReport::Item item;
        // A rule id r with parts a and b gives r:a/b.
        item.id = rule.id + QLatin1Char(':') + found.parts.join(QLatin1Char('/'));
        item.category = rule.id;
        item.name = found.name;
        item.path = found.path;
        item.bytes = tally.allocatedBytes;
        item.reclaimableBytes = tally.reclaimableBytes;
        item.fileCount = tally.files;
        item.lastUsed = lastUsed(facts, rule.precondition.ageSignal);
        item.readiness = Readiness::assess(facts, rule, found.parts, found.path, runningNow, at, homeDevice);
        item.parts = found.parts;
        item.measurement = facts;
        item.measuredAt = at;
        itemsByRule[found.ruleIndex] << item;
        filesByRule[found.ruleIndex] += tally.files;
    }
    // The map is ordered by rule index, so categories follow the table's order. A rule without a
    // measured item gets no category.
    for (auto it = itemsByRule.cbegin(); it != itemsByRule.cend(); ++it) {
        const Rule &rule = table->rules()[it.key()];
        StorageReport::Category category;
        category.id = rule.id;
        category.title = rule.title;
        category.explanation = rule.explanation;
        category.safety = rule.safety;
        category.method = rule.method;
        category.canBeUndone = rule.method.kind == FreeMethod::Kind::hold;
        category.isPlannable = rule.isActionable();
        category.fileCount = filesByRule.value(it.key());
        // Categories that are merely shown, or never freed, get sizes but no ready or waiting
        // figures.
        const bool judged
            = rule.method.kind != FreeMethod::Kind::show && rule.method.kind != FreeMethod::Kind::never;
        QList<StorageReport::Waiting> waiting;
        for (const StorageReport::Item &item : it.value()) {
            category.bytes += item.bytes;
            category.reclaimableBytes += item.reclaimableBytes;
            if (!judged)
                continue;
            if (item.readiness.isReady()) {
                category.readyBytes += item.reclaimableBytes;
                ++category.readyCount;
                continue;
            }
            // Relies on said() holding a value for an item that is not ready. Items are grouped by
            // this exact text.
            const QString reason = *item.readiness.said();
            auto group = std::find_if(waiting.begin(), waiting.end(),
                                      [&](const StorageReport::Waiting &w) { return w.reason == reason; });
            if (group == waiting.end()) {
                waiting << StorageReport::Waiting { reason, 0, 0, item.readiness.saidOfTheRest() };
                // Appending may move the list's storage, so the iterator is taken afresh.
                group = waiting.end() - 1;
            }
            ++group->count;
            group->bytes += item.reclaimableBytes;
        }
        std::sort(waiting.begin(), waiting.end(), [](const auto &x, const auto &y) {
            return x.bytes != y.bytes ? x.bytes > y.bytes : x.reason < y.reason;
        });
        category.waiting = waiting;
        category.items = it.value();
        std::sort(category.items.begin(), category.items.end(), sortsBefore);
        StorageReport::ClassTotal &total = report.totals[rule.safety];
        total.itemCount += category.itemCount();
        total.bytes += category.bytes;
        total.reclaimableBytes += category.reclaimableBytes;
        total.readyBytes += category.readyBytes;
        report.categories << category;
    }
    if (holding && !only && heldItems) {
        const BackgroundBand band(inBackground, scheduler);
        report.held = heldItems(*holding, *resolvedHome, *table);
    }
    report.volume = VolumeState::read(*resolvedHome);
    if (report.gaps.size() > 40)
        report.gaps = report.gaps.mid(0, 40);
    report.at = at;
    report.home = *resolvedHome;
    report.depth = depth;
    // A refusal for privacy reasons met during the scan outweighs the probe: even if the probe
    // answered yes, the report then says no.
    report.hasFullDiskAccess = privacySeen ? std::optional<bool>(false) : fullDiskAccess;
    report.seconds = double(elapsed.nsecsElapsed()) / 1e9;
    return report;
}

QCoro::Task<Expected<StorageReport, StorageScanError>> ScanJob::run(CancelFlagRef cancel) const
{
    // The work owns its own copy of the job, so it does not depend on this object while it runs.
    // The table and scheduler are plain pointers and must outlive it.
    ScanJob copy = *this;
    auto work = [copy, cancel] { return copy.walk(cancel); };
    auto future = offload(Quality::background, std::move(work));
    co_return co_await future;
}

StorageScanner::StorageScanner(RunningReader running, WallClock now, std::optional<QString> systemRoot,
                               qint64 workers, platform::ThreadScheduler *scheduler, HeldLister heldItems)
    : m_table(RuleTable::builtIn())
    , m_running(std::move(running))
    , m_now(std::move(now))
    , m_systemRoot(std::move(systemRoot))
    , m_workers(std::max<qint64>(1, workers))
    , m_scheduler(scheduler)
    , m_heldItems(std::move(heldItems))
{
}

ScanJob StorageScanner::job(const QString &home, ScanDepth depth, std::optional<QSet<QString>> only,
                            bool inBackground, std::optional<QString> holding) const
{
    ScanJob job;
    // The real home folder's own places where the desktop keeps them elsewhere.
    job.table = &m_table == &RuleTable::builtIn() ? &RuleTable::forHome(home) : &m_table;
    job.home = home;
    job.systemRoot = m_systemRoot;
    job.depth = depth;
    job.only = std::move(only);
    job.holding = std::move(holding);
    job.running = m_running;
    job.now = m_now;
    job.workers = m_workers;
    job.inBackground = inBackground;
    job.scheduler = m_scheduler;
    job.heldItems = m_heldItems;
    return job;
}

QCoro::Task<Expected<StorageReport, StorageScanError>>
StorageScanner::scan(QString home, ScanDepth depth, std::optional<QSet<QString>> only, bool inBackground,
                     std::optional<QString> holding, CancelFlagRef cancel)
{
    if (!cancel)
        cancel = std::make_shared<CancelFlag>();
    if (cancel->isCancelled())
        co_return unexpected(StorageScanError { StorageScanError::Kind::cancelled, home });
    // Read before the walk begins. If the counter is 3 here and a change during the scan makes it
    // 4, keep finds the mismatch and drops the report, though the caller still receives it.
    const qint64 noted = changes();
    const bool narrowed = only.has_value();
    const ScanJob scanJob = job(home, depth, std::move(only), inBackground, std::move(holding));
    auto result = co_await scanJob.run(cancel);
    if (result)
        keep(*result, narrowed, noted);
    co_return result;
}

void StorageScanner::keep(const StorageReport &report, bool wasNarrowed, qint64 changesAtStart)
{
    if (wasNarrowed)
        return;
    // Comparing and storing happen under one lock, so a change can't slip in between them.
    m_state.withLock([&](State &state) {
        if (state.changes == changesAtStart)
            state.latest = report;
    });
}

std::optional<StorageReport> StorageScanner::latest() const
{
    return m_state.withLock([](const State &state) { return state.latest; });
}

qint64 StorageScanner::changes() const
{
    return m_state.withLock([](const State &state) { return state.changes; });
}

void StorageScanner::noteChange()
{
    // Raising the counter also disqualifies scans already under way, whose reports may describe
    // the state before the change.
    m_state.withLock([](State &state) {
        ++state.changes;
        state.latest.reset();
    });
}

} // namespace orvane::storage
