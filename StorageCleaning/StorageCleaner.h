// The cleaner: turns a scan and a choice into a plan that was judged again against the disk of that
// moment, carries a shown plan out item by item under fresh checks (class A deleted for good by
// descriptor, class B moved into the holding folder by one no-replace rename), and puts held items back.
// It keeps no state between calls; its clock and its reader of running programs are passed in. Every
// operation blocks: callers run it off their own thread.
#pragma once

#include "OrvaneCore/Expected.h"
#include "OrvaneSpec/Tools/Scope.h"
#include "OrvaneSpec/Tools/UndoStep.h"
#include "StorageCleaning/CleanPlan.h"
#include "StorageCleaning/HoldingFolder.h"
#include "StorageCleaning/ItemGuard.h"
#include "StorageCleaning/StorageScanner.h"

namespace orvane::storage {

class StorageCleaner {
public:
    // How long a shown plan may be carried out, in seconds (its sentence speaks of 8 minutes).
    static constexpr qint64 planLifetime = 480;
    // How old a scan may be when planned from (15 minutes).
    static constexpr qint64 scanLifetime = 900;
    // How far in the future a scan or plan may be dated before the clock is not trusted.
    static constexpr qint64 clockTolerance = 60;
    // A measurement older than this is taken again at plan time.
    static constexpr qint64 measurementFreshness = 60;

    // An item admitted again, with the measurement the plan item carries.
    struct Checked {
        ItemGuard::Admitted admitted;
        ItemFacts measurement;
        QDateTime measuredAt;
    };
    struct Candidate {
        Rule rule;
        StorageReport::Item item;
    };
    using Planned = Expected<CleanPlan, CleanRefusal>;
    using CarriedOut = Expected<CleanReceipt, CleanRefusal>;

    // Judges by the built-in rules.
    StorageCleaner(RunningReader running, WallClock now);
    // Judges by `table`, which must outlive the cleaner and its copies.
    StorageCleaner(const RuleTable &table, RunningReader running, WallClock now);

    const RuleTable &table() const { return *m_table; }

    // Whole categories of class A, for clean_storage.
    Planned planCategories(const QStringList &categories, const StorageReport &report,
                           const Scope &scope) const;
    // Single class B items by the scan's ids, for set_aside_storage.
    Planned planItems(const QStringList &items, const StorageReport &report, const Scope &scope) const;
    // The common planner both end in.
    Planned planCandidates(const QList<Candidate> &candidates, const StorageReport &report,
                           const Scope &scope) const;

    // Checks the plan's age and, when it sets items aside, the holding folder, before any item is
    // touched; then carries it out.
    CarriedOut carryOut(const CleanPlan &plan) const;
    // Every item checked afresh and handled; never fails as a whole.
    CleanReceipt carryOutItems(const CleanPlan &plan) const;
    CleanReceipt::ItemResult deleteForGood(const ItemGuard::Admitted &item, const QString &path,
                                           qint64 measuredBytes) const;
    // Deletes everything inside the folder, never leaving `device`; problems in the order met.
    static void deleteContents(const FolderRef &folder, qint64 device, QStringList &problems,
                               qint64 &deletedCount);
    CleanReceipt::ItemResult setAside(const ItemGuard::Admitted &item, const QStringList &parts,
                                      const CleanPlan &plan) const;
    static QString problemSentence(int error);
    // The sentence leaving an item alone that grew past the shown size by more than its allowance
    // (1,000,000 bytes below 20,000,000, else 5 %); none when it may go.
    static std::optional<QString> grewPastShown(qint64 planned, qint64 fresh);

    // Puts held items back by their restore steps; what could not be put back stays held and its step
    // comes back unchanged. Never fails as a whole.
    UndoReport putBack(const QList<UndoStep> &steps, const Scope &scope) const;
    // One item back in its place, or the sentence saying why not. `home` is the home folder's real path
    // and `homeFolder` that folder held open; `holding` the holding folder reached from it, none when it
    // could not be reached.
    Expected<Change, QString> restore(const QString &held, const QString &original, const QString &home,
                                      const FolderRef &homeFolder,
                                      const std::optional<OpenedHolding> &holding) const;
    static bool isStorageStep(const UndoStep &step, const Scope &scope);
    QList<HeldItem> heldItems(const Scope &scope) const;

    static QString clearableCategories(const RuleTable &table);
    static QString neverFreedReason(const Rule &rule);
    // None when the holding folder can serve, else the sentence why not (worded for planning).
    static std::optional<QString> holdingProblem(const QString &holding, const QString &home,
                                                 bool needsSameDisk, const RuleTable &table);
    static QString allowedBecause(const Rule &rule, const QStringList &parts,
                                  const RunningApps &running = RunningApps());

private:
    std::variant<Checked, QString> freshChecks(const CleanPlan::Item &item, const CleanPlan &plan,
                                               const RunningApps &running) const;

    const RuleTable *m_table;
    RunningReader m_running;
    WallClock m_now;
};

} // namespace orvane::storage
