/*
 * Measures storage through the shared scanner and supplies the base on which the changing storage
 * tools are built. ScanStorageTool changes nothing: its plan only checks the arguments, and its
 * run picks the depth and reports. ChangingStorageTool gives its subclasses a narrowed scan, the
 * carrying out of a plan and the test of whether a change is theirs. Both classes scan through
 * scanned(), which joins two cancellation sources into the one flag that the walk takes.
 */
#include "OrvaneSpec/Concurrency/Offload.h"
#include "OrvaneSpec/Tools/RichResult.h"
#include "Platform/Paths.h"
#include "StorageCleaning/Tools/StorageTools.h"

namespace orvane::storage {
namespace {

// Stated as a failure of permission, so that an unreadable folder is not mistaken for an empty
// one.
ToolFailure unreadableHome(const QString &home)
{
    return ToolFailure { ToolFailure::Kind::permission,
                         QStringLiteral("The home folder ") + home
                             + QStringLiteral(
                                 " could not be read, so storage was not measured. Tell the user; do not "
                                 "estimate any size.") };
}

// The scanner's walk stops when the tool's own task or the call's run is cancelled.
QCoro::Task<Expected<StorageReport, ToolError>> scanned(std::shared_ptr<StorageScanner> scanner, Scope scope,
                                                        ScanDepth depth, std::optional<QSet<QString>> only,
                                                        CancellationFlag cancel, CancellationFlag runCancel)
{
    // A cancellation that has already happened ends the call here, before a walk is started.
    if (cancel.isCancelled() || runCancel.isCancelled())
        co_return unexpected(StorageTools::cancelled());
    const QString home = platform::urlPath(scope.home);
    // Shared, because both callbacks and the scanner's walk refer to it; whichever source is
    // cancelled first sets it.
    auto walkCancel = std::make_shared<CancelFlag>();
    // Both registrations are named locals so that they last across the co_await, for as long as
    // the walk may need stopping.
    const CancellationCallback stop = cancel.onCancel([walkCancel] { walkCancel->cancel(); });
    const CancellationCallback stopRun = runCancel.onCancel([walkCancel] { walkCancel->cancel(); });
    auto report = co_await scanner->scan(home, depth, std::move(only), false,
                                         platform::urlPath(scope.holding), walkCancel);
    if (report)
        co_return std::move(report).value();
    // The unreadable home is the one error with its own message; any other scan error is reported
    // as a cancellation.
    if (report.error().kind == StorageScanError::Kind::homeUnreadable)
        co_return unexpected(unreadableHome(home));
    co_return unexpected(StorageTools::cancelled());
}

} // namespace

ScanStorageTool::ScanStorageTool(std::shared_ptr<StorageScanner> scanner, StorageAbilities abilities,
                                 CancellationFlag cancel)
    : m_spec(standardSpec())
    , m_scanner(std::move(scanner))
    , m_abilities(abilities)
    , m_cancel(std::move(cancel))
{
}

// A missing or null argument means false. Besides a real boolean, text is accepted in any letter
// case, so "YES" gives true and "No" or an empty text gives false. Other text, such as "maybe", is
// an error and is not quietly read as false.
Expected<bool, ToolFailure> ScanStorageTool::everything(const ToolCall &call) const
{
    if (auto failure = StorageTools::checkCall(call.tool, call.arguments, m_spec))
        return unexpected(*failure);
    const auto found = call.arguments.find(QStringLiteral("everything"));
    if (found == call.arguments.end() || found->second.isNull())
        return false;
    if (const auto flag = found->second.boolValue())
        return *flag;
    if (const auto text = found->second.stringValue()) {
        const QString lowered = text->toLower();
        if (lowered == QLatin1String("true") || lowered == QLatin1String("yes"))
            return true;
        if (lowered.isEmpty() || lowered == QLatin1String("false") || lowered == QLatin1String("no"))
            return false;
    }
    return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                    QStringLiteral("scan_storage: everything must be true or false.") });
}

// The empty list says that a scan changes nothing. The argument is still checked, so a bad value
// fails at the preview already.
QCoro::Task<Expected<QList<Change>, ToolError>> ScanStorageTool::planCall(ToolCall call, ToolContext)
{
    const auto whole = everything(call);
    if (!whole)
        co_return unexpected(whole.error());
    co_return QList<Change>();
}

QCoro::Task<Expected<ToolResult, ToolError>> ScanStorageTool::runCall(ToolCall call, ToolContext context)
{
    const auto whole = everything(call);
    if (!whole)
        co_return unexpected(whole.error());
    const ScanDepth depth = *whole ? ScanDepth::full : ScanDepth::rules;
    // nullopt leaves the scan open to all categories, where scanFor() passes a set.
    auto report = co_await scanned(m_scanner, context.scope, depth, std::nullopt, m_cancel, context.cancel);
    if (!report)
        co_return unexpected(report.error());
    ToolResult result;
    result.digest = report->digest(m_abilities);
    result.detail = report->detail(m_abilities);
    result.data = report->data();
    result.rich = RichResult::storage(report->overview());
    co_return result;
}

ChangingStorageTool::ChangingStorageTool(ToolSpec spec, std::shared_ptr<StorageScanner> scanner,
                                         StorageCleaner cleaner, CancellationFlag cancel)
    : m_spec(std::move(spec))
    , m_scanner(std::move(scanner))
    , m_cleaner(std::move(cleaner))
    , m_cancel(std::move(cancel))
{
}

// A change is covered only if its kind, the presence of an origin and the reach of each end all
// agree with reach(). For the deleting tool, a deleted path with no origin passes when its reach
// is removable; the same change with an origin fails before any path is looked at.
bool ChangingStorageTool::covers(const Change &change, const Scope &scope) const
{
    const Reach needed = reach();
    const RuleTable &table = RuleTable::builtIn();
    if (!needed.kinds.contains(change.kind) || change.from.has_value() != needed.hasFrom)
        return false;
    if (change.from && StorageTools::reach(*change.from, scope, table) != needed.from)
        return false;
    return StorageTools::reach(change.path, scope, table) == needed.path;
}

bool ChangingStorageTool::covers(const Change &change, const QUrl &home) const
{
    // Without the holding folder nothing counts as held, so only what needs no held place can be covered.
    Scope scope;
    scope.home = home;
    return covers(change, scope);
}

// Not a coroutine itself: it hands on the task of scanned(), whose parameters are values, so the
// reference to context is not needed once this returns.
QCoro::Task<Expected<StorageReport, ToolError>> ChangingStorageTool::scanFor(QSet<QString> only,
                                                                             const ToolContext &context)
{
    return scanned(m_scanner, context.scope, ScanDepth::rules, std::move(only), m_cancel, context.cancel);
}

// As a coroutine with a reference parameter, it reads context only before its first co_await. A
// use further down would need the caller's object to be still alive.
QCoro::Task<Expected<CleanReceipt, ToolError>> ChangingStorageTool::carryOut(CleanPlan plan,
                                                                             const ToolContext &context)
{
    if (StorageTools::isCancelled(m_cancel, context))
        co_return unexpected(StorageTools::cancelled());
    QFuture<StorageCleaner::CarriedOut> carrying
        = offload(Quality::userInitiated, [cleaner = m_cleaner, plan] { return cleaner.carryOut(plan); });
    const StorageCleaner::CarriedOut receipt = co_await carrying;
    if (!receipt)
        co_return unexpected(StorageTools::toolFailure(receipt.error()));
    // Told for any receipt, even if every item was left alone, since that is judged only later by
    // the tool's own result.
    m_scanner->noteChange();
    co_return *receipt;
}

} // namespace orvane::storage
