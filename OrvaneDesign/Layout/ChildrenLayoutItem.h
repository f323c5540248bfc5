// The base of the QML layout items written in C++ (`FlowLayout`, `TileGrid`, `FirstThatFits`): lays its
// children out again (`updatePolish`) whenever a child comes or goes, changes its implicit size or its
// visibility, or the item's own width changes.
#pragma once

#include <QQuickItem>
#include <qqmlintegration.h>

namespace orvane::design {

class ChildrenLayoutItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ChildrenLayoutItem(QQuickItem *parent = nullptr);

protected:
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
};

} // namespace orvane::design
