#include "OrvaneMachineUI/ActivityPanel/ColumnPools.h"

#include <algorithm>
#include <private/qqmlcomponent_p.h>

namespace orvane::machineui {

ColumnPools::ColumnPools(QObject *parent)
    : QQmlAbstractDelegateComponent(parent)
{
}

void ColumnPools::setCell(QQmlComponent *cell)
{
    if (m_cell == cell)
        return;
    m_cell = cell;
    dropCopies();
    emit cellChanged();
    emit delegateChanged();
}

void ColumnPools::setRows(int rows)
{
    rows = std::max(rows, 1);
    if (m_rows == rows)
        return;
    // The copies stay: a cell made for one place of the old ring goes back to that place's pool and is
    // taken again from there; none is made again.
    m_rows = rows;
    emit rowsChanged();
}

void ColumnPools::dropCopies()
{
    for (const std::vector<QQmlComponent *> &column : m_copies)
        for (QQmlComponent *copy : column)
            if (copy)
                copy->deleteLater();
    m_copies.clear();
}

QQmlComponent *ColumnPools::delegate(QQmlAdaptorModel *, int row, int column) const
{
    if (!m_cell || column < 0 || row < 0)
        return m_cell;
    if (m_copies.size() <= std::size_t(column))
        m_copies.resize(std::size_t(column) + 1);
    std::vector<QQmlComponent *> &ring = m_copies[std::size_t(column)];
    const auto place = std::size_t(row % m_rows);
    if (ring.size() <= place)
        ring.resize(place + 1, nullptr);
    if (!ring[place]) {
        // A copy of the declared cell: the same compiled object, made in the same context. The view
        // keys its pools by the component, so each pool needs an object of its own.
        auto *copy = new QQmlComponent(const_cast<ColumnPools *>(this));
        const QQmlComponentPrivate *from = QQmlComponentPrivate::get(m_cell);
        QQmlComponentPrivate *to = QQmlComponentPrivate::get(copy);
        to->engine = from->engine;
        to->url = from->url;
        to->progress = from->progress;
        to->start = from->start;
        to->compilationUnit = from->compilationUnit;
        to->creationContext = from->creationContext.contextData();
        ring[place] = copy;
    }
    return ring[place];
}

} // namespace orvane::machineui
