// The one cache of file thumbnails of the process. Main thread only. It bounds memory by bytes and by
// entries (least recently used leave first, down to 90 % of both limits), remembers files that have no
// thumbnail, and makes each picture once however many views wait for it, cancelling the making when the
// last of them stops waiting. The pictures come from a maker (`ThumbnailMaking`); the cache shapes them
// for the way they are shown: as an icon, cut to the square around a page's ink, or cropped and scaled
// to a filled square. Shaping runs off the main thread, and the window never waits on a making.
#pragma once

#include "OrvaneSpec/Concurrency/CancellationFlag.h"

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::design {

// What one making gave: the picture, or none when the file has no picture. A making that gave nothing
// this time only (the helper ran out of time, could not start or was stopped) is not lasting: the cache
// answers none but remembers nothing, so the next request makes it again.
struct ThumbnailMade {
    std::optional<QImage> image;
    bool lasting = true;

    ThumbnailMade(std::optional<QImage> picture = std::nullopt, bool lasts = true)
        : image(std::move(picture))
        , lasting(lasts)
    {
    }
    ThumbnailMade(std::nullopt_t)
        : ThumbnailMade()
    {
    }
    ThumbnailMade(QImage picture)
        : image(std::move(picture))
    {
    }
    static ThumbnailMade notNow() { return { std::nullopt, false }; }
};

// Makes pictures of files. `done` may run on any thread, at most once; after `cancel` fires it may
// still run, and its answer is then ignored.
class ThumbnailMaking {
public:
    using Done = std::function<void(ThumbnailMade)>;

    virtual ~ThumbnailMaking() = default;
    virtual void make(const QUrl &file, int pixels, bool iconMode, CancellationFlag cancel, Done done) = 0;
};

class ThumbnailCache : public QObject {
    Q_OBJECT

public:
    struct Key {
        QString path;
        std::optional<QDateTime> modified; // a file that changed gets another key
        qint64 pixels = 32; // one of the pixel steps
        bool iconMode = false; // the picture of the file's type instead of its content
        bool cutsToInk = false; // a document page, cut to the square around its ink

        // Rounds the requested pixels up to the first step that is not smaller (32 … 1024).
        static Key make(QString path, std::optional<QDateTime> modified, qint64 pixels, bool iconMode,
                        bool cutsToInk);
        static qint64 step(qint64 pixels);

        bool operator==(const Key &) const = default;
    };
    static constexpr qint64 pixelSteps[] = { 32, 64, 128, 192, 256, 384, 512, 1024 };

    // An answer of `cachedImage`: none when the key is not cached; else the cached value, which is none
    // itself when the file is remembered to have no thumbnail.
    using Cached = std::optional<std::optional<QImage>>;
    using Reply = std::function<void(std::optional<QImage>)>;

    ThumbnailCache(std::shared_ptr<ThumbnailMaking> maker, qint64 byteLimit, qint64 entryLimit,
                   QObject *parent = nullptr);
    ~ThumbnailCache() override;

    // The cache of the process: the freedesktop cache and the thumbnail helper, 128 MiB, 4,000 entries.
    static ThumbnailCache &shared();
    // A cache of the shared one's limits over `maker`.
    static std::unique_ptr<ThumbnailCache> madeWith(std::shared_ptr<ThumbnailMaking> maker);
    // Replaces the shared cache's maker and limits (the sandbox keeps its thumbnails to itself).
    static void setShared(std::unique_ptr<ThumbnailCache> cache);

    Cached cachedImage(const Key &key);
    // Asks for a picture; `reply` runs once on the main thread (at once when the key is cached). The
    // request can be withdrawn with `cancel`, which answers it with none.
    QUuid request(const Key &key, Reply reply);
    void cancel(const QUuid &request);
    // The best picture held of a path: made as content before made as an icon, then the larger.
    std::optional<QImage> bestImage(const QString &path) const;
    void removeAll();
    // The maker behind the cache, for a picture that is not kept (the preview window's whole picture).
    const std::shared_ptr<ThumbnailMaking> &maker() const { return m_maker; }

    int generated() const { return m_generated; }
    qint64 bytesHeld() const { return m_bytesHeld; }
    int entryCount() const { return int(m_entries.size()); }
    int flightCount() const { return int(m_flights.size()); }

    // Shaping, pure and safe on any thread.
    static QImage cutToInk(const QImage &image);
    static QImage squareScaled(const QImage &image, qint64 pixels);

signals:
    // A making finished and its picture was stored.
    void stored(const QString &path);

private:
    struct Entry {
        std::optional<QImage> image;
        qint64 bytes = 0;
        quint64 lastUse = 0;
    };
    struct Flight;

    void startFlight(const Key &key, const std::shared_ptr<Flight> &flight);
    void finish(const Key &key, const std::shared_ptr<Flight> &flight, ThumbnailMade made, bool cancelled);
    void store(const Key &key, std::optional<QImage> image);
    void trim();

    std::shared_ptr<ThumbnailMaking> m_maker;
    qint64 m_byteLimit;
    qint64 m_entryLimit;
    QHash<Key, Entry> m_entries;
    QHash<Key, std::shared_ptr<Flight>> m_flights;
    QHash<QUuid, std::pair<Key, std::shared_ptr<Flight>>> m_waiting;
    quint64 m_clock = 0;
    int m_generated = 0;
    qint64 m_bytesHeld = 0;
};

size_t qHash(const ThumbnailCache::Key &key, size_t seed = 0);

} // namespace orvane::design
