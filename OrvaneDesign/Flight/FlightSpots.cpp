/*
 * Keeps, per file path, a list of spots with one spot per window, and answers where on screen a
 * flight may start. note() replaces the window's spot, leave() stamps it with a time instead of
 * removing it, and frame() ranks what remains when asked. Spots are stored in scene coordinates,
 * and the window reader supplies the screen origin at the moment of the question.
 */
#include "OrvaneDesign/Flight/FlightSpots.h"

#include "OrvaneDesign/Files/ThumbnailCache.h"
#include "OrvaneDesign/Icons/SystemIcon.h"

#include <QIcon>
#include <QQuickItem>
#include <QQuickWindow>

namespace orvane::design {

FlightSpots::FlightSpots(WindowReader reader, QObject *parent)
    : QObject(parent)
    , m_reader(reader ? std::move(reader) : WindowReader(&FlightSpots::placeOf))
{
}

FlightSpots &FlightSpots::shared()
{
    // Allocated once and never deleted, so a spot destroyed late during shutdown can still call
    // leave().
    static FlightSpots *const registry = new FlightSpots;
    return *registry;
}

std::optional<FlightSpots::WindowPlace> FlightSpots::placeOf(QObject *window)
{
    auto *quick = qobject_cast<QQuickWindow *>(window);
    if (!quick || !quick->isVisible() || quick->visibility() == QWindow::Minimized
        || quick->visibility() == QWindow::Hidden || !quick->isExposed())
        return std::nullopt;
    const int level = quick->flags().testFlag(Qt::WindowStaysOnTopHint) ? 1 : 0;
    return WindowPlace { quick->mapToGlobal(QPointF(0, 0)), level };
}

namespace {

// Where an item is in its window's scene now; none once it is gone or shown in another window.
std::optional<QRectF> flightSpotsItemFrame(const FlightSpots::Spot &spot)
{
    // Without a frame from here, frame() falls back to the rectangle stored with the note.
    if (!spot.item || spot.item->window() != spot.window)
        return std::nullopt;
    return spot.item->mapRectToScene(QRectF(0, 0, spot.item->width(), spot.item->height()));
}

} // namespace

void FlightSpots::note(const QString &path, QObject *window, const QRectF &frame)
{
    Spot spot;
    spot.window = window;
    spot.frame = frame;
    note(path, spot);
}

void FlightSpots::note(const QString &path, QObject *window, QQuickItem *item)
{
    Spot spot;
    spot.window = window;
    spot.item = item;
    spot.frame = flightSpotsItemFrame(spot).value_or(QRectF());
    note(path, spot);
}

void FlightSpots::note(const QString &path, const Spot &noted)
{
    if (!noted.window)
        return;
    // Noting again drops this window's older spot, with its leave time, and appends the new one at
    // the end. Spots whose window is gone are dropped too.
    QList<Spot> kept;
    for (const Spot &spot : m_spots.value(path))
        if (spot.window && spot.window != noted.window)
            kept.append(spot);
    kept.append(noted);
    m_spots.insert(path, kept);
    // A path that is never noted again would keep its spots, so each 2000th note sweeps the whole
    // table.
    if (++m_notes % 2000 == 0)
        prune(QDateTime::currentDateTimeUtc());
}

void FlightSpots::leave(const QString &path, QObject *window)
{
    const auto found = m_spots.find(path);
    if (!window || found == m_spots.end())
        return;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (Spot &spot : *found)
        if (spot.window == window)
            spot.left = now;
}

void FlightSpots::prune(const QDateTime &now)
{
    for (auto it = m_spots.begin(); it != m_spots.end();) {
        QList<Spot> kept;
        // The 12 s kept here must stay above the 3 s that frame() accepts, or usable places would
        // be lost.
        for (const Spot &spot : std::as_const(*it))
            if (spot.window && (!spot.left || spot.left->msecsTo(now) < 12'000))
                kept.append(spot);
        if (kept.isEmpty()) {
            it = m_spots.erase(it);
        } else {
            *it = kept;
            ++it;
        }
    }
}

std::optional<QRectF> FlightSpots::frame(const QString &path, const QDateTime &now) const
{
    struct Candidate {
        QRectF screen;
        int level = 0;
        bool shown = false;
    };
    std::optional<Candidate> pick;
    for (const Spot &spot : m_spots.value(path)) {
        if (!spot.window)
            continue;
        if (spot.left && spot.left->msecsTo(now) > 3'000)
            continue;
        const std::optional<WindowPlace> place = m_reader(spot.window.data());
        if (!place)
            continue;
        const QRectF screen = flightSpotsItemFrame(spot).value_or(spot.frame).translated(place->origin);
        if (screen.width() <= 1 || screen.height() <= 1)
            continue;
        const Candidate candidate { screen, place->level, !spot.left };
        // A shown spot at level 0 beats a left one at level 1; between two shown spots, level 1
        // beats level 0. On a tie the pick stays, so the earlier spot in the list wins.
        if (!pick || (!pick->shown && candidate.shown)
            || (pick->shown == candidate.shown && candidate.level > pick->level))
            pick = candidate;
    }
    if (!pick)
        return std::nullopt;
    return pick->screen;
}

QImage FlightSpots::picture(const QString &path)
{
    if (std::optional<QImage> best = ThumbnailCache::shared().bestImage(path))
        return *best;
    return SystemIcon::shared().file(path, std::nullopt).pixmap(QSize(64, 64)).toImage();
}

} // namespace orvane::design
