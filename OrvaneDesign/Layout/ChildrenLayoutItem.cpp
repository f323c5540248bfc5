/*
 * Turns changes of the children and of the item's own width into polish requests, which Qt Quick
 * gathers into one updatePolish call before the next frame.
 */
#include "OrvaneDesign/Layout/ChildrenLayoutItem.h"

namespace orvane::design {

ChildrenLayoutItem::ChildrenLayoutItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, false);
}

void ChildrenLayoutItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange && data.item) {
        connect(data.item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish,
                Qt::UniqueConnection);
        connect(data.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish,
                Qt::UniqueConnection);
        connect(data.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish, Qt::UniqueConnection);
        polish();
    } else if (change == ItemChildRemovedChange) {
        // A child that has left must no longer cause a layout here.
        if (data.item)
            disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void ChildrenLayoutItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height is ignored because a layout that sets the implicit size can change it, which would
    // ask for another layout.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

} // namespace orvane::design
