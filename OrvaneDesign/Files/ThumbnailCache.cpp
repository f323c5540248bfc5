/*
 * Answers requests from a table of entries or, on a miss, from a flight: one making per key with
 * the replies that wait for it. The maker's answer is shaped on a pool thread where needed, then a
 * queued call on the application's thread ends the flight, stores a lasting result and runs the
 * replies. Cancelling takes one reply out of its flight and stops the making when none is left.
 * The tables have no lock, so they must be touched on the main thread only.
 */
#include "OrvaneDesign/Files/ThumbnailCache.h"

#include "OrvaneDesign/Files/ThumbnailMaker.h"
#include "OrvaneSpec/Concurrency/MainThread.h"
#include "OrvaneSpec/Concurrency/Offload.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <cmath>

namespace orvane::design {

// Shared by the flight table, the waiting requests and the pending callbacks, so it outlives its
// removal from the table.
struct ThumbnailCache::Flight {
    CancellationFlag cancel;
    QHash<QUuid, Reply> waiters;
};

namespace {

std::unique_ptr<ThumbnailCache> &sharedSlot()
{
    static std::unique_ptr<ThumbnailCache> cache;
    return cache;
}

} // namespace

size_t qHash(const ThumbnailCache::Key &key, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, key.path);
    // Milliseconds make equal instants hash alike, as equal keys must; the flag on the next line
    // tells a missing date from a real one at -1.
    seed = combine(seed, key.modified ? key.modified->toMSecsSinceEpoch() : Q_INT64_C(-1));
    seed = combine(seed, key.modified.has_value());
    seed = combine(seed, key.pixels);
    seed = combine(seed, key.iconMode);
    return combine(seed, key.cutsToInk);
}

qint64 ThumbnailCache::Key::step(qint64 pixels)
{
    // Near sizes share one key and so one picture: 100 becomes 128. Anything above the last step
    // becomes 1024.
    for (const qint64 step : pixelSteps)
        if (pixels <= step)
            return step;
    return 1024;
}

ThumbnailCache::Key ThumbnailCache::Key::make(QString path, std::optional<QDateTime> modified, qint64 pixels,
                                              bool iconMode, bool cutsToInk)
{
    return { std::move(path), std::move(modified), step(pixels), iconMode, cutsToInk };
}

ThumbnailCache::ThumbnailCache(std::shared_ptr<ThumbnailMaking> maker, qint64 byteLimit, qint64 entryLimit,
                               QObject *parent)
    : QObject(parent)
    , m_maker(std::move(maker))
    , m_byteLimit(byteLimit)
    , m_entryLimit(entryLimit)
{
}

ThumbnailCache::~ThumbnailCache()
{
    for (const auto &flight : std::as_const(m_flights))
        flight->cancel.cancel();
}

ThumbnailCache &ThumbnailCache::shared()
{
    Q_ASSERT(onMainThread());
    std::unique_ptr<ThumbnailCache> &slot = sharedSlot();
    if (!slot)
        slot = madeWith(std::make_shared<ThumbnailMaker>(ThumbnailMaker::Options::forHome()));
    return *slot;
}

