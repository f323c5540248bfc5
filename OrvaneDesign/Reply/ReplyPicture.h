// A picture of the reply picture cache drawn with rounded corners (`RoundedPicture`).
#pragma once

#include "OrvaneDesign/Media/RoundedPicture.h"

#include <QString>

namespace orvane::design {

class ReplyPicture : public orvane::design::RoundedPicture { // qualified for the QML type registrar
    Q_OBJECT
    QML_ELEMENT
    // "image://replypictures/<key>" as the cards' values give it; empty for none.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)

public:
    explicit ReplyPicture(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);

signals:
    void sourceChanged();

protected:
    QImage picture() const override { return m_image; }

private:
    QString m_source;
    QImage m_image;
};

} // namespace orvane::design
