#include "OrvaneDesign/Chrome/SurfaceShape.h"

#include <QSGNode>
#include <QSGTransformNode>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuick/private/qsgadaptationlayer_p.h>
#include <QtQuick/private/qsgcontext_p.h>

#include <algorithm>

namespace orvane::design {

namespace {

// A border as a `Rectangle`'s pen draws it: only with a visible colour and a width that rounds to a
// whole pixel at least; the rectangle node aligns it to the pixels.
bool drawsBorder(const QColor &color, double width)
{
    return color.alpha() > 0 && qRound(width) >= 1;
}

} // namespace

SurfaceShape::SurfaceShape(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void SurfaceShape::changed()
{
    update();
    emit shapeChanged();
}

void SurfaceShape::setRadius(double radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    changed();
}

void SurfaceShape::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    changed();
}

void SurfaceShape::setBorderColor(const QColor &color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    changed();
}

void SurfaceShape::setBorderWidth(double width)
{
    if (m_borderWidth == width)
        return;
    m_borderWidth = width;
    changed();
}

void SurfaceShape::setShadowColor(const QColor &color)
{
    if (m_shadowColor == color)
        return;
    m_shadowColor = color;
    changed();
}

void SurfaceShape::setShadowBlur(double blur)
{
    if (m_shadowBlur == blur)
        return;
    m_shadowBlur = blur;
    changed();
}

void SurfaceShape::setShadowOffsetY(double offset)
{
    if (m_shadowOffsetY == offset)
        return;
    m_shadowOffsetY = offset;
    changed();
}

std::vector<SurfaceShape::Piece> SurfaceShape::pieces() const
{
    std::vector<Piece> made;
    made.reserve(shadowLayers + 1);
    const auto add = [&made](const Piece &piece) {
        const bool hasBorder = piece.penWidth > 0;
        if (piece.rect.width() > 0 && piece.rect.height() > 0 && (piece.color.alpha() > 0 || hasBorder))
            made.push_back(piece);
    };
    if (m_shadowBlur > 0) {
        // Each outline a little wider and fainter than the one inside it; the innermost is the darkest.
        for (int layer = 0; layer < shadowLayers; ++layer) {
            const double spread = m_shadowBlur * (layer + 1) / shadowLayers;
            const double alpha = m_shadowColor.alphaF() * 1.6 / (shadowLayers + layer * 1.5);
            add({ .rect
                  = QRectF(-spread, m_shadowOffsetY - spread, width() + 2 * spread, height() + 2 * spread),
                  .radius = m_radius + spread,
                  .color = QColor::fromRgbF(m_shadowColor.redF(), m_shadowColor.greenF(),
                                            m_shadowColor.blueF(), float(std::clamp(alpha, 0.0, 1.0))) });
        }
    }
    const double penWidth = drawsBorder(m_borderColor, m_borderWidth) ? m_borderWidth : 0;
    add({ .rect = QRectF(0, 0, width(), height()),
          .radius = m_radius,
          .color = m_color,
          .penColor = penWidth > 0 ? m_borderColor : QColor(),
          .penWidth = penWidth });
    return made;
}

QSGNode *SurfaceShape::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const std::vector<Piece> drawn = pieces();
    if (drawn.empty()) {
        delete old;
        return nullptr;
    }
    // The pieces hang under a transform node of their own: the software renderer, updating a changed
    // piece alone, takes the place of its parent from the transform nodes it has seen, and a plain node
    // there would draw the piece at the window's corner.
    QSGNode *root = old ? old : new QSGTransformNode;
    // One placed rectangle for each piece: those a shrunken shape no longer draws are deleted, not only
    // taken out of the tree.
    while (root->childCount() > int(drawn.size())) {
        QSGNode *last = root->lastChild();
        root->removeChildNode(last);
        delete last;
    }
    while (root->childCount() < int(drawn.size())) {
        auto *place = new QSGTransformNode;
        place->appendChildNode(
            QQuickItemPrivate::get(this)->sceneGraphContext()->createInternalRectangleNode());
        root->appendChildNode(place);
    }
    // Each piece drawn as a `Rectangle` item of its size draws itself: moved into place by its own
    // transform and filling its own rectangle from the origin, so that a renderer which aligns the
    // rectangle to device pixels aligns it alike.
    QSGNode *child = root->firstChild();
    for (const Piece &piece : drawn) {
        auto *place = static_cast<QSGTransformNode *>(child);
        QMatrix4x4 moved;
        moved.translate(float(piece.rect.x()), float(piece.rect.y()));
        if (place->matrix() != moved)
            place->setMatrix(moved);
        auto *rectangle = static_cast<QSGInternalRectangleNode *>(place->firstChild());
        rectangle->setRect(QRectF(QPointF(0, 0), piece.rect.size()));
        rectangle->setColor(piece.color);
        if (piece.penWidth > 0) {
            rectangle->setPenColor(piece.penColor);
            rectangle->setPenWidth(piece.penWidth);
        } else {
            rectangle->setPenWidth(0);
        }
        rectangle->setAligned(true);
        rectangle->setRadius(piece.radius);
        rectangle->setAntialiasing(piece.radius != 0);
        rectangle->setGradientStops({});
        rectangle->setGradientVertical(true);
        rectangle->update();
        child = child->nextSibling();
    }
    return root;
}

void SurfaceShape::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

} // namespace orvane::design
