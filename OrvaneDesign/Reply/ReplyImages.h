// The pictures that arrive as encoded data inside a result card (map pictures, a fact's picture, photo
// thumbnails), each decoded once and kept in one cache of the process. Only PNG and JPEG data that
// declares at most 50,000,000 pixels is decoded; anything else gives no picture. Decoding for a result
// happens off the main thread before its card is first drawn (`preloadReplyPictures`); a card that finds
// its picture missing decodes it itself. QML draws a cached picture from "image://replypictures/<key>",
// the key being the SHA-256 of the data in hexadecimal.
#pragma once

#include "OrvaneCore/Mutex.h"
#include "OrvaneSpec/Tools/RichResult.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QQuickImageProvider>
#include <QSizeF>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace orvane::design {

// The first picture of some data and its size in points (its pixel size at its declared density, or
// at 72 dots per inch when it declares none).
struct DecodedPicture {
    QImage image;
    QSizeF size;

    static constexpr qint64 largestPixelCount = 50'000'000;

    // None for data that is not PNG or JPEG, declares more pixels than the largest count, or does not
    // decode. Any thread.
    static std::optional<DecodedPicture> decode(const QByteArray &data);
    // The dots per inch the data declares (PNG pHYs in metres, JPEG JFIF in inches or centimetres);
    // none when it declares none or zero.
    static std::optional<double> declaredDensity(const QByteArray &data);
};

class ReplyImages {
public:
    static constexpr qsizetype largestCount = 161;

    // The one cache of the process. Main thread only.
    static ReplyImages &shared();

    // The cached picture of the data, decoding and storing it when missing; none when it gives none
    // (nothing is stored then, so the next call tries again).
    std::optional<QImage> decodePictureData(const QByteArray &data);
    // "image://replypictures/<key>" after `decodePictureData` gave a picture; empty when it gave none.
    QString source(const QByteArray &data);
    // Stores a picture; a cache already holding more than 160 is emptied first.
    void store(const QByteArray &data, const QImage &image);
    bool holds(const QByteArray &data) const { return m_pictures.contains(data); }
    qsizetype count() const { return m_pictures.size(); }
    void clear();

    // Decodes off the main thread the data not yet cached, in order, and stores what decodes; answers
    // how many were handed to the decoder.
    QCoro::Task<qsizetype> preload(QList<QByteArray> data);

    // The cached picture of a key, for the image provider; any thread.
    QImage published(const QString &key) const;
    static QString keyOf(const QByteArray &data);

private:
    ReplyImages() = default;

    QHash<QByteArray, QImage> m_pictures;
    // The same pictures by key, for the image provider's thread.
    Mutex<QHash<QString, QImage>> m_published;
};

// The encoded pictures a result's card will draw, in order.
QList<QByteArray> replyPictureData(const RichResult &result);

// Readies a result's card: the app icons of a balancing, then its pictures, decoded into the cache.
// Main thread; returns when they are in.
QCoro::Task<> preloadReplyPictures(RichResult result);

class ReplyPictureImages : public QQuickImageProvider {
public:
    ReplyPictureImages();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace orvane::design
