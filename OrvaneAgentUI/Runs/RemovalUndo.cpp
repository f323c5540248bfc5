#include "OrvaneAgentUI/Runs/RemovalUndo.h"

#include "OrvaneAgentUI/Runs/RunModel.h"

#include <algorithm>

namespace orvane::agentui {

std::optional<QString> RemovalUndo::actionName(const RunState &run)
{
    if (!run.receipt || !(run.receipt->undoable || !run.receipt->restorable.isEmpty())
        || !run.undo.acceptsPutBack())
        return std::nullopt;
    const QList<Change> changes = run.changes();
    if (changes.isEmpty()
        || !std::all_of(changes.cbegin(), changes.cend(), [](const Change &c) { return c.isTrashedPath(); }))
        return std::nullopt;
    if (changes.size() == 1)
        return QStringLiteral("Move to Trash");
    return QStringLiteral("Move ") + QString::number(changes.size()) + QStringLiteral(" Items to Trash");
}

void RemovalUndo::undo(RunModel &model, QUuid run)
{
    [[maybe_unused]] QCoro::Task<> puttingBack = model.putBack(run);
}

} // namespace orvane::agentui
