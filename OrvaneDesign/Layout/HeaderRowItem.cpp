/*
 * Hands the visible children of a Qt Quick item to the `HeaderRow` arithmetic and applies the
 * frames it answers. Setters, child changes and width changes only request a polish, so several
 * changes before the next frame cost one pass. updatePolish does the work: it gathers children and
 * parts in two lists of the same order, measures, publishes the implicit size and then moves the
 * children. One index means the same child in the lists, in the measuring function and in the
 * frames.
 */
#include "OrvaneDesign/Layout/HeaderRowItem.h"

namespace orvane::design {

namespace {

HeaderRow::Part partOf(const QQuickItem *item)
{
    // A child without the property gives an empty string here and so leads, as does a child with
    // an unknown word.
    const QString role = item->property("headerRole").toString();
    if (role == QStringLiteral("trails"))
        return HeaderRow::Part::trails;
    if (role == QStringLiteral("room"))
        return HeaderRow::Part::room;
    return HeaderRow::Part::leads;
}

} // namespace

HeaderRowItem::HeaderRowItem(QQuickItem *parent)
    : QQuickItem(parent)
{
}

QString HeaderRowItem::alignment() const
{
    switch (m_layout.alignment) {
    case HeaderRow::Alignment::top:
        return QStringLiteral("top");
    case HeaderRow::Alignment::bottom:
        return QStringLiteral("bottom");
    case HeaderRow::Alignment::center:
        break;
    }
    return QStringLiteral("center");
}

void HeaderRowItem::setAlignment(const QString &alignment)
{
    // An unknown word falls to center, and reading the property back then gives "center", not the
    // word that was set.
    const HeaderRow::Alignment value = alignment == QStringLiteral("top") ? HeaderRow::Alignment::top
        : alignment == QStringLiteral("bottom")                           ? HeaderRow::Alignment::bottom
                                                                          : HeaderRow::Alignment::center;
    if (m_layout.alignment == value)
        return;
    m_layout.alignment = value;
    emit layoutChanged();
    polish();
}

void HeaderRowItem::setSpacing(double spacing)
{
    if (m_layout.spacing == spacing)
        return;
    m_layout.spacing = spacing;
    emit layoutChanged();
    polish();
}

void HeaderRowItem::setGap(double gap)
{
    if (m_layout.gap == gap)
        return;
    m_layout.gap = gap;
    emit layoutChanged();
    polish();
}

void HeaderRowItem::setLineSpacing(double spacing)
{
    if (m_layout.lineSpacing == spacing)
        return;
    m_layout.lineSpacing = spacing;
    emit layoutChanged();
    polish();
}

void HeaderRowItem::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        polish();
    // A part that grows, shrinks, shows or hides is measured again.
    if (change == ItemChildAddedChange && data.item) {
        connect(data.item, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(data.item, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(data.item, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
    } else if (change == ItemChildRemovedChange && data.item) {
        // Without this, a child moved to another parent would go on requesting polishes here.
        disconnect(data.item, nullptr, this, nullptr);
    }
    QQuickItem::itemChange(change, data);
}

void HeaderRowItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The height is left out because it is a result of the layout: updatePolish can change it
    // through the implicit size, and reacting to that would request a needless second pass.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void HeaderRowItem::updatePolish()
{
    QList<QQuickItem *> items;
    std::vector<HeaderRow::Part> roles;
    for (QQuickItem *child : childItems()) {
        if (!child->isVisible())
            continue;
        items.append(child);
        roles.push_back(partOf(child));
    }
    // Measuring resizes the real child: with no width offered, an earlier explicit width is
    // dropped first, so that wrapping text reports the height of its natural width. The child
    // keeps the last width tried, which is why the sizes are set again after place.
    const MeasureSubview measure = [&items](int index, std::optional<double> width) {
        QQuickItem *part = items[index];
        if (!width) {
            part->resetWidth();
            return QSizeF(part->implicitWidth(), part->implicitHeight());
        }
        part->setWidth(*width);
        return QSizeF(*width, part->implicitHeight());
    };
    // A width of 0, as before the item is sized, counts as open; the bounds below then take the
    // width the layout asked for.
    const std::optional<double> offered = width() > 0 ? std::optional<double>(width()) : std::nullopt;
    const bool twoLines = !m_layout.fitsOnOneLine(offered, roles, measure);
    const QSizeF size = m_layout.sizeThatFits(offered, roles, measure);
    setImplicitSize(size.width(), size.height());
    const std::vector<QRectF> frames = m_layout.place(
        QRectF(QPointF(), QSizeF(offered.value_or(size.width()), size.height())), roles, measure);
    for (int i = 0; i < int(items.size()); ++i) {
        items[i]->setPosition(frames[size_t(i)].topLeft());
        items[i]->setSize(frames[size_t(i)].size());
    }
    // Told last and only on a change, so a handler already finds the children in their new frames.
    if (twoLines != m_twoLines) {
        m_twoLines = twoLines;
        emit layoutChanged();
    }
}

} // namespace orvane::design
