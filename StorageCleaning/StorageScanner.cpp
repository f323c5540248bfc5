#include "StorageCleaning/StorageScanner.h"

#include <QElapsedTimer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace orvane::storage {
namespace {

// Puts the calling thread in the background band for its lifetime and restores its schedule after.
class BackgroundBand {
public:
    BackgroundBand(bool enabled, platform::ThreadScheduler *scheduler)
        : m_scheduler(enabled ? scheduler : nullptr)
        , m_tid(qint32(::gettid()))
    {
        if (!m_scheduler)
            return;
        auto current = m_scheduler->read(m_tid);
        if (!current)
            return;
        m_previous = *current;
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

QThreadPool &scanPool()
{
    static QThreadPool pool;
    return pool;
}

MeasurementNeeds needsOf(const Rule &rule)
{
    return MeasurementNeeds { rule.precondition.ageSignal == Precondition::AgeSignal::xcodeLastAccessed,
                              rule.precondition.ageSignal == Precondition::AgeSignal::added,
                              rule.takesUnknownFolders };
}

struct WorkQueue {
    explicit WorkQueue(qsizetype itemCount)
        : results(QList<std::optional<ItemFacts>>(itemCount))
        , count(itemCount)
    {
    }
    qsizetype next()
    {
        return cursor.withLock([](qsizetype &value) { return value++; });
    }
    void store(qsizetype index, ItemFacts facts)
    {
        results.withLock([&](QList<std::optional<ItemFacts>> &cells) { cells[index] = std::move(facts); });
    }
    Mutex<qsizetype> cursor { 0 };
    Mutex<QList<std::optional<ItemFacts>>> results;
    const qsizetype count;
};

void measureWorker(WorkQueue &queue, const QList<FoundItem> &items, const QMap<Anchor, QString> &anchorPaths,
                   const std::shared_ptr<ScanLedger> &ledger, const ScanJob &job)
{
    const BackgroundBand band(job.inBackground, job.scheduler);
    TreeSizer sizer(ledger);
    QMap<Anchor, FolderRef> anchors;
    while (!(ledger->cancel && ledger->cancel->isCancelled())) {
        const qsizetype index = queue.next();
        if (index >= queue.count)
            break;
        const FoundItem &item = items[index];
        if (!anchorPaths.contains(item.anchor))
            continue;
        if (!anchors.contains(item.anchor)) {
            auto opened = openFolderRefusingLinks(anchorPaths.value(item.anchor));
            if (std::holds_alternative<int>(opened))
                continue;
            anchors.insert(item.anchor, std::get<FolderRef>(opened));
        }
        auto parent = openChain(item.parts.mid(0, item.parts.size() - 1), anchors.value(item.anchor));
        if (std::holds_alternative<int>(parent))
            continue;
        const Rule &rule = job.table->rules()[item.ruleIndex];
        if (auto facts
            = sizer.measure(item.parts.last(), *std::get<FolderRef>(parent), item.path, needsOf(rule)))
            queue.store(index, std::move(*facts));
    }
}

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
    WorkQueue queue(items.size());
    const qsizetype blocks = std::min<qsizetype>(items.size(), std::max<qint64>(1, job.workers));
    std::vector<std::thread> threads;
    threads.reserve(size_t(blocks));
    for (qsizetype i = 0; i < blocks; ++i)
        threads.emplace_back([&] { measureWorker(queue, items, anchorPaths, ledger, job); });
    for (std::thread &thread : threads)
        thread.join();
    return queue.results.withLock([](const QList<std::optional<ItemFacts>> &cells) { return cells; });
}

Expected<StorageReport, StorageScanError> ScanJob::walk(const CancelFlagRef &cancel) const
{
    const StorageScanError homeUnreadable { StorageScanError::Kind::homeUnreadable, home };
    const StorageScanError cancelled { StorageScanError::Kind::cancelled, home };
    if (cancel && cancel->isCancelled())
        return unexpected(cancelled);
    QElapsedTimer elapsed;
    elapsed.start();
    const RunningApps runningNow = running ? running() : RunningApps();
    const QDateTime at = now ? now() : QDateTime::currentDateTimeUtc();
    raiseOpenFileLimit();

    const auto resolvedHome = realPath(home);
    if (!resolvedHome)
        return unexpected(homeUnreadable);
    QMap<Anchor, QString> anchorPaths { { Anchor::home, *resolvedHome } };
    if (systemRoot)
        if (const auto root = realPath(*systemRoot))
            anchorPaths.insert(Anchor::system, *root);

    QSet<FileIdentity> claims;
    if (holding) {
        QString storagePart = *holding;
        if (storagePart.endsWith(QLatin1Char('/')))
            storagePart.chop(1);
        struct stat status { };
        if (const auto resolved = realPath(storagePart + QStringLiteral("/Storage"));
            resolved && ::lstat(resolved->toUtf8().constData(), &status) == 0)
            claims.insert(FileIdentity { qint64(status.st_dev), status.st_ino });
    }
    ItemSearch search(*table, claims);
    std::optional<bool> fullDiskAccess;
    std::optional<qint64> homeDevice;
    {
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
            if (anchors.contains(rule.anchor) && anchorPaths.contains(rule.anchor))
                search.searchRule(index, anchors.value(rule.anchor), anchorPaths.value(rule.anchor));
        }
        fullDiskAccess = probeFullDiskAccess(anchors.value(Anchor::home));
    }
    if (cancel && cancel->isCancelled())
        return unexpected(cancelled);

