// A table view's delegate that keeps one pool of reused cells a column. Qt 6.4's table view lays out
// every visible cell again whenever a row is inserted or removed, and takes each cell back from a pool
// shared by every column: a cell that showed a time then shows a size, and a figure drawn a character a
// cell makes its characters again. Cells drawn from a pool of their own column take a figure of the
// same kind, which mostly has the same characters in the same places, and change only their texts.
#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <qqmlregistration.h>

#include <private/qqmlabstractdelegatecomponent_p.h>
#include <vector>

namespace orvane::agentui {

// Qt's base of delegate choosers, named to this module's type description so that the linter knows
// what a ColumnPools is (Debian ships no description of the module that registers it).
struct ForeignAbstractDelegateComponent {
    Q_GADGET
    QML_FOREIGN(QQmlAbstractDelegateComponent)
    QML_ANONYMOUS
};

class ColumnPools : public QQmlAbstractDelegateComponent {
    Q_OBJECT
    QML_ELEMENT
    // The cell of every column; each column is given a copy of its own, which the view pools apart.
    Q_PROPERTY(QQmlComponent *cell READ cell WRITE setCell NOTIFY cellChanged)
    Q_CLASSINFO("DefaultProperty", "cell")

public:
    explicit ColumnPools(QObject *parent = nullptr);

    QQmlComponent *cell() const { return m_cell; }
    void setCell(QQmlComponent *cell);

    // The component the view is given for a cell: the same for every row of a column.
    QQmlComponent *delegate(QQmlAdaptorModel *adaptorModel, int row, int column = 0) const override;

signals:
    void cellChanged();

private:
    QPointer<QQmlComponent> m_cell;
    mutable std::vector<QQmlComponent *> m_columns;
};

} // namespace orvane::agentui