std::unique_ptr<ThumbnailCache> ThumbnailCache::madeWith(std::shared_ptr<ThumbnailMaking> maker)
{
    return std::make_unique<ThumbnailCache>(std::move(maker), 134'217'728, 4'000);
}

void ThumbnailCache::setShared(std::unique_ptr<ThumbnailCache> cache)
{
    sharedSlot() = std::move(cache);
}

ThumbnailCache::Cached ThumbnailCache::cachedImage(const Key &key)
{
    const auto found = m_entries.find(key);
    if (found == m_entries.end())
        return std::nullopt;
    // A counter, not a time, so that no two uses tie. A remembered lack of a picture counts as a
    // hit too.
    found->lastUse = ++m_clock;
    return found->image;
}

QUuid ThumbnailCache::request(const Key &key, Reply reply)
{
    Q_ASSERT(onMainThread());
    const QUuid id = QUuid::createUuid();
    if (const Cached cached = cachedImage(key)) {
        // Runs before the caller has the id; nothing is registered, so cancelling that id later
        // does nothing.
        reply(*cached);
        return id;
    }
    std::shared_ptr<Flight> flight = m_flights.value(key);
    if (!flight) {
        flight = std::make_shared<Flight>();
        m_flights.insert(key, flight);
        startFlight(key, flight);
    }
    // Adding the reply after the start is in time even if the maker answers at once, because the
    // finish is queued and cannot run before this method returns.
    flight->waiters.insert(id, std::move(reply));
    m_waiting.insert(id, { key, flight });
    return id;
}

void ThumbnailCache::startFlight(const Key &key, const std::shared_ptr<Flight> &flight)
{
    QPointer<ThumbnailCache> self(this);
    const CancellationFlag cancel = flight->cancel;
    // Back on the main thread once the picture is made and shaped.
    auto finishLater = [self, key, flight, cancel](ThumbnailMade made) {
        QMetaObject::invokeMethod(
            qApp,
            [self, key, flight, cancel, made = std::move(made)]() mutable {
                if (self)
                    self->finish(key, flight, std::move(made), cancel.isCancelled());
            },
            Qt::QueuedConnection);
    };
    const bool iconMode = key.iconMode;
    const bool cutsToInk = key.cutsToInk;
    const qint64 pixels = key.pixels;
    // A filled square loses part of the longer side to the crop, so twice the size is asked for:
    // 256 for a key of 128.
    const qint64 asked = iconMode || cutsToInk ? pixels : pixels * 2;
    m_maker->make(
        QUrl::fromLocalFile(key.path), int(asked), iconMode, cancel,
        [finishLater, iconMode, cutsToInk, pixels, cancel](ThumbnailMade made) {
            // Even without a picture or after a cancel the answer goes on to `finish`, which ends
            // the flight.
            if (!made.image || iconMode || cancel.isCancelled()) {
                finishLater(std::move(made));
                return;
            }
            poolFor(Quality::userInitiated).start([finishLater, image = *made.image, cutsToInk, pixels] {
                finishLater(cutsToInk ? cutToInk(image) : squareScaled(image, pixels));
            });
        });
}

void ThumbnailCache::finish(const Key &key, const std::shared_ptr<Flight> &flight, ThumbnailMade made,
                            bool cancelled)
{
    bool kept = false;
    // After a cancel, a newer flight may hold the same key. Comparing the flights keeps the older
    // one's late answer from removing the newer or being stored.
    if (m_flights.value(key) == flight) {
        m_flights.remove(key);
        if (!cancelled) {
            ++m_generated;
            // Nothing this time is no answer about the file: the next request makes it again.
            if (made.lasting) {
                store(key, made.image);
                kept = true;
            }
        }
    }
    // Taken out first, so that a reply calling back into the cache cannot change the table being
    // walked.
    const QHash<QUuid, Reply> waiters = std::exchange(flight->waiters, {});
    for (auto it = waiters.cbegin(); it != waiters.cend(); ++it) {
        m_waiting.remove(it.key());
        it.value()(cancelled ? std::nullopt : made.image);
    }
    // Sent after the replies, and also when what was stored is the lack of a picture.
    if (kept)
        emit stored(key.path);
}

void ThumbnailCache::store(const Key &key, std::optional<QImage> image)
{
    // A remembered lack of a picture is charged 64 bytes, so it weighs on the byte limit as well.
    const qint64 cost = image ? qint64(image->bytesPerLine()) * image->height() : 64;
    ++m_clock;
    // The insert replaces an entry of the same key, so its bytes leave the sum first.
    if (const auto old = m_entries.find(key); old != m_entries.end())
        m_bytesHeld -= old->bytes;
    m_entries.insert(key, Entry { std::move(image), cost, m_clock });
    m_bytesHeld += cost;
    trim();
}

void ThumbnailCache::trim()
{
    if (m_bytesHeld <= m_byteLimit && m_entries.size() <= m_entryLimit)
        return;
    // Going below the limit leaves room before the next sort: a limit of 4,000 entries is trimmed
    // to 3,600.
    const qint64 byteTarget = (m_byteLimit / 10) * 9;
    const qint64 entryTarget = (m_entryLimit / 10) * 9;
    QList<std::pair<quint64, Key>> byUse;
    byUse.reserve(m_entries.size());
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        byUse.append({ it->lastUse, it.key() });
    std::sort(byUse.begin(), byUse.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[use, key] : std::as_const(byUse)) {
        if (m_bytesHeld <= byteTarget && m_entries.size() <= entryTarget)
            break;
        m_bytesHeld -= m_entries.value(key).bytes;
        m_entries.remove(key);
    }
}

void ThumbnailCache::cancel(const QUuid &request)
{
    const auto line = m_waiting.find(request);
    if (line == m_waiting.end())
        return;
    // A copy, since erasing the line would destroy the key and the flight still used below.
    const auto [key, flight] = *line;
    m_waiting.erase(line);
    const auto waiter = flight->waiters.find(request);
    if (waiter == flight->waiters.end())
        return;
    const Reply reply = *waiter;
    flight->waiters.erase(waiter);
    // Runs before the test for remaining waiters: a reply that asks for the same key again joins
    // this flight and keeps it going.
    reply(std::nullopt);
    if (flight->waiters.isEmpty()) {
        if (m_flights.value(key) == flight)
            m_flights.remove(key);
        flight->cancel.cancel();
    }
}

std::optional<QImage> ThumbnailCache::bestImage(const QString &path) const
{
    const Key *best = nullptr;
    const QImage *picture = nullptr;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it.key().path != path || !it->image)
            continue;
        const Key &key = it.key();
        // A content picture of 64 pixels wins over an icon of 512. Looking here does not count as
        // a use.
        const bool better = !best || (best->iconMode && !key.iconMode)
            || (best->iconMode == key.iconMode && key.pixels > best->pixels);
        if (better) {
            best = &key;
            picture = &*it->image;
        }
    }
    if (!picture)
        return std::nullopt;
    return *picture;
}

