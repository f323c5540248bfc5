// The orb's drawn fall-back as a Qt Quick item (`OrbCanvas`) and the drawn stage behind an orb
// (`OrbStageCanvas`), painted with QPainter so they show on every renderer, the software one included.
#pragma once

#include "OrvaneDesign/Orb/OrbDriver.h"

#include <QQuickPaintedItem>

namespace orvane::design {

class OrbCanvasItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(OrbCanvas)
    Q_PROPERTY(orvane::design::OrbDriver *driver READ driver WRITE setDriver NOTIFY driverChanged)

public:
    explicit OrbCanvasItem(QQuickItem *parent = nullptr);

    OrbDriver *driver() const { return m_driver; }
    void setDriver(OrbDriver *driver);

    void paint(QPainter *painter) override;

signals:
    void driverChanged();

private:
    QPointer<OrbDriver> m_driver;
    QMetaObject::Connection m_frames;
};

class OrbStageCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)

public:
    explicit OrbStageCanvas(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    double m_radius = 0;
    bool m_dark = false;
};

} // namespace orvane::design
