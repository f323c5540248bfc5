#include "OrvaneDesign/Reply/ReplyPicture.h"

#include "OrvaneDesign/Reply/ReplyImages.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane::design {

ReplyPicture::ReplyPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ReplyPicture::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    static const QString prefix = QStringLiteral("image://replypictures/");
    m_image
        = source.startsWith(prefix) ? ReplyImages::shared().published(source.mid(prefix.size())) : QImage();
    emit sourceChanged();
    update();
}

void ReplyPicture::setRadius(double radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void ReplyPicture::setFill(bool fill)
{
    if (m_fill == fill)
        return;
    m_fill = fill;
    emit fillChanged();
    update();
}

QRectF ReplyPicture::filledPart(const QSizeF &size, const QSizeF &frame)
{
    if (size.isEmpty() || frame.isEmpty())
        return QRectF(QPointF(0, 0), size);
    const double scale = std::max(frame.width() / size.width(), frame.height() / size.height());
    const QSizeF part(frame.width() / scale, frame.height() / scale);
    return QRectF(QPointF((size.width() - part.width()) / 2, (size.height() - part.height()) / 2), part);
}

void ReplyPicture::paint(QPainter *painter)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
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
        painter->drawImage(frame, m_image, filledPart(m_image.size(), frame.size()));
        return;
    }
    QSizeF fitted = QSizeF(m_image.size()).scaled(frame.size(), Qt::KeepAspectRatio);
    painter->drawImage(
        QRectF(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), m_image);
}

} // namespace orvane::design
