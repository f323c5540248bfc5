#include "OrvaneDesign/Layout/CardRowsItem.h"

namespace orvane::design {

CardRowsItem::CardRowsItem(QQuickItem *parent)
    : QQuickItem(parent)
{
    m_layout.maximum = 3;
    m_layout.minimum = 240;
}

void CardRowsItem::changed()
{
    emit layoutChanged();
    polish();
}

void CardRowsItem::setMinimum(double value)
{
    if (m_layout.minimum != value) {
        m_layout.minimum = value;
        changed();
    }
}

void CardRowsItem::setMaximum(int value)
{
    if (m_layout.maximum != value) {
        m_layout.maximum = value;
        changed();
    }
}

void CardRowsItem::setSpacing(double value)
{
    if (m_layout.spacing != value) {
        m_layout.spacing = value;
        m_cache.rows.clear();
        changed();
    }
}

void CardRowsItem::setKeepsRows(bool value)
{
    if (m_layout.keepsRows != value) {
        m_layout.keepsRows = value;
        changed();
    }
}

void CardRowsItem::setKey(double value)
{
    if (m_layout.key != value) {
        m_layout.key = value;
        changed();
    }
}

QList<QQuickItem *> CardRowsItem::cards() const
{
    QList<QQuickItem *> visible;
    for (QQuickItem *child : childItems()) {
        if (child->isVisible())
            visible.append(child);
    }
    return visible;
}

// The base class lets go of the cards after this item's own members are gone, and a card that hides
// on the way out would otherwise reach the freed row cache.
CardRowsItem::~CardRowsItem()
{
    for (QQuickItem *child : childItems())
        disconnect(child, nullptr, this, nullptr);
}

void CardRowsItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) {
        m_layout.updateCache(m_cache);
        polish();
    }
    // A card that grows after it was laid out (a footer that arrives, a card made later) is measured
    // again, so that it does not run under the next row; one that shows or hides changes the rows.
    if (change == ItemChildAddedChange && data.item) {
        connect(data.item, &QQuickItem::implicitHeightChanged, this, [this] {
            m_cache.rows.clear(); // the rows' heights were measured before the card grew
            polish();
        });
        connect(data.item, &QQuickItem::visibleChanged, this, [this] {
            m_layout.updateCache(m_cache);
            polish();
        });
    }
    if (change == ItemChildRemovedChange && data.item)
        disconnect(data.item, nullptr, this, nullptr);
    QQuickItem::itemChange(change, data);
}

void CardRowsItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void CardRowsItem::updatePolish()
{
    const QList<QQuickItem *> items = cards();
    const MeasureSubview measure = [&items](int index, std::optional<double> width) {
        QQuickItem *card = items[index];
        if (width)
            card->setWidth(*width);
        return QSizeF(width.value_or(card->implicitWidth()), card->implicitHeight());
    };
    const int count = int(items.size());
    const QSizeF size = m_layout.sizeThatFits(width() > 0 ? std::optional<double>(width()) : std::nullopt,
                                              count, measure, m_cache);
    setImplicitSize(size.width(), size.height());
    const std::vector<QRectF> frames
        = m_layout.place(QRectF(0, 0, size.width(), size.height()), count, measure, m_cache);
    for (int i = 0; i < count && size_t(i) < frames.size(); ++i) {
        items[i]->setPosition(frames[size_t(i)].topLeft());
        items[i]->setSize(frames[size_t(i)].size());
    }
}

} // namespace orvane::design