    QList<FoundItem> kept;
    for (const FoundItem &item : search.items())
        if (!only || only->contains(table->rules()[item.ruleIndex].id))
            kept << item;
    const auto ledger = std::make_shared<ScanLedger>(search.claimed(), cancel);
    const auto measured = measureFoundItems(kept, anchorPaths, ledger, *this);
    if (cancel && cancel->isCancelled())
        return unexpected(cancelled);

    StorageReport report;
    bool privacySeen = false;
    for (const PermissionGap &gap : search.gaps()) {
        privacySeen = privacySeen || gap.reason == PermissionGap::Reason::privacy;
        if (!only || (gap.category && only->contains(*gap.category)))
            report.gaps << gap;
    }
    report.gapCount = report.gaps.size();
    QMap<qsizetype, QList<StorageReport::Item>> itemsByRule;
    QMap<qsizetype, qint64> filesByRule;
    for (qsizetype i = 0; i < kept.size(); ++i) {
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
            const auto reason = tally.privacyRefusals > 0 ? PermissionGap::Reason::privacy
                : tally.ownershipRefusals > 0             ? PermissionGap::Reason::ownership
                                                          : PermissionGap::Reason::other;
            report.gaps << PermissionGap { sample, reason, rule.id };
        }
        StorageReport::Item item;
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
            const QString reason = *item.readiness.said();
            auto group = std::find_if(waiting.begin(), waiting.end(),
                                      [&](const StorageReport::Waiting &w) { return w.reason == reason; });
            if (group == waiting.end()) {
                waiting << StorageReport::Waiting { reason, 0, 0, item.readiness.saidOfTheRest() };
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
    report.hasFullDiskAccess = privacySeen ? std::optional<bool>(false) : fullDiskAccess;
    report.seconds = double(elapsed.nsecsElapsed()) / 1e9;
    return report;
}

QCoro::Task<Expected<StorageReport, StorageScanError>> ScanJob::run(CancelFlagRef cancel) const
{
    ScanJob copy = *this;
    auto work = [copy, cancel] { return copy.walk(cancel); };
    auto future = QtConcurrent::run(&scanPool(), std::move(work));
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
    job.table = &m_table;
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
    m_state.withLock([](State &state) {
        ++state.changes;
        state.latest.reset();
    });
}

} // namespace orvane::storage
