/*
 * Moves chosen items into the holding folder in two steps that share a plan shelf. planCall turns
 * the ids in a call into categories, scans just those, has the cleaner plan the moves, keeps the
 * plan under the run and the ids, and returns a planned change for each item. runCall fetches that
 * plan and carries it out, so it must follow planCall in the same run with the same ids. result
 * then turns the receipt into changes, sentences and data for the agent. Each step returns its
 * first failure and goes no further.
 */
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "Platform/Paths.h"
#include "StorageCleaning/HoldingShelf.h"
#include "StorageCleaning/Tools/StorageTools.h"
#include "StorageCleaning/Wording.h"

namespace orvane::storage {
namespace {

// Both messages about a bad items argument show this, so the agent sees the shape of an id:
// category, colon, item.
const char *const setAsideExample = "old_installers:3fa9c2";

// path is the destination and from the source. from is a plain string here because a move reported
// by this tool has a source, as reach() demands.
Change moveChange(const QString &path, const QString &from, const QString &summary, qint64 bytes)
{
    return StorageTools::change(Change::Kind::moved, path, from, summary, bytes);
}

} // namespace

// The shelf is made here, one for each tool constructed, so planCall and runCall must be called on
// the same tool to find the same plan.
SetAsideStorageTool::SetAsideStorageTool(std::shared_ptr<StorageScanner> scanner, StorageCleaner cleaner,
                                         CancellationFlag cancel)
    : ChangingStorageTool(standardSpec(), std::move(scanner), std::move(cleaner), std::move(cancel))
    , m_shelf(std::make_shared<PlanShelf>())
{
}

ChangingStorageTool::Reach SetAsideStorageTool::reach() const
{
    // The source must be holdable and the destination held: a move into the holding folder fits,
    // the same move backwards does not.
    return Reach { { Change::Kind::moved }, true, StorageReach::holdable, StorageReach::held };
}

// Both planCall and runCall read the ids through here, so equal arguments give the equal list that
// the shelf lookup depends on.
Expected<QStringList, ToolFailure> SetAsideStorageTool::items(const ToolCall &call) const
{
    auto ids = StorageTools::textList(call.tool, call.arguments, QStringLiteral("items"), m_spec,
                                      QString::fromUtf8(setAsideExample));
    // textList returns an empty list when the argument is absent or blank, so the demand for at
    // least one id is made here.
    if (ids && ids->isEmpty())
        return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                        m_spec.name
                                            + QStringLiteral(" needs items: ids from scan_storage, e.g. ")
                                            + QString::fromUtf8(setAsideExample) + QLatin1Char('.') });
    return ids;
}

// Forecasts the move for the preview: parts "a" and "b" give holdingStorage/a/b, with the planned
// size. After the move, result() reports the actual place and the measured size instead.
Change SetAsideStorageTool::holdChange(const CleanPlan::Item &item, const QString &holdingStorage)
{
    return moveChange(holdingStorage + QLatin1Char('/') + item.parts.join(QLatin1Char('/')), item.path,
                      QStringLiteral("Set aside ") + item.name + QStringLiteral(" from ")
                          + titleInSentence(item.title) + QStringLiteral(" (") + byteCountText(item.bytes)
                          + QStringLiteral(") in Orvane's holding folder, where it still takes up its space"),
                      item.bytes);
}

QCoro::Task<Expected<QList<Change>, ToolError>> SetAsideStorageTool::planCall(ToolCall call,
                                                                              ToolContext context)
{
    const auto ids = items(call);
    if (!ids)
        co_return unexpected(ids.error());
    // Ids are checked against the rules before the scan, so one bad id ends the call without any
    // disk work.
    const auto categories = StorageTools::itemIDs(*ids, m_cleaner.table());
    if (!categories)
        co_return unexpected(categories.error());
    auto report = co_await scanFor(*categories, context);
    if (!report)
        co_return unexpected(report.error());
    // The scan may have taken a while, so cancellation is looked at again before planning starts.
    if (StorageTools::isCancelled(m_cancel, context))
        co_return unexpected(StorageTools::cancelled());
    // The lambda captures copies of the cleaner, ids, report and scope, so the offloaded work does
    // not depend on this tool or on the coroutine's locals.
    QFuture<StorageCleaner::Planned> planning
        = offload(Quality::userInitiated,
                  [cleaner = m_cleaner, chosen = *ids, scanned = *report, scope = context.scope] {
                      return cleaner.planItems(chosen, scanned, scope);
                  });
    const StorageCleaner::Planned planned = co_await planning;
    if (!planned)
        co_return unexpected(StorageTools::toolFailure(planned.error()));
    // Planning can succeed and still leave every item alone. That becomes a failure carrying the
    // reasons, and no plan is kept. If at least one item can move, the call goes on and result()
    // names the others.
    if (planned->items.isEmpty()) {
        QList<std::pair<QString, QString>> pairs;
        for (const CleanPlan::LeftAlone &entry : planned->leftAlone)
            pairs << std::pair { entry.name, entry.reason };
        co_return unexpected(
            ToolFailure { ToolFailure::Kind::precondition,
                          QStringLiteral("None of those can be set aside right now. Left alone: ")
                              + StorageTools::leftAloneText(pairs)
                              + QStringLiteral(" Tell the user; do not try another way of deleting "
                                               "them.") });
    }
    // Keep the plan before returning the changes: without it on the shelf, runCall would refuse
    // what the preview showed.
    co_await m_shelf->keep(*planned, context.run, *ids);
    const QString storage = HoldingShelf::storagePath(platform::urlPath(context.scope.holding));
    QList<Change> changes;
    for (const CleanPlan::Item &item : planned->items)
        changes << holdChange(item, storage);
    co_return changes;
}

