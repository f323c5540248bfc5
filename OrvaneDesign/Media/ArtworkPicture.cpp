#include "OrvaneDesign/Media/ArtworkPicture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace orvane::design {

namespace {

// The helper makes covers at most 1024 pixels a side; anything larger is not one of its covers.
constexpr int largestCoverSide = 1024;

QImage artworkImage(const QByteArray &data)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > largestCoverSide || size.height() > largestCoverSide)
        return {};
    return reader.read();
}

} // namespace

ArtworkPicture::ArtworkPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ArtworkPicture::setBytes(const QByteArray &bytes)
{
    if (bytes == m_bytes)
        return;
    m_bytes = bytes;
    m_hasPicture = !bytes.isEmpty() && !artworkImage(bytes).isNull();
    emit bytesChanged();
    update();
}

void ArtworkPicture::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit radiusChanged();
    update();
}

void ArtworkPicture::paint(QPainter *painter)
{
    const QImage image = m_bytes.isEmpty() ? QImage() : artworkImage(m_bytes);
    if (image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QRectF square(0, 0, width(), height());
    // Filled edge to edge, the overflow of the longer side cut evenly.
    const QSizeF covered = QSizeF(image.size()).scaled(square.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(square.center().x() - covered.width() / 2, square.center().y() - covered.height() / 2,
                        covered.width(), covered.height());
    QPainterPath rounded;
    rounded.addRoundedRect(square, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(rounded);
    painter->drawImage(target, image);
}

} // namespace orvane::design
