// QML `ArtworkPicture`: a song's cover drawn from its encoded bytes (a PNG the thumbnail helper made),
// filling its square edge to edge with rounded corners. Decoded again at each drawing; nothing is kept.
#pragma once

#include <QByteArray>
#include <QQuickPaintedItem>
#include <qqmlintegration.h>

namespace orvane::design {

class ArtworkPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // Whether the bytes are a picture.
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY bytesChanged)

public:
    explicit ArtworkPicture(QQuickItem *parent = nullptr);

    QByteArray bytes() const { return m_bytes; }
    void setBytes(const QByteArray &bytes);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool hasPicture() const { return m_hasPicture; }

    void paint(QPainter *painter) override;

signals:
    void bytesChanged();
    void radiusChanged();

private:
    QByteArray m_bytes;
    double m_radius = 0;
    bool m_hasPicture = false;
};

} // namespace orvane::design
