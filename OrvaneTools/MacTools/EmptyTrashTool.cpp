#include "OrvaneTools/MacTools/EmptyTrashTool.h"

#include "OrvaneCore/Wording.h"
#include "OrvaneSpec/HealthServices/MacControl.h"

#include <QUuid>

#include <algorithm>

namespace orvane::tools {

namespace {

// Where the Trash cannot be read, the file manager still empties it.
ToolFailure unreadableTrash()
{
    return ToolFailure { ToolFailure::Kind::precondition,
                         QStringLiteral(
                             "Orvane couldn't read what's in the Trash, so it didn't empty it. The file "
                             "manager does it: right-click the Trash and choose Empty Trash.") };
}

} // namespace

EmptyTrashTool::EmptyTrashTool(std::shared_ptr<MacControl> control)
    : m_spec(QStringLiteral("empty_trash"), QStringLiteral("system"),
             QStringLiteral("Empty the Trash for good, only when the person asks to empty the Trash."),
             QStringLiteral("Empty the Trash"), {}, { Effect::deletes }, RiskTier::destructive,
             Provenance::personal, false, {}, {}, {}, std::nullopt)
    , m_control(std::move(control))
{
}

QString EmptyTrashTool::countWords(qint64 items)
{
    return items == 1 ? QStringLiteral("1 item") : QString::number(items) + QStringLiteral(" items");
}

Change EmptyTrashTool::trashChange(qint64 items, std::optional<qint64> bytes, bool done)
{
    Change change;
    change.id = QUuid::createUuid();
    change.kind = Change::Kind::deleted;
    change.path = QStringLiteral("system:trash");
    change.summary = (done ? QStringLiteral("Deleted ") : QStringLiteral("Delete ")) + countWords(items)
        + QStringLiteral(" in the Trash for good");
    if (bytes)
        change.bytes = quint64(std::max<qint64>(*bytes, 0));
    change.item
        = ItemReference { QStringLiteral("system"), QStringLiteral("trash"), QStringLiteral("empty") };
    return change;
}

QCoro::Task<Expected<QList<Change>, ToolError>> EmptyTrashTool::planCall(ToolCall, ToolContext)
{
    const std::optional<TrashContents> contents = co_await m_control->trashContents();
    if (!contents)
        co_return unexpected(unreadableTrash());
    if (contents->items < 1)
        co_return QList<Change> {};
    co_return QList<Change> { trashChange(contents->items, contents->bytes, false) };
}

QCoro::Task<Expected<ToolResult, ToolError>> EmptyTrashTool::runCall(ToolCall, ToolContext)
{
    const std::optional<TrashContents> before = co_await m_control->trashContents();
    if (!before)
        co_return unexpected(unreadableTrash());
    ToolResult result;
    if (before->items < 1) {
        result.digest = QStringLiteral("The Trash is empty already.");
        co_return result;
    }
    const MacControl::Outcome emptied = co_await m_control->emptyTrash();
    if (!emptied)
        co_return unexpected(emptied.error().toolFailure(QStringLiteral("empty the Trash")));
    const std::optional<TrashContents> after = co_await m_control->trashContents();
    // A Trash that cannot be read again is taken to hold what it held.
    const qint64 left = after ? after->items : before->items;
    if (left != 0)
        co_return unexpected(
            ToolFailure { ToolFailure::Kind::transient,
                          countWords(left)
                              + QStringLiteral(" are still in the Trash: something kept them. Emptying it in "
                                               "the file manager shows why.") });
    result.digest = QStringLiteral("Emptied the Trash: ") + countWords(before->items);
    if (before->bytes)
        result.digest += QStringLiteral(", ") + byteCountText(quint64(std::max<qint64>(*before->bytes, 0)))
            + QLatin1Char(',');
    result.digest += QStringLiteral(" deleted for good.");
    result.changes = { trashChange(before->items, before->bytes, true) };
    co_return result;
}

QCoro::Task<QStringList> EmptyTrashTool::recheck(QList<Change>)
{
    const std::optional<TrashContents> contents = co_await m_control->trashContents();
    if (contents && contents->items == 0)
        co_return QStringList {};
    co_return QStringList { QStringLiteral("The Trash still holds ")
                            + (contents ? countWords(contents->items)
                                        : QStringLiteral("items Orvane can't count"))
                            + QLatin1Char('.') };
}

} // namespace orvane::tools