QCoro::Task<Expected<ToolResult, ToolError>> SetAsideStorageTool::runCall(ToolCall call, ToolContext context)
{
    const auto ids = items(call);
    if (!ids)
        co_return unexpected(ids.error());
    // Nothing is scanned or planned again here. The run and the id list must match those given to
    // keep, otherwise the call ends before carryOut.
    const std::optional<CleanPlan> kept = co_await m_shelf->take(context.run, *ids);
    if (!kept)
        co_return unexpected(
            ToolFailure { ToolFailure::Kind::precondition,
                          QStringLiteral("set_aside_storage moves only what its preview showed in "
                                         "this run, and nothing was previewed. Nothing was "
                                         "touched.") });
    const auto receipt = co_await carryOut(*kept, context);
    if (!receipt)
        co_return unexpected(receipt.error());
    co_return result(*receipt, *kept, context);
}

// Only a Held outcome becomes a change. The plan supplies the items left alone during planning,
// the receipt those that failed later.
Expected<ToolResult, ToolFailure>
SetAsideStorageTool::result(const CleanReceipt &receipt, const CleanPlan &plan, const ToolContext &context)
{
    ToolResult result;
    QStringList lines;
    // Planning's reasons go in first, and leftAloneText spells out only three, so later ones may
    // be merely counted.
    QList<std::pair<QString, QString>> pairs;
    for (const CleanPlan::LeftAlone &entry : plan.leftAlone)
        pairs << std::pair { entry.name, entry.reason };
    for (const CleanReceipt::Outcome &outcome : receipt.outcomes) {
        const CleanPlan::Item &item = outcome.item;
        const QString measured = byteCountText(outcome.measuredBytes);
        if (const auto *held = std::get_if<CleanReceipt::Held>(&outcome.result)) {
            result.changes << moveChange(held->at, item.path,
                                         QStringLiteral("Set aside ") + item.name + QStringLiteral(" from ")
                                             + titleInSentence(item.title) + QStringLiteral(" (") + measured
                                             + QLatin1Char(')'),
                                         outcome.measuredBytes);
            lines << QStringLiteral("Set aside ") + item.name + QStringLiteral(" (") + measured
                    + QStringLiteral("), kept at ") + held->at + QLatin1Char('.');
        } else if (std::holds_alternative<CleanReceipt::Removed>(outcome.result)) {
            lines << QStringLiteral("Deleted ") + item.name + QLatin1Char('.');
        } else {
            // Reading part when alone is null relies on Held, Removed, LeftAlone and PartlyRemoved
            // being the only kinds of outcome.
            const auto *alone = std::get_if<CleanReceipt::LeftAlone>(&outcome.result);
            const auto *part = std::get_if<CleanReceipt::PartlyRemoved>(&outcome.result);
            const QString reason = alone ? alone->reason : part->reason;
            lines << QStringLiteral("Left ") + item.name + QStringLiteral(" alone. ") + reason;
            pairs << std::pair { item.name, reason };
        }
    }
    // Past this check at least one item was moved, so the count below is 1 or more.
    if (result.changes.isEmpty())
        return unexpected(
            ToolFailure { ToolFailure::Kind::precondition,
                          QStringLiteral("Nothing was set aside: every item failed its last check and "
                                         "was left exactly as it was. ")
                              + StorageTools::leftAloneText(pairs)
                              + QStringLiteral(" Tell the user; do not try another way of deleting "
                                               "them.") });
    const qint64 n = result.changes.size();
    const bool one = n == 1;
    QStringList sentences;
    sentences << QStringLiteral("Set aside ") + groupedNumber(n)
            + (one ? QStringLiteral(" item") : QStringLiteral(" items")) + QStringLiteral(" (")
            + byteCountText(receipt.heldBytes) + QStringLiteral(") in Orvane's holding folder. ")
            + (one ? QStringLiteral("It still takes") : QStringLiteral("They still take"))
            + QStringLiteral(" up ") + (one ? QStringLiteral("its") : QStringLiteral("their"))
            + QStringLiteral(" space there, so no space was freed. Undo or put_back_storage puts ")
            + (one ? QStringLiteral("it") : QStringLiteral("them"))
            + QStringLiteral(" back; Orvane never deletes ")
            + (one ? QStringLiteral("it") : QStringLiteral("them")) + QLatin1Char('.');
    if (!pairs.isEmpty())
        sentences << QStringLiteral("Left alone: ") + StorageTools::leftAloneText(pairs);
    result.digest = sentences.join(QLatin1Char(' '));
    result.detail = lines.join(QLatin1Char('\n'));
    // leftAloneCount covers both stages: two items left by the plan and one left during the move
    // give 3.
    result.data = JSONValue::fromPairs(
        { { "heldBytes", JSONValue::integer(receipt.heldBytes) },
          { "heldCount", JSONValue::integer(receipt.heldCount()) },
          { "leftAloneCount", JSONValue::integer(pairs.size()) },
          { "holding", HoldingShelf::storagePath(platform::urlPath(context.scope.holding)) } });
    result.undo = receipt.undo;
    return result;
}

} // namespace orvane::storage
