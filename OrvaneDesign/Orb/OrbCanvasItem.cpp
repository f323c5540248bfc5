/*
 * Both items repaint when one of their inputs changes and leave the drawing to OrbPainter. The orb
 * takes its frame, palette and metrics from the driver at paint time, so a new frame needs no more
 * than an update().
 */
#include "OrvaneDesign/Orb/OrbCanvasItem.h"

#include "OrvaneDesign/Orb/OrbPainter.h"

#include <QPainter>

namespace orvane::design {

OrbCanvasItem::OrbCanvasItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void OrbCanvasItem::setDriver(OrbDriver *driver)
{
    if (m_driver == driver)
        return;
    // Cuts the former driver's frames, which would otherwise go on repainting this item.
    disconnect(m_frames);
    m_driver = driver;
    if (driver)
        m_frames = connect(driver, &OrbDriver::frameChanged, this, [this] { update(); });
    emit driverChanged();
    update();
}

void OrbCanvasItem::paint(QPainter *painter)
{
    if (!m_driver)
        return;
    const double side = std::min(width(), height());
    painter->translate((width() - side) / 2.0, (height() - side) / 2.0);
    OrbMetrics metrics = m_driver->metrics();
    // Drawn in the item's own square: scale the orb when the item is not at the canvas size.
    if (metrics.canvas > 0 && std::abs(side - metrics.canvas) > 0.5)
        painter->scale(side / metrics.canvas, side / metrics.canvas);
    OrbPainter::paint(*painter, metrics.canvas, m_driver->frame(), m_driver->palette(), metrics,
                      m_driver->dark());
}

OrbStageCanvas::OrbStageCanvas(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void OrbStageCanvas::setRadius(double radius)
{
    if (m_radius == radius)
        return;
    m_radius = radius;
    emit changed();
    update();
}

void OrbStageCanvas::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit changed();
    update();
}

void OrbStageCanvas::paint(QPainter *painter)
{
    OrbPainter::paintStage(*painter, size(), m_radius, m_dark);
}

} // namespace orvane::design
