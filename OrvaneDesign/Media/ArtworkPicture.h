// QML `ArtworkPicture`: a song's cover drawn from its encoded bytes (a PNG the thumbnail helper made),
// filling its square edge to edge with rounded corners (`RoundedPicture`). Decoded again at each
// drawing; nothing is kept.
#pragma once

#include "OrvaneDesign/Media/RoundedPicture.h"

#include <QByteArray>

namespace orvane::design {

class ArtworkPicture : public orvane::design::RoundedPicture { // qualified for the QML type registrar
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QByteArray bytes READ bytes WRITE setBytes NOTIFY bytesChanged)

public:
    explicit ArtworkPicture(QQuickItem *parent = nullptr);

    QByteArray bytes() const { return m_bytes; }
    void setBytes(const QByteArray &bytes);

signals:
    void bytesChanged();

protected:
    QImage picture() const override;

private:
    QByteArray m_bytes;
};

} // namespace orvane::design