void ThumbnailCache::removeAll()
{
    // Flights are left alone and may store their pictures afterwards.
    m_entries.clear();
    m_bytesHeld = 0;
}

QImage ThumbnailCache::cutToInk(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    if (w <= 8 || h <= 8)
        return image;
    QImage canvas(w, h, QImage::Format_RGB32);
    if (canvas.isNull())
        return image;
    // Transparent parts of the page become white and so do not count as ink.
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(QRect(0, 0, w, h), image);
    }
    const QImage grey = canvas.convertToFormat(QImage::Format_Grayscale8);
    if (grey.isNull())
        return image;
    // The rim is not searched, so marks at the very edge do not widen the cut: 10 pixels on each
    // side for a width of 500.
    const int margin = w < 100 ? 2 : w / 50;
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = margin; y <= h - margin - 1; ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = margin; x <= w - margin - 1; ++x) {
            if (row[x] > 199)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    QRect square;
    // No ink was found, so the page's top left square is taken.
    if (right < 0) {
        const int side = std::min(w, h);
        square = QRect(0, 0, side, side);
    } else {
        const int padding = w / 25;
        // On a page of 500 by 700 with ink from 100 to 300 across and 50 to 150 down, the padding
        // is 20 and the side the largest of 240, 140 and 150. The square then starts at 80, 30;
        // the clamps below keep it inside the page.
        const int side = std::min(
            { std::max({ right - left + 2 * padding, bottom - top + 2 * padding, w * 3 / 10 }), w, h });
        const int x = std::min(w - side, std::max(0, left - padding));
        const int y = std::min(h - side, std::max(0, top - padding));
        square = QRect(x, y, side, side);
    }
    const QImage cut = image.copy(square);
    return cut.isNull() ? image : cut;
}

QImage ThumbnailCache::squareScaled(const QImage &image, qint64 pixels)
{
    const int w = image.width();
    const int h = image.height();
    const int side = std::min(w, h);
    // Never enlarges: 300 by 200 at 128 pixels is cut to the middle 200 and scaled to 128, but at
    // 256 it stays at 200.
    const int target = int(std::min<qint64>(side, pixels));
    if (w == target && h == target)
        return image;
    const QImage square = image.copy((w - side) / 2, (h - side) / 2, side, side);
    if (square.isNull())
        return image;
    const QImage scaled = square.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .scaled(target, target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.isNull() ? square : scaled;
}

} // namespace orvane::design
