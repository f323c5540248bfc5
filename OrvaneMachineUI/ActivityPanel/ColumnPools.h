// A table view's delegate that keeps one pool of reused cells a column, and within a column one a row of
// a ring as tall as the view. Qt 6.4's table view lays out every visible cell again whenever a row is
// inserted or removed, and takes each cell back from a pool shared by every column, in no order: a cell
// that showed a time then shows a size, and a figure drawn a character a cell makes its characters
// again; within a column, a cell that showed one line shows another's, and changes its texts. Cells
// drawn from a pool of their own column take a figure of the same kind; with a ring of at least as many
// rows as the view shows at once, each row of the view has a pool of its own while it is shown, so a
// cell laid out again goes back to the row it held and changes nothing that its line did not change.
// Scrolled, the row that comes in takes the pool of a row that went out a ring ago, as a pooled cell is
// reused anyway.
#pragma once

#include <QPointer>
#include <QQmlComponent>
#include <qqmlregistration.h>

#include <private/qqmlabstractdelegatecomponent_p.h>
#include <vector>

namespace orvane::machineui {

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
    // The rows of the ring: at least as many as the view shows at once (a row that comes in while the
    // row a ring above it is still shown is made anew); 1, the least, pools a column's cells together.
    Q_PROPERTY(int rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_CLASSINFO("DefaultProperty", "cell")

public:
    explicit ColumnPools(QObject *parent = nullptr);

    QQmlComponent *cell() const { return m_cell; }
    void setCell(QQmlComponent *cell);
    int rows() const { return m_rows; }
    void setRows(int rows);

    // The component the view is given for a cell: the same for the rows of a column a ring apart.
    QQmlComponent *delegate(QQmlAdaptorModel *adaptorModel, int row, int column = 0) const override;

signals:
    void cellChanged();
    void rowsChanged();

private:
    // Drops the copies; the view drops the cells it made from them when told the delegate changed.
    void dropCopies();

    QPointer<QQmlComponent> m_cell;
    int m_rows = 1;
    // By column, then by row of the ring; made when first asked for.
    mutable std::vector<std::vector<QQmlComponent *>> m_copies;
};

} // namespace orvane::machineui
