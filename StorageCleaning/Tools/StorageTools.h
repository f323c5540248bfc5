// The agent's four storage tools (scan_storage, clean_storage, set_aside_storage, put_back_storage) and
// what they share: their descriptions, how far each may vouch for a file change, the checks of a call's
// arguments with their sentences, and the wording of their results. Every category list and every reach
// decision is computed from the rule table, never written out by hand.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"
#include "OrvaneSpec/Tools/Tool.h"
#include "StorageCleaning/PlanShelf.h"
#include "StorageCleaning/StorageCleaner.h"

#include <memory>

namespace orvane::storage {

// How a path stands to the storage tools.
enum class StorageReach { removable, holdable, held, outside };

class ScanStorageTool final : public Tool {
public:
    ScanStorageTool(std::shared_ptr<StorageScanner> scanner, StorageAbilities abilities,
                    CancellationFlag cancel = CancellationFlag::never());
    static ToolSpec standardSpec();

    ToolSpec spec() const override { return m_spec; }
    StorageAbilities abilities() const { return m_abilities; }
    Expected<bool, ToolFailure> everything(const ToolCall &call) const;
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;

private:
    ToolSpec m_spec;
    std::shared_ptr<StorageScanner> m_scanner;
    StorageAbilities m_abilities;
    CancellationFlag m_cancel;
};

// The three tools that change the disk vouch only for the changes their own reach allows.
class ChangingStorageTool : public OwnReach {
public:
    bool covers(const Change &change, const QUrl &home) const override;
    bool covers(const Change &change, const Scope &scope) const override;

protected:
    ChangingStorageTool(ToolSpec spec, std::shared_ptr<StorageScanner> scanner, StorageCleaner cleaner,
                        CancellationFlag cancel);
    // The change kind, whether it has a from path, and the reaches of from and path it needs.
    struct Reach {
        QList<Change::Kind> kinds;
        bool hasFrom = false;
        StorageReach from = StorageReach::outside;
        StorageReach path = StorageReach::outside;
    };
    virtual Reach reach() const = 0;
    // Scans `only` those categories by the rules; the unreadable home folder as a failure.
    QCoro::Task<Expected<StorageReport, ToolError>> scanFor(QSet<QString> only, const ToolContext &context);
    // Carries out a plan taken from the shelf off this thread, and tells the scanner the disk changed.
    QCoro::Task<Expected<CleanReceipt, ToolError>> carryOut(CleanPlan plan, const ToolContext &context);

    ToolSpec m_spec;
    std::shared_ptr<StorageScanner> m_scanner;
    StorageCleaner m_cleaner;
    CancellationFlag m_cancel;
};

class CleanStorageTool final : public ChangingStorageTool {
public:
    CleanStorageTool(std::shared_ptr<StorageScanner> scanner, StorageCleaner cleaner,
                     CancellationFlag cancel = CancellationFlag::never());
    static ToolSpec standardSpec();

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    Change deletionChange(const CleanPlan::Item &item) const;
    Expected<ToolResult, ToolFailure> result(const CleanReceipt &receipt, const CleanPlan &plan) const;
    const std::shared_ptr<PlanShelf> &shelf() const { return m_shelf; }

private:
    Reach reach() const override;
    std::shared_ptr<PlanShelf> m_shelf;
};

class SetAsideStorageTool final : public ChangingStorageTool {
public:
    SetAsideStorageTool(std::shared_ptr<StorageScanner> scanner, StorageCleaner cleaner,
                        CancellationFlag cancel = CancellationFlag::never());
    static ToolSpec standardSpec();

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    static Change holdChange(const CleanPlan::Item &item, const QString &holdingStorage);
    static Expected<ToolResult, ToolFailure> result(const CleanReceipt &receipt, const CleanPlan &plan,
                                                    const ToolContext &context);
    const std::shared_ptr<PlanShelf> &shelf() const { return m_shelf; }

private:
    Reach reach() const override;
    Expected<QStringList, ToolFailure> items(const ToolCall &call) const;
    std::shared_ptr<PlanShelf> m_shelf;
};

class PutBackStorageTool final : public ChangingStorageTool {
public:
    PutBackStorageTool(std::shared_ptr<StorageScanner> scanner, StorageCleaner cleaner,
                       CancellationFlag cancel = CancellationFlag::never());
    static ToolSpec standardSpec();

    ToolSpec spec() const override { return m_spec; }
    QCoro::Task<Expected<QList<Change>, ToolError>> planCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<ToolResult, ToolError>> runCall(ToolCall call, ToolContext context) override;
    QCoro::Task<Expected<QList<HeldItem>, ToolError>> chosenItems(ToolCall call, ToolContext context);
    static Expected<HeldItem, ToolFailure> heldItem(const QString &id, const QList<HeldItem> &among);
    static Change plannedChange(const HeldItem &item);
    static ToolResult result(const UndoReport &report);

private:
    Reach reach() const override;
};

namespace StorageTools {

// The home-anchored class A rules freed by removal, in table order: what clean_storage accepts.
QList<Rule> cleanWholeRules(const RuleTable &table);

StorageReach reach(const QString &path, const Scope &scope, const RuleTable &table);
bool withinReach(const Change &change, const Scope &scope);

// The call checks; each failure is a ToolFailure with its finished sentence.
std::optional<ToolFailure> checkCall(const QString &tool, const JSONValue::Object &arguments,
                                     const ToolSpec &spec);
Expected<QStringList, ToolFailure> textList(const QString &tool, const JSONValue::Object &arguments,
                                            const QString &name, const ToolSpec &spec,
                                            const QString &example);
Expected<QStringList, ToolFailure> categories(const QString &tool, const JSONValue::Object &arguments,
                                              const ToolSpec &spec, const RuleTable &table);
Expected<QSet<QString>, ToolFailure> itemIDs(const QStringList &ids, const RuleTable &table);

// A change the storage tools report: a new id, and its bytes never below 0.
Change change(Change::Kind kind, const QString &path, const std::optional<QString> &from,
              const QString &summary, qint64 bytes);

QString leftAloneText(const QList<std::pair<QString, QString>> &pairs);
QString categoryNames(const QStringList &ids, const RuleTable &table);
QString comesBackSentence(const QStringList &ids, const RuleTable &table);
std::optional<QString> diskLagNote(qint64 freed, std::optional<qint64> measured);

// The cleaner's refusal as the tools hand it to the agent: its sentence unchanged, its kind mapped.
ToolFailure toolFailure(const CleanRefusal &refusal);
// How a tool ends when its own task or its run was cancelled before the next piece of work.
ToolError cancelled();
// Whether the tool's own task (`own`, the flag it was made with) or the call's run is cancelled.
bool isCancelled(const CancellationFlag &own, const ToolContext &context);

// Which changing tools a run may use, from their specs.
StorageAbilities abilities(const QList<ToolSpec> &specs);
inline constexpr StorageAbilities all { true, true, true };
inline constexpr StorageAbilities none { false, false, false };

// The scan tool (with every ability) and the three changing tools, each with a new plan shelf.
QList<std::shared_ptr<Tool>> tools(std::shared_ptr<StorageScanner> scanner, const StorageCleaner &cleaner);
QList<std::shared_ptr<Tool>> changingTools(std::shared_ptr<StorageScanner> scanner,
                                           const StorageCleaner &cleaner);

} // namespace StorageTools

} // namespace orvane::storage
