// A picture painted into its frame with rounded corners: filled (aspect kept, the overflow of the longer
// side cut evenly) or fitted (aspect kept, centred). Painted, so the corners are round on every
// renderer. The kinds below say only where the picture comes from: `ReplyPicture` from the reply picture
// cache, `ArtworkPicture` from a song cover's bytes.
#pragma once

#include <QImage>
#include <QQuickPaintedItem>
#include <qqmlintegration.h>

namespace orvane::design {

class RoundedPicture : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool fill READ fill WRITE setFill NOTIFY fillChanged)
    // Whether there is a picture to draw.
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)

public:
    explicit RoundedPicture(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool fill() const { return m_fill; }
    void setFill(bool fill);
    bool hasPicture() const { return m_hasPicture; }

    void paint(QPainter *painter) final;

    // The part of a picture of `size` that fills a frame of `frame` with its aspect kept (centred).
    static QRectF filledPart(const QSizeF &size, const QSizeF &frame);

signals:
    void radiusChanged();
    void fillChanged();
    void pictureChanged();

protected:
    // The picture to draw now; a null image draws nothing.
    virtual QImage picture() const { return {}; }
    // The picture changed: whether there is one now; redraws.
    void pictureReplaced(bool hasPicture);

private:
    double m_radius = 0;
    bool m_fill = true;
    bool m_hasPicture = false;
};

} // namespace orvane::design
