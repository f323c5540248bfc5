/*
 * Feeds the implicit sizes of the visible children to FlowLayout, then publishes the resulting
 * size as its own implicit size and applies the frames to the children.
 */
#include "OrvaneDesign/Layout/FlowLayoutItem.h"

namespace orvane::design {

FlowLayoutItem::FlowLayoutItem(QQuickItem *parent)
    : ChildrenLayoutItem(parent)
{
}

void FlowLayoutItem::setSpacing(double spacing)
{
    if (m_layout.spacing == spacing)
        return;
    m_layout.spacing = spacing;
    emit layoutChanged();
    polish();
}

void FlowLayoutItem::setLineSpacing(double spacing)
{
    if (m_layout.lineSpacing == spacing)
        return;
    m_layout.lineSpacing = spacing;
    emit layoutChanged();
    polish();
}

void FlowLayoutItem::updatePolish()
{
    QList<QQuickItem *> items;
    std::vector<QSizeF> ideal;
    for (QQuickItem *child : childItems()) {
        if (!child->isVisible())
            continue;
        items.append(child);
        // Implicit sizes are read because the setSize below overwrites the actual ones.
        ideal.emplace_back(child->implicitWidth(), child->implicitHeight());
    }
    // A width that was never set merely follows the implicit width, so taking it as an offer would
    // wrap the items against the previous layout's result.
    const std::optional<double> offered = widthValid() && width() > 0 ? std::optional(width()) : std::nullopt;
    const QSizeF size = m_layout.sizeThatFits(ideal, offered);
    setImplicitSize(size.width(), size.height());
    const std::vector<QRectF> frames
        = m_layout.place(QRectF(QPointF(), QSizeF(offered.value_or(size.width()), size.height())), ideal);
    // Hidden children are in neither list, so items and frames share their indices.
    for (int i = 0; i < int(items.size()); ++i) {
        items[i]->setPosition(frames[size_t(i)].topLeft());
        items[i]->setSize(frames[size_t(i)].size());
    }
}

} // namespace orvane::design
