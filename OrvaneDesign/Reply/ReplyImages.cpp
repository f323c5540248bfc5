/*
 * Turns encoded PNG and JPEG bytes into images at their declared density and keeps them in two
 * maps: one by the raw bytes for the main thread, one by SHA-256 key behind a lock for the image
 * provider. Bytes come in through a preload, decoded off the main thread, or through a direct
 * request, decoded on the spot; both end in `store`, which writes the two maps together. QML gets
 * a URL holding the key, and the provider looks that key up, so a picture has to be stored before
 * its URL can draw anything.
 */
#include "OrvaneDesign/Reply/ReplyImages.h"

#include "OrvaneDesign/Icons/SystemIcon.h"
#include "OrvaneSpec/Concurrency/Offload.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>

#include <cmath>

namespace orvane::design {

namespace {

quint32 bigEndian32(const QByteArray &data, qsizetype at)
{
    // Each byte passes through quint8 because char may be signed: 0xFF would otherwise widen to
    // 0xFFFFFFFF and spoil the other bytes.
    const auto byte = [&data, at](int i) { return quint32(quint8(data.at(at + i))); };
    return (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
}

quint16 bigEndian16(const QByteArray &data, qsizetype at)
{
    return quint16((quint8(data.at(at)) << 8) | quint8(data.at(at + 1)));
}

// Walks the chunks after the eight-byte signature. pHYs has to stand before the picture data, so
// reaching IDAT ends the search.
std::optional<double> pngDensity(const QByteArray &data)
{
    qsizetype at = 8;
    while (at + 8 <= data.size()) {
        const quint32 length = bigEndian32(data, at);
        const QByteArray type = data.mid(at + 4, 4);
        if (type == "IDAT" || type == "IEND")
            break;
        if (type == "pHYs" && length >= 9 && at + 8 + 9 <= data.size()) {
            const quint32 perUnit = bigEndian32(data, at + 8);
            const bool metres = quint8(data.at(at + 16)) == 1;
            if (!metres || perUnit == 0)
                return std::nullopt;
            // Pixels per metre to dots per inch: 2835 gives 72.009.
            return perUnit * 0.0254;
        }
        // No chunk is longer than all the data, so a damaged length ends the walk before it moves
        // the offset.
        if (length > quint32(data.size()))
            break;
        // Length, type and checksum take four bytes each, besides the chunk's own data.
        at += 12 + qsizetype(length);
    }
    return std::nullopt;
}

// Walks the marker segments after the two-byte start marker; a byte other than 0xFF where a marker
// is due ends the search.
std::optional<double> jpegDensity(const QByteArray &data)
{
    qsizetype at = 2;
    while (at + 4 <= data.size() && quint8(data.at(at)) == 0xFF) {
        const quint8 marker = quint8(data.at(at + 1));
        const quint16 length = bigEndian16(data, at + 2);
        if (marker == 0xDA || length < 2)
            break; // the picture's data begins: no header follows
        if (marker == 0xE0 && length >= 14 && at + 4 + 12 <= data.size()
            && data.mid(at + 4, 5) == QByteArray("JFIF\0", 5)) {
            const quint8 units = quint8(data.at(at + 11));
            const quint16 density = bigEndian16(data, at + 12);
            // Unit 0 gives only a pixel aspect ratio, so it counts as no density. Unit 1 is per
            // inch and 2 per centimetre: 28 per centimetre gives 71.12 per inch.
            if (density == 0 || (units != 1 && units != 2))
                return std::nullopt;
            return units == 1 ? double(density) : density * 2.54;
        }
        // The length counts its own two bytes but not the marker's two: a segment of length 16 at
        // offset 2 leads to offset 20.
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> DecodedPicture::declaredDensity(const QByteArray &data)
{
    if (data.startsWith("\x89PNG\r\n\x1a\n"))
        return pngDensity(data);
    if (data.startsWith("\xFF\xD8"))
        return jpegDensity(data);
    return std::nullopt;
}

std::optional<DecodedPicture> DecodedPicture::decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return std::nullopt;
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    if (format != "png" && format != "jpeg")
        return std::nullopt;
    const QSize declared = reader.size();
    // Checked on the header, before any pixel is read. The product is taken in 64 bits because two
    // int sides can overflow an int; 10000 × 5000 is exactly the largest count and passes.
    if (declared.isEmpty() || qint64(declared.width()) * declared.height() > largestPixelCount)
        return std::nullopt;
    // Four bytes a pixel at the largest count, with room to spare: a lying header cannot ask for more.
    reader.setAllocationLimit(int(largestPixelCount * 4 / (1024 * 1024)) + 16);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // At 144 dots per inch, 200 pixels become 100 points and a device pixel ratio of 2. A declared
    // zero arrives here as none, so the divisions below hold.
    const double density = declaredDensity(data).value_or(72.0);
    const QSizeF points(image.width() * 72.0 / density, image.height() * 72.0 / density);
    image.setDevicePixelRatio(density / 72.0);
    return DecodedPicture { std::move(image), points };
}

ReplyImages &ReplyImages::shared()
{
    // Never deleted, so a provider thread still asking while the process exits finds it alive.
    static ReplyImages *const images = new ReplyImages();
    return *images;
}

QString ReplyImages::keyOf(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

void ReplyImages::store(const QByteArray &data, const QImage &image)
{
    // Storing data already held replaces it and empties nothing. Only a new picture arriving when
    // 161 are held clears both maps, and it is then the only one left.
    if (m_pictures.size() > largestCount - 1 && !m_pictures.contains(data))
        clear();
    m_pictures.insert(data, image);
    m_published.withLock([&](QHash<QString, QImage> &published) { published.insert(keyOf(data), image); });
}

void ReplyImages::clear()
{
    m_pictures.clear();
    m_published.withLock([](QHash<QString, QImage> &published) { published.clear(); });
}

std::optional<QImage> ReplyImages::decodePictureData(const QByteArray &data)
{
    if (const auto found = m_pictures.constFind(data); found != m_pictures.cend())
        return *found;
    std::optional<DecodedPicture> picture = DecodedPicture::decode(data);
    if (!picture)
        return std::nullopt;
    store(data, picture->image);
    return picture->image;
}

QString ReplyImages::source(const QByteArray &data)
{
    if (!decodePictureData(data))
        return {};
    // `ReplyPicture::setSource` strips this same prefix to get the key back, so the two must stay
    // alike.
    return QStringLiteral("image://replypictures/") + keyOf(data);
}

QImage ReplyImages::published(const QString &key) const
{
    return m_published.withLock(
        [&](const QHash<QString, QImage> &published) { return published.value(key); });
}

// The list is taken by value because the coroutine goes on using it after its caller has moved on.
// Repeats are dropped: for a, a, b with b cached, only a is decoded and the answer is 1, even if a
// gives no picture.
QCoro::Task<qsizetype> ReplyImages::preload(QList<QByteArray> data)
{
    QList<QByteArray> missing;
    for (const QByteArray &one : std::as_const(data))
        if (!holds(one) && !missing.contains(one))
            missing.append(one);
    if (missing.isEmpty())
        co_return 0;
    using Decoded = QList<std::pair<QByteArray, QImage>>;
    auto decode = [missing] {
        Decoded pictures;
        for (const QByteArray &one : missing)
            if (std::optional<DecodedPicture> picture = DecodedPicture::decode(one))
                pictures.append({ one, std::move(picture->image) });
        return pictures;
    };
    // Made apart from the wait: g++ 12 mishandles temporaries inside a co_await expression.
    QCoro::Task<Decoded> decoding = offloadTask(Quality::userInitiated, std::move(decode));
    const Decoded decoded = co_await std::move(decoding);
    // Stored only after the wait, not by the worker: `m_pictures` has no lock and belongs to the
    // main thread.
    for (const auto &[one, image] : decoded)
        store(one, image);
    co_return missing.size();
}

QList<QByteArray> replyPictureData(const RichResult &result)
{
    // Only places, facts and photos carry pictures; the cards about this computer carry none.
    Q_UNUSED(result);
    return {};
}

QCoro::Task<> preloadReplyPictures(RichResult result)
{
    // Points into the coroutine's own copy of the result, so it needs no outside owner.
    if (const LoadBalanced *balanced = result.loadBalanced()) {
        QStringList apps;
        for (const LoadBalanced::Moved &moved : balanced->moved)
            if (moved.app)
                apps.append(*moved.app);
        for (const LoadBalanced::Closed &closed : balanced->quit)
            apps.append(closed.bundle);
        for (const LoadBalanced::Closed &closed : balanced->stillOpen)
            apps.append(closed.bundle);
        SystemIcon::shared().warm(apps);
    }
    co_await ReplyImages::shared().preload(replyPictureData(result));
}

ReplyPictureImages::ReplyPictureImages()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage ReplyPictureImages::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    QImage image = ReplyImages::shared().published(id);
    // Fits inside the requested size without distortion: 400 × 200 asked for at 100 × 100 gives
    // 100 × 50. A request with a zero side leaves the picture at its full size.
    if (!image.isNull() && requestedSize.isValid() && !requestedSize.isEmpty())
        image = image.scaled(requestedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (size)
        *size = image.size();
    return image;
}

} // namespace orvane::design
