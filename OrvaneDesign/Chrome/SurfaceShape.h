// `SurfaceShape` for QML: a rounded fill with a fine border over a soft shadow made of a few widening,
// fading outlines, so that the shadow also draws on the software renderer, where blur effects do not
// run. One item draws it all with the rounded-rectangle nodes a `Rectangle` draws with, each outline
// placed as a `Rectangle` item of its size would be: it looks the same as that stack of rectangles and
// costs one object to make instead of a stack of items and their bindings, which matters because every
// card, field and button of a page stands on one.
#pragma once

#include <QColor>
#include <QQuickItem>
#include <QRectF>
#include <qqmlintegration.h>

#include <vector>

namespace orvane::design {

class SurfaceShape : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SurfaceShape)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY shapeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY shapeChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY shapeChanged)
    Q_PROPERTY(double borderWidth READ borderWidth WRITE setBorderWidth NOTIFY shapeChanged)
    Q_PROPERTY(QColor shadowColor READ shadowColor WRITE setShadowColor NOTIFY shapeChanged)
    // How far the outermost outline reaches beyond the fill; 0 draws no shadow.
    Q_PROPERTY(double shadowBlur READ shadowBlur WRITE setShadowBlur NOTIFY shapeChanged)
    Q_PROPERTY(double shadowOffsetY READ shadowOffsetY WRITE setShadowOffsetY NOTIFY shapeChanged)

public:
    // How many outlines the shadow is made of.
    static constexpr int shadowLayers = 6;

    // One rounded rectangle the shape draws, bottom first, in the item's own coordinates; a pen width
    // of 0 draws no border.
    struct Piece {
        QRectF rect;
        double radius = 0;
        QColor color;
        QColor penColor;
        double penWidth = 0;

        friend bool operator==(const Piece &, const Piece &) = default;
    };

    explicit SurfaceShape(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    QColor shadowColor() const { return m_shadowColor; }
    void setShadowColor(const QColor &color);
    double shadowBlur() const { return m_shadowBlur; }
    void setShadowBlur(double blur);
    double shadowOffsetY() const { return m_shadowOffsetY; }
    void setShadowOffsetY(double offset);

    // What the shape draws at its size, the outlines first, then the fill: what would not draw (no
    // size, no colour) is left out, as a `Rectangle` leaves it out.
    std::vector<Piece> pieces() const;

signals:
    void shapeChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void changed();

    double m_radius = 0;
    QColor m_color = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    double m_borderWidth = 0;
    QColor m_shadowColor = Qt::transparent;
    double m_shadowBlur = 0;
    double m_shadowOffsetY = 2;
};

} // namespace orvane::design
