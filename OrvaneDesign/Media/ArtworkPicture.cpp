#include "OrvaneDesign/Media/ArtworkPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace orvane::design {

namespace {

// The helper makes covers at most 1024 pixels a side; anything larger is not one of its covers.
constexpr int largestCoverSide = 1024;

QImage artworkImage(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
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
    : RoundedPicture(parent)
{
}

void ArtworkPicture::setBytes(const QByteArray &bytes)
{
    if (bytes == m_bytes)
        return;
    m_bytes = bytes;
    emit bytesChanged();
    pictureReplaced(!artworkImage(bytes).isNull());
}

QImage ArtworkPicture::picture() const
{
    return artworkImage(m_bytes);
}

} // namespace orvane::design
