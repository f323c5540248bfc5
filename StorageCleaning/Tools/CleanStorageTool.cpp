/*
 * Deletes whole storage categories for good, in two stages that share one plan. planCall scans the
 * chosen categories, lets the cleaner plan the deletion and keeps that plan on the shelf under the
 * run and the category ids. runCall takes the plan from the shelf and carries out exactly that, so
 * a preview with the same categories has to come first in the same run. result() then turns the
 * cleaner's receipt into the digest, the detail lines, the data and the list of changes.
 */
#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/Concurrency/Offload.h"
#include "StorageCleaning/Tools/StorageTools.h"
#include "StorageCleaning/Wording.h"

#include <algorithm>

namespace orvane::storage {
namespace {

using Pairs = QList<std::pair<QString, QString>>;

// Entries refused while planning take the same name and reason form that result() uses for items
// refused during deletion, so one text helper can word both.
Pairs pairsOf(const QList<CleanPlan::LeftAlone> &entries)
{
    Pairs pairs;
    for (const CleanPlan::LeftAlone &entry : entries)
        pairs << std::pair { entry.name, entry.reason };
    return pairs;
}

// A deletion has no origin path, hence the nullopt: reach() declares hasFrom false, and covers()
// turns down a change whose origin does not agree with that.
Change change(Change::Kind kind, const QString &path, const QString &summary, qint64 bytes)
{
    return StorageTools::change(kind, path, std::nullopt, summary, bytes);
}

QString size(qint64 bytes)
{
    return byteCountText(bytes);
}

// Freed bytes summed for one category. result() appends a total when the category first frees
// something, so a list of them keeps the order of the receipt.
struct CategoryTotal {
    QString id;
    QString title;
    qint64 bytes = 0;
};

} // namespace

CleanStorageTool::CleanStorageTool(std::shared_ptr<StorageScanner> scanner, StorageCleaner cleaner,
                                   CancellationFlag cancel)
    : ChangingStorageTool(standardSpec(), std::move(scanner), std::move(cleaner), std::move(cancel))
    , m_shelf(std::make_shared<PlanShelf>())
{
}

// Two kinds are needed because an item that was removed only in part is reported as modified. The
// first StorageReach value is not compared here: covers() looks at an origin's reach only when the
// change has an origin, and hasFrom is false.
ChangingStorageTool::Reach CleanStorageTool::reach() const
{
    return Reach { { Change::Kind::deleted, Change::Kind::modified },
                   false,
                   StorageReach::outside,
                   StorageReach::removable };
}

Change CleanStorageTool::deletionChange(const CleanPlan::Item &item) const
{
    const Rule *rule = m_cleaner.table().rule(item.category);
    // With no rule for the category, or a rule without a cost, the sentence falls back to the
    // strongest warning and ends in "which nothing brings back".
    const QString cost = rule && rule->cost ? *rule->cost : QStringLiteral("nothing brings back");
    return change(Change::Kind::deleted, item.path,
                  QStringLiteral("Delete ") + item.name + QStringLiteral(" from ")
                      + titleInSentence(item.title) + QStringLiteral(" for good (") + size(item.bytes)
                      + QStringLiteral("), which ") + cost,
                  item.bytes);
}

QCoro::Task<Expected<QList<Change>, ToolError>> CleanStorageTool::planCall(ToolCall call, ToolContext context)
{
    const auto chosen = StorageTools::categories(call.tool, call.arguments, m_spec, m_cleaner.table());
    if (!chosen)
        co_return unexpected(chosen.error());
    const QStringList ids = *chosen;
    // The set only narrows the scan. The list in ids keeps the caller's order and is what the
    // plan, the shelf and the messages use.
    auto report = co_await scanFor(QSet<QString>(ids.begin(), ids.end()), context);
    if (!report)
        co_return unexpected(report.error());
    // The scan may have taken a while, so cancellation is looked at again before any planning
    // starts.
    if (StorageTools::isCancelled(m_cancel, context))
        co_return unexpected(StorageTools::cancelled());
    // The lambda owns copies of the cleaner, the ids, the report and the scope, so the work does
    // not depend on this coroutine's locals.
    QFuture<StorageCleaner::Planned> planning = offload(
        Quality::userInitiated, [cleaner = m_cleaner, ids, scanned = *report, scope = context.scope] {
            return cleaner.planCategories(ids, scanned, scope);
        });
    const StorageCleaner::Planned planned = co_await planning;
    if (!planned)
        co_return unexpected(StorageTools::toolFailure(planned.error()));
    // An empty plan is reported as a failure instead of an empty preview. The clause tells two
    // cases apart: nothing was found in the categories, or things were found and each has a reason
    // for being left alone.
    if (planned->items.isEmpty()) {
        const QString clause = planned->leftAlone.isEmpty()
            ? QString(QStringLiteral("There is nothing in ")
                      + StorageTools::categoryNames(ids, m_cleaner.table()) + QLatin1Char('.'))
            : QString(QStringLiteral("Left alone: ")
                      + StorageTools::leftAloneText(pairsOf(planned->leftAlone)));
        co_return unexpected(
            ToolFailure { ToolFailure::Kind::precondition,
                          QStringLiteral("Nothing can be freed there right now. ") + clause
                              + QStringLiteral(" Tell the user; do not try another way of deleting "
                                               "it.") });
    }
    // Kept before the preview is returned, since runCall has no other source for the plan. The
    // failing paths above return earlier and so shelve nothing.
    co_await m_shelf->keep(*planned, context.run, ids);
    QList<Change> changes;
    for (const CleanPlan::Item &item : planned->items)
        changes << deletionChange(item);
    co_return changes;
}

QCoro::Task<Expected<ToolResult, ToolError>> CleanStorageTool::runCall(ToolCall call, ToolContext context)
{
    // The arguments are read again because the shelf is asked with the ids as well as the run: a
    // plan previewed for one choice of categories must not serve another.
    const auto chosen = StorageTools::categories(call.tool, call.arguments, m_spec, m_cleaner.table());
    if (!chosen)
        co_return unexpected(chosen.error());
    const std::optional<CleanPlan> kept = co_await m_shelf->take(context.run, *chosen);
    if (!kept)
        co_return unexpected(
            ToolFailure { ToolFailure::Kind::precondition,
                          QStringLiteral("clean_storage deletes only what its preview showed in this "
                                         "run, and nothing was previewed. Nothing was touched.") });
    // carryOut() looks at cancellation before it starts and tells the scanner afterwards, so
    // neither is repeated here.
    const auto receipt = co_await carryOut(*kept, context);
    if (!receipt)
        co_return unexpected(receipt.error());
    co_return result(*receipt, *kept);
}

// Each outcome feeds several texts at once: changes for the record, lines for the detail, partly
// for the digest, and pairs for what was left alone. A partial removal of an item with 200 MB
// freed and 50 MB left counts as a change of 200 MB, and its text names the 50 MB.
Expected<ToolResult, ToolFailure> CleanStorageTool::result(const CleanReceipt &receipt,
                                                           const CleanPlan &plan) const
{
    ToolResult result;
    QStringList lines;
    QStringList partly;
    Pairs pairs;
    QList<CategoryTotal> totals;
    for (const CleanReceipt::Outcome &outcome : receipt.outcomes) {
        const CleanPlan::Item &item = outcome.item;
        const QString title = titleInSentence(item.title);
        const QString freed = size(outcome.freedBytes);
        if (std::holds_alternative<CleanReceipt::Removed>(outcome.result)) {
            result.changes << change(Change::Kind::deleted, item.path,
                                     QStringLiteral("Deleted ") + item.name + QStringLiteral(" from ") + title
                                         + QStringLiteral(" for good (") + freed + QLatin1Char(')'),
                                     outcome.freedBytes);
            lines << QStringLiteral("Deleted ") + item.name + QStringLiteral(" (") + freed
                    + QStringLiteral(").");
        } else if (const auto *part = std::get_if<CleanReceipt::PartlyRemoved>(&outcome.result)) {
            const QString left = size(part->leftBytes);
            result.changes << change(Change::Kind::modified, item.path,
                                     QStringLiteral("Deleted part of ") + item.name + QStringLiteral(" from ")
                                         + title + QStringLiteral(" for good (") + freed
                                         + QStringLiteral("); ") + left
                                         + QStringLiteral(" of it is still there"),
                                     outcome.freedBytes);
            lines << QStringLiteral("Deleted part of ") + item.name + QStringLiteral(" (") + freed
                    + QStringLiteral("): ") + left + QStringLiteral(" is still there. ") + part->reason;
            partly << QStringLiteral("Part of ") + item.name + QStringLiteral(" is still there (") + left
                    + QStringLiteral("): ") + part->reason;
        } else if (const auto *alone = std::get_if<CleanReceipt::LeftAlone>(&outcome.result)) {
            lines << QStringLiteral("Left ") + item.name + QStringLiteral(" alone. ") + alone->reason;
            pairs << std::pair { item.name, alone->reason };
        } else {
            lines << QStringLiteral("Set ") + item.name + QStringLiteral(" aside.");
        }
        // Outcomes that freed nothing open no total, so their category is neither named as freed
        // nor explained below. Two items of 300 and 200 bytes in one category give a single total
        // of 500.
        if (outcome.freedBytes > 0) {
            auto total = std::find_if(totals.begin(), totals.end(),
                                      [&](const CategoryTotal &t) { return t.id == item.category; });
            if (total == totals.end())
                totals << CategoryTotal { item.category, item.title, outcome.freedBytes };
            else
                total->bytes += outcome.freedBytes;
        }
    }
    // Appended after the loop, so items refused during deletion come before those refused in the
    // plan, and leftAloneCount covers both.
    pairs << pairsOf(plan.leftAlone);
    // Stands after the pairs are complete so that the failure can give every reason. A deletion
    // that freed zero bytes still made a change and therefore does not end here.
    if (result.changes.isEmpty())
        return unexpected(
            ToolFailure { ToolFailure::Kind::precondition,
                          QStringLiteral("Nothing was freed: every item failed its last check and was "
                                         "left exactly as it was. ")
                              + StorageTools::leftAloneText(pairs)
                              + QStringLiteral(" Tell the user; do not try another way of deleting it.") });
    QStringList sentences;
    // Something was deleted, or the function would have returned above, but it held no bytes.
    // Naming categories by size would say nothing useful in that case.
    if (receipt.freedBytes < 1) {
        const qint64 n = result.changes.size();
        sentences << QStringLiteral("Deleted ") + groupedNumber(n)
                + (n == 1 ? QStringLiteral(" item") : QStringLiteral(" items"))
                + QStringLiteral(", which held nothing any more: no space was freed.");
    } else {
        // A copy is sorted, so totals keeps its first-seen order for the ids and the detail. The
        // stable sort leaves categories of equal size in that order too.
        QList<CategoryTotal> largest = totals;
        std::stable_sort(largest.begin(), largest.end(),
                         [](const CategoryTotal &x, const CategoryTotal &y) { return x.bytes > y.bytes; });
        QStringList named;
        QStringList ids;
        // Only the four largest are named. Totals of 5, 9, 1, 7 and 3 GB name 9, 7, 5 and 3, while
        // ids below still takes in all five.
        for (const CategoryTotal &total : std::as_const(largest).mid(0, 4))
            named << titleInSentence(total.title) + QLatin1Char(' ') + size(total.bytes);
        for (const CategoryTotal &total : std::as_const(totals))
            ids << total.id;
        sentences << QStringLiteral("Freed ") + size(receipt.freedBytes) + QStringLiteral(": ")
                + named.join(QStringLiteral(", ")) + QLatin1Char('.');
        sentences << StorageTools::comesBackSentence(ids, m_cleaner.table());
    }
    sentences << QStringLiteral("This cannot be undone.");
    // The digest shows at most three partial removals; the detail lines have them all, and
    // partlyRemovedCount counts them all.
    sentences << partly.mid(0, 3);
    if (!pairs.isEmpty())
        sentences << QStringLiteral("Left alone: ") + StorageTools::leftAloneText(pairs);
    if (const auto note = StorageTools::diskLagNote(receipt.freedBytes, receipt.measuredFreedBytes))
        sentences << *note;
    for (const CategoryTotal &total : std::as_const(totals))
        if (const Rule *rule = m_cleaner.table().rule(total.id))
            lines << rule->title + QStringLiteral(": ") + rule->explanation;
    result.digest = sentences.join(QLatin1Char(' '));
    result.detail = lines.join(QLatin1Char('\n'));
    // measuredFreedBytes stays null when the receipt has no measurement, which keeps "not
    // measured" apart from a measured zero.
    result.data = JSONValue::fromPairs(
        { { "freedBytes", JSONValue::integer(receipt.freedBytes) },
          { "measuredFreedBytes",
            receipt.measuredFreedBytes ? JSONValue::integer(*receipt.measuredFreedBytes) : JSONValue() },
          { "removedCount", JSONValue::integer(receipt.removedCount()) },
          { "partlyRemovedCount", JSONValue::integer(partly.size()) },
          { "leftAloneCount", JSONValue::integer(pairs.size()) } });
    return result;
}

} // namespace orvane::storage
