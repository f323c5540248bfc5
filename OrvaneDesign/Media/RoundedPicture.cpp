/*
 * Draws an image inside the item's bounds, clipped to rounded corners, either covering the bounds
 * or fitted within them. Subclasses supply the image through picture() and report a new one
 * through pictureReplaced(). That call and both setters end in update(), which schedules a paint()
 * that reads the state afresh.
 */
#include "OrvaneDesign/Media/RoundedPicture.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::design {

RoundedPicture::RoundedPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RoundedPicture::setRadius(double radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void RoundedPicture::setFill(bool fill)
{
    if (m_fill == fill)
        return;
    m_fill = fill;
    emit fillChanged();
    update();
}

void RoundedPicture::pictureReplaced(bool hasPicture)
{
    // No equality check here: one picture can replace another while the flag stays true, and it
    // still has to be redrawn.
    m_hasPicture = hasPicture;
    emit pictureChanged();
    update();
}

QRectF RoundedPicture::filledPart(const QSizeF &size, const QSizeF &frame)
{
    // Keeps the divisions below from meeting a zero side.
    if (size.isEmpty() || frame.isEmpty())
        return QRectF(QPointF(0, 0), size);
    // The larger ratio covers both sides. A 400x200 picture in a 100x100 frame gives max(0.25,
    // 0.5) = 0.5, so the part is 200x200, starting at x = 100.
    const double scale = std::max(frame.width() / size.width(), frame.height() / size.height());
    const QSizeF part(frame.width() / scale, frame.height() / scale);
    return QRectF(QPointF((size.width() - part.width()) / 2, (size.height() - part.height()) / 2), part);
}

void RoundedPicture::paint(QPainter *painter)
{
    if (width() <= 0 || height() <= 0)
        return;
    const QImage image = picture();
    if (image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, width(), height());
    if (m_radius > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(frame, m_radius, m_radius);
        painter->setClipPath(rounded);
    }
    if (m_fill) {
        painter->drawImage(frame, image, filledPart(image.size(), frame.size()));
        return;
    }
    const QSizeF fitted = QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    painter->drawImage(
        QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), image);
}

} // namespace orvane::design
