#include "OrvaneMachineUI/Runs/RemovalUndo.h"

#include "OrvaneMachineUI/Runs/RunModel.h"

#include <QPointer>
#include <QUndoStack>

#include <algorithm>

namespace orvane::machineui {

namespace {

// The removal is done when the command is pushed, so its first redo does nothing; once undone it is
// obsolete, which takes it off the stack: a put back cannot be redone from the Edit menu.
class RemovalUndoCommand final : public QUndoCommand {
public:
    RemovalUndoCommand(const QString &name, RunModel &model, QUuid run)
        : QUndoCommand(name)
        , m_model(&model)
        , m_run(run)
    {
    }

    void undo() override
    {
        setObsolete(true);
        if (m_model)
            RemovalUndo::undo(*m_model, m_run);
    }
    void redo() override { }

private:
    QPointer<RunModel> m_model;
    QUuid m_run;
};

} // namespace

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

bool RemovalUndo::registerUndo(const RunState &run, RunModel &model, QUndoStack &stack)
{
    const std::optional<QString> name = actionName(run);
    if (!name)
        return false;
    stack.push(new RemovalUndoCommand(*name, model, run.id));
    return true;
}

} // namespace orvane::machineui
