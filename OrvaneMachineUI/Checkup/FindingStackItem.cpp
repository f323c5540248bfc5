#include "OrvaneMachineUI/Checkup/FindingStackItem.h"

#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Icons/SymbolImages.h"
#include "OrvaneDesign/Icons/SystemIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>

#include <algorithm>
#include <cmath>

namespace orvane::machineui {

FindingStackItem::FindingStackItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FindingStackItem::setIcons(const QStringList &icons)
{
    if (m_icons == icons)
        return;
    m_icons = icons;
    const qsizetype count = std::min<qsizetype>(shown, m_icons.size());
    setImplicitWidth(count == 0 ? 0 : double(count) * iconSize - double(count - 1) * overlap);
    setImplicitHeight(count == 0 ? 0 : iconSize);
    emit iconsChanged();
    update();
}

void FindingStackItem::setSymbols(const QStringList &symbols)
{
    if (m_symbols == symbols)
        return;
    m_symbols = symbols;
    emit symbolsChanged();
    update();
}

void FindingStackItem::paint(QPainter *painter)
{
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // The icons in a layer of their own, so the cut-outs erase only icons of this row.
    QImage layer(QSize(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter icons(&layer);
        icons.setRenderHint(QPainter::Antialiasing);
        icons.setRenderHint(QPainter::SmoothPixmapTransform);
        paintIcons(icons, ratio);
    }

    // The row's shadow: its shape in black, 0.5 points down, softened over about 1.5 points by nine
    // faint copies whose overlap adds up to the shadow's 12 %.
    QImage shade = layer;
    {
        QPainter tint(&shade);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(QRectF(0, 0, width(), height()), Qt::black);
    }
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setOpacity(1.0 - std::pow(1.0 - shadowOpacity, 1.0 / 9.0));
    for (const double dx : { -0.75, 0.0, 0.75 }) {
        for (const double dy : { -0.75, 0.0, 0.75 })
            painter->drawImage(QPointF(dx, shadowOffset + dy), shade);
    }
    painter->restore();
    painter->drawImage(QPointF(0, 0), layer);
}

void FindingStackItem::paintIcons(QPainter &painter, double ratio) const
{
    const qsizetype count = std::min<qsizetype>(shown, m_icons.size());
    const double top = (height() - iconSize) / 2;
    for (qsizetype i = 0; i < count; ++i) {
        const QRectF frame(double(i) * (iconSize - overlap), top, iconSize, iconSize);
        if (i > 0) {
            QPainterPath cut;
            cut.addRoundedRect(frame.adjusted(-1.75, -1.75, 1.75, 1.75), 6.1875, 6.1875);
            painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            painter.fillPath(cut, Qt::black);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        if (!m_icons[i].isEmpty()) {
            const QIcon icon = design::SystemIcon::shared().app(m_icons[i]);
            const QPixmap pixmap = icon.pixmap(QSize(int(iconSize), int(iconSize)), ratio);
            if (!pixmap.isNull()) {
                painter.drawPixmap(frame, pixmap, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
                continue;
            }
        }
        // No app, or no icon in the theme: a tile with the finding's symbol, so the stack never shows
        // a hole, nor the icon of an app that is not there.
        QPainterPath tile;
        tile.addRoundedRect(frame.adjusted(1, 1, -1, -1), 5.5, 5.5);
        // The tile is grey in either appearance, as the settings icon it stands in for.
        painter.fillPath(tile, design::namedColours::gray.in(false));
        const int glyph = int(std::lround(14 * ratio));
        const QString name
            = i < m_symbols.size() && !m_symbols[i].isEmpty() ? m_symbols[i] : QStringLiteral("gearshape");
        const QImage symbol = design::symbolImage(name, Qt::white, QSize(glyph, glyph));
        painter.drawImage(QRectF(frame.center() - QPointF(7, 7), QSizeF(14, 14)), symbol);
    }
}

} // namespace orvane::machineui
