#include "OrvaneAgentUI/ActivityPanel/ColumnPools.h"

#include <private/qqmlcomponent_p.h>

namespace orvane::agentui {

ColumnPools::ColumnPools(QObject *parent)
    : QQmlAbstractDelegateComponent(parent)
{
}

void ColumnPools::setCell(QQmlComponent *cell)
{
    if (m_cell == cell)
        return;
    m_cell = cell;
    // The view drops the cells it made from the old copies when told the delegate changed.
    for (QQmlComponent *copy : m_columns)
        copy->deleteLater();
    m_columns.clear();
    emit cellChanged();
    emit delegateChanged();
}

QQmlComponent *ColumnPools::delegate(QQmlAdaptorModel *, int, int column) const
{
    if (!m_cell || column < 0)
        return m_cell;
    while (m_columns.size() <= std::size_t(column)) {
        // A copy of the declared cell: the same compiled object, made in the same context. The view
        // keys its pools by the component, so each column needs an object of its own.
        auto *copy = new QQmlComponent(const_cast<ColumnPools *>(this));
        const QQmlComponentPrivate *from = QQmlComponentPrivate::get(m_cell);
        QQmlComponentPrivate *to = QQmlComponentPrivate::get(copy);
        to->engine = from->engine;
        to->url = from->url;
        to->progress = from->progress;
        to->start = from->start;
        to->compilationUnit = from->compilationUnit;
        to->creationContext = from->creationContext.contextData();
        m_columns.push_back(copy);
    }
    return m_columns[std::size_t(column)];
}

} // namespace orvane::agentui
