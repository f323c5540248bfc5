/*
 * Copies a picture out of the reply cache when its source changes.
 */
#include "OrvaneDesign/Reply/ReplyPicture.h"

#include "OrvaneDesign/Reply/ReplyImages.h"

namespace orvane::design {

ReplyPicture::ReplyPicture(QQuickItem *parent)
    : RoundedPicture(parent)
{
}

void ReplyPicture::setSource(const QString &source)
{
    if (m_source == source)
        return;
    m_source = source;
    static const QString prefix = QStringLiteral("image://replypictures/");
    // Set before both notices below, since `picture()` returns it; a foreign source or unknown key
    // gives a null image.
    m_image
        = source.startsWith(prefix) ? ReplyImages::shared().published(source.mid(prefix.size())) : QImage();
    emit sourceChanged();
    pictureReplaced(!m_image.isNull());
}

} // namespace orvane::design
