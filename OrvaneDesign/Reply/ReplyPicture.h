// A picture of the reply picture cache drawn into its frame with rounded corners: filled (cropped to the
// frame, aspect kept) or fitted. Painted, so the corners are round on every renderer.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <qqmlintegration.h>

namespace orvane::design {

class ReplyPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // "image://replypictures/<key>" as the cards' values give it; empty for none.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY sourceChanged)

public:
    explicit ReplyPicture(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool fill() const { return m_fill; }
    void setFill(bool fill);
    bool hasPicture() const { return !m_image.isNull(); }

    void paint(QPainter *painter) override;

    // The part of a picture of `size` that fills a frame of `frame` with its aspect kept (centred).
    static QRectF filledPart(const QSizeF &size, const QSizeF &frame);

signals:
    void sourceChanged();
    void radiusChanged();
    void fillChanged();

private:
    QString m_source;
    QImage m_image;
    double m_radius = 0;
    bool m_fill = true;
};

} // namespace orvane::design
