/*
 * Moves items that were set aside back to where they came from, chosen by id. Preview and run both
 * go through chosenItems(), which reads the ids, asks the cleaner for the current held items and
 * matches one against the other. The run therefore uses nothing kept from the preview. It turns
 * the matches into undo steps, lets the cleaner put them back and tells the scanner once something
 * has returned.
 */
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "StorageCleaning/Tools/StorageTools.h"
#include "StorageCleaning/Wording.h"

namespace orvane::storage {
namespace {

// Sample id for the argument reader and for the message about an empty list.
const char *const putBackExample = "held:3fa9c2";

} // namespace

PutBackStorageTool::PutBackStorageTool(std::shared_ptr<StorageScanner> scanner, StorageCleaner cleaner,
                                       CancellationFlag cancel)
    : ChangingStorageTool(standardSpec(), std::move(scanner), std::move(cleaner), std::move(cancel))
{
}

ChangingStorageTool::Reach PutBackStorageTool::reach() const
{
    // Unlike a deletion, this change has two ends, and covers() checks both: the origin must be a
    // held place and the destination a holdable one.
    return Reach { { Change::Kind::moved }, true, StorageReach::held, StorageReach::holdable };
}

// Succeeds on exactly one match. An id found twice is refused like an unknown one, because picking
// either item would be a guess. The failure lists what could have been meant, up to twelve items,
// so a caller can correct the id without another scan.
Expected<HeldItem, ToolFailure> PutBackStorageTool::heldItem(const QString &id, const QList<HeldItem> &among)
{
    QList<HeldItem> found;
    for (const HeldItem &item : among)
        if (item.id == id)
            found << item;
    if (found.size() == 1)
        return found.first();
    QString message = quoted(id) + QStringLiteral(" is not the id of an item Orvane set aside. ");
    if (among.isEmpty()) {
        message += QStringLiteral("Orvane is keeping nothing set aside.");
    } else {
        QStringList listed;
        for (const HeldItem &item : among.mid(0, 12))
            listed << item.id + QStringLiteral(" (") + item.name + QLatin1Char(')');
        message
            += QStringLiteral("The held items are: ") + listed.join(QStringLiteral(", ")) + QLatin1Char('.');
    }
    return unexpected(ToolFailure { ToolFailure::Kind::notFound, message });
}

// The item's original place is the change's path and its place in the holding folder is the
// origin, the direction that reach() declares.
Change PutBackStorageTool::plannedChange(const HeldItem &item)
{
    return StorageTools::change(Change::Kind::moved, item.original, item.path,
                                QStringLiteral("Put ") + item.name + QStringLiteral(" back in ")
                                    + titleInSentence(item.title) + QStringLiteral(" (")
                                    + byteCountText(item.bytes) + QLatin1Char(')'),
                                item.bytes);
}

// All or nothing: the first id without a match ends the call, so with ids A, X, B and X unknown,
// neither A nor B is moved. The result follows the order of the ids, not that of the held list.
QCoro::Task<Expected<QList<HeldItem>, ToolError>> PutBackStorageTool::chosenItems(ToolCall call,
                                                                                  ToolContext context)
{
    const auto ids = StorageTools::textList(call.tool, call.arguments, QStringLiteral("items"), m_spec,
                                            QString::fromUtf8(putBackExample));
    if (!ids)
        co_return unexpected(ids.error());
    if (ids->isEmpty())
        co_return unexpected(ToolFailure { ToolFailure::Kind::invalid,
                                           m_spec.name
                                               + QStringLiteral(" needs items: ids from scan_storage, e.g. ")
                                               + QString::fromUtf8(putBackExample) + QLatin1Char('.') });
    if (StorageTools::isCancelled(m_cancel, context))
        co_return unexpected(StorageTools::cancelled());
    // The held items are listed once and each id is matched against that one listing.
    QFuture<QList<HeldItem>> listing
        = offload(Quality::userInitiated,
                  [cleaner = m_cleaner, scope = context.scope] { return cleaner.heldItems(scope); });
    const QList<HeldItem> held = co_await listing;
    QList<HeldItem> chosen;
    for (const QString &id : *ids) {
        auto item = heldItem(id, held);
        if (!item)
            co_return unexpected(item.error());
        chosen << *item;
    }
    co_return chosen;
}

QCoro::Task<Expected<QList<Change>, ToolError>> PutBackStorageTool::planCall(ToolCall call,
                                                                             ToolContext context)
{
    const auto chosen = co_await chosenItems(call, context);
    if (!chosen)
        co_return unexpected(chosen.error());
    QList<Change> changes;
    for (const HeldItem &item : *chosen)
        changes << plannedChange(item);
    co_return changes;
}

QCoro::Task<Expected<ToolResult, ToolError>> PutBackStorageTool::runCall(ToolCall call, ToolContext context)
{
    // Matched afresh because the holding folder may have changed since the preview; an item that
    // has gone by now fails the call before anything moves.
    const auto chosen = co_await chosenItems(call, context);
    if (!chosen)
        co_return unexpected(chosen.error());
    QList<UndoStep> steps;
    for (const HeldItem &item : *chosen)
        steps << undo::Restore { item.path, item.original };
    // This is the method's last look at cancellation; once the steps are handed over, it waits for
    // their report.
    if (StorageTools::isCancelled(m_cancel, context))
        co_return unexpected(StorageTools::cancelled());
    QFuture<UndoReport> putting
        = offload(Quality::userInitiated, [cleaner = m_cleaner, steps, scope = context.scope] {
              return cleaner.putBack(steps, scope);
          });
    const UndoReport report = co_await putting;
    // Only a report with nothing restored is a failure. If one of three items came back, the call
    // succeeds with restoredCount 1, and the digest gives the reasons for the others.
    if (report.restored.isEmpty())
        co_return unexpected(
            ToolFailure { ToolFailure::Kind::precondition,
                          QStringLiteral("Nothing was put back. ") + report.failures.join(QLatin1Char(' '))
                              + QStringLiteral(" The items are still in Orvane's holding folder.") });
    // Reached only when at least one item moved, so a failed call does not make the scanner note a
    // change.
    m_scanner->noteChange();
    co_return result(report);
}

// Expects at least one restored item, which runCall has made sure of. The digest carries the count
// and the failures, the detail one summary per restored item.
ToolResult PutBackStorageTool::result(const UndoReport &report)
{
    const qint64 n = report.restored.size();
    QStringList sentences { QStringLiteral("Put ") + groupedNumber(n)
                            + (n == 1 ? QStringLiteral(" item back where it was.")
                                      : QStringLiteral(" items back where they were.")) };
    if (!report.failures.isEmpty())
        sentences << QStringLiteral("Still set aside: ") + report.failures.join(QLatin1Char(' '));
    QStringList summaries;
    for (const Change &change : report.restored)
        summaries << change.summary;
    ToolResult result;
    result.digest = sentences.join(QLatin1Char(' '));
    result.detail = summaries.join(QLatin1Char('\n'));
    result.data = JSONValue::fromPairs({ { "restoredCount", JSONValue::integer(n) },
                                         { "remainingCount", JSONValue::integer(report.remaining.size()) } });
    result.changes = report.restored;
    return result;
}

} // namespace orvane::storage
