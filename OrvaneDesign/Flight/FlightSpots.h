// Where each file path is shown on screen right now, so that a picture flying to the Trash starts where
// the user sees the file. A file view notes its frame in its window's scene (and again on every change)
// and leaves when it disappears (`FlightSpot` does this for any item); `frame` picks among the notes of a
// path the one place that is really visible and on top, reading a noted item's place as it is then, so
// that a list scrolled since still gives the right place. Windows and items are held weakly. Main thread
// only.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <qqmlintegration.h>

#include <functional>
#include <optional>

class QQuickItem;

namespace orvane::design {

class FlightSpots : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The flight spots are one registry of the process.")

public:
    // What a window says of itself: where its scene lies on screen and how high it floats; none while
    // it is hidden, minimised or covered.
    struct WindowPlace {
        QPointF origin;
        int level = 0;
    };
    using WindowReader = std::function<std::optional<WindowPlace>(QObject *window)>;

    struct Spot {
        QPointer<QObject> window;
        QRectF frame; // in the window's scene, when noted
        std::optional<QDateTime> left;
        QPointer<QQuickItem> item; // the item shown there, whose place in that window wins over `frame`
    };

    explicit FlightSpots(WindowReader reader = {}, QObject *parent = nullptr);

    static FlightSpots &shared();

    Q_INVOKABLE void note(const QString &path, QObject *window, const QRectF &frame);
    // Notes an item's place in its window.
    void note(const QString &path, QObject *window, QQuickItem *item);
    Q_INVOKABLE void leave(const QString &path, QObject *window);
    // The frame on screen to start a flight from: a place still shown wins over one that left (and
    // serves for 3 s after), the higher window wins among equals, then the earlier note.
    std::optional<QRectF> frame(const QString &path, const QDateTime &now) const;
    // The thumbnail cache's best picture of the path, else the file's icon.
    static QImage picture(const QString &path);

    const QHash<QString, QList<Spot>> &spots() const { return m_spots; }
    void prune(const QDateTime &now);

    // The place of a Qt Quick window as the desktop reports it.
    static std::optional<WindowPlace> placeOf(QObject *window);

private:
    void note(const QString &path, const Spot &spot);

    WindowReader m_reader;
    QHash<QString, QList<Spot>> m_spots;
    qint64 m_notes = 0;
};

} // namespace orvane::design
