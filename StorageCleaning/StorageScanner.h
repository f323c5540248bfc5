// The scanner that measures where the disk space of the home folder (and, on the real machine, of the
// system places) goes, by the built-in storage rules. A scan copies what it needs into a ScanJob and
// runs it on threads of its own: one walks the rules, up to `workers` measure the items found. The
// scanner keeps the latest complete report and counts the storage changes noted since it was made.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneCore/Mutex.h"
#include "Platform/ThreadScheduling.h"
#include "StorageCleaning/ItemSearch.h"
#include "StorageCleaning/StorageReport.h"

#include <QCoroTask>
#include <QSet>

#include <functional>

namespace orvane::storage {

struct StorageScanError {
    enum class Kind { homeUnreadable, cancelled };
    Kind kind = Kind::homeUnreadable;
    QString home; // the home path exactly as the caller gave it
    bool operator==(const StorageScanError &) const = default;
};

using RunningReader = std::function<RunningApps()>;
using WallClock = std::function<QDateTime()>;
// The items set aside in the holding folder (the holding shelf of the storage cleaning).
using HeldLister
    = std::function<QList<HeldItem>(const QString &holding, const QString &home, const RuleTable &table)>;

struct ScanJob {
    const RuleTable *table = &RuleTable::builtIn();
    QString home;
    std::optional<QString> systemRoot;
    ScanDepth depth = ScanDepth::rules;
    std::optional<QSet<QString>> only;
    std::optional<QString> holding;
    RunningReader running;
    WallClock now;
    qint64 workers = 1;
    // A background scan runs its threads with SCHED_BATCH and the idle I/O class, each thread
    // restoring its own policy when its work is done.
    bool inBackground = false;
    platform::ThreadScheduler *scheduler = nullptr; // none: the threads keep their policy
    HeldLister heldItems;

    // The scan proper, on the calling thread.
    Expected<StorageReport, StorageScanError> walk(const CancelFlagRef &cancel) const;
    // Runs the walk on a thread of its own and resumes the caller with its result.
    QCoro::Task<Expected<StorageReport, StorageScanError>> run(CancelFlagRef cancel) const;
};

// The found items measured on up to `workers` threads, one result slot per item.
QList<std::optional<ItemFacts>> measureFoundItems(const QList<FoundItem> &items,
                                                  const QMap<Anchor, QString> &anchorPaths,
                                                  const std::shared_ptr<ScanLedger> &ledger,
                                                  const ScanJob &job);

class StorageScanner {
public:
    StorageScanner(RunningReader running, WallClock now, std::optional<QString> systemRoot, qint64 workers,
                   platform::ThreadScheduler *scheduler = nullptr, HeldLister heldItems = {});

    QCoro::Task<Expected<StorageReport, StorageScanError>>
    scan(QString home, ScanDepth depth, std::optional<QSet<QString>> only = std::nullopt,
         bool inBackground = false, std::optional<QString> holding = std::nullopt, CancelFlagRef cancel = {});

    // A job built from the scanner's fields as scan builds it, for callers that run their own.
    ScanJob job(const QString &home, ScanDepth depth, std::optional<QSet<QString>> only, bool inBackground,
                std::optional<QString> holding) const;
    // Keeps the report as latest when it covers every category and no change was noted since
    // `changesAtStart`.
    void keep(const StorageReport &report, bool wasNarrowed, qint64 changesAtStart);

    std::optional<StorageReport> latest() const;
    qint64 changes() const;
    bool nothingChanged() const { return changes() == 0; }
    void noteChange();
    qint64 workers() const { return m_workers; }

private:
    struct State {
        std::optional<StorageReport> latest;
        qint64 changes = 0;
    };
    const RuleTable &m_table;
    RunningReader m_running;
    WallClock m_now;
    std::optional<QString> m_systemRoot;
    qint64 m_workers;
    platform::ThreadScheduler *m_scheduler;
    HeldLister m_heldItems;
    Mutex<State> m_state;
};

} // namespace orvane::storage
