// Pictures of removed items flying from where they are shown into the Trash, and back out on undo;
// the application's shown name. On Linux no desktop publishes where its Trash sits, so
// `DockTrash::location` answers none and a flight without a destination does not run; the pictures
// fly in a frameless, click-through overlay window only where global coordinates exist (X11).
#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QWindow;

namespace orvane::design {

struct AppName {
    AppName() = delete;
    // "Orvane" until the start-up sets the full name.
    static QString value();
    static void set(const QString &name);
};

struct TrashFlight {
    TrashFlight() = delete;

    // A picture and its frame on screen (global coordinates, y downward).
    struct Item {
        QImage image;
        QRectF frame;
    };

    static constexpr double stagger = 0.06; // seconds between the starts of two pictures
    static constexpr double duration = 0.78; // seconds one picture flies
    static constexpr int itemLimit = 12; // pictures that fly one by one before the rest are stacked

    // The first `limit` items unchanged; from two extra items on, the first three extras folded into one
    // stacked picture (each layer 4 points right and down of the one above it, the first on top) whose
    // top-left corner is the first extra item's.
    static QList<Item> stackExtraItems(const QList<Item> &items, int limit);

    // Flies the items to the point (or back out of it), calling `landed` with each item's index and
    // `done` once all have landed. Returns at once; without items, a destination, a screen or a desktop
    // that gives global coordinates (Wayland gives none), `done` runs at once and nothing flies. The
    // pictures fly in one frameless, click-through window above all others, gone once all have landed.
    static void fly(const QList<Item> &items, bool back, bool reduceMotion, std::optional<QPointF> to,
                    std::function<void(int index)> landed, std::function<void()> done);

    // The flight window's rectangle: the items' frames and the point, grown by 90 points on every side
    // and cut to the screen.
    static QRectF windowRect(const QList<Item> &items, QPointF to, const QRectF &screen);

    // One picture's way, in the flight window's coordinates (y downward).
    struct Course {
        QPointF start; // the centre of the item where it is shown
        QPointF target; // 4 points below the point flown to
        QSizeF
            bounds; // the picture's drawn size: its frame, enlarged so its longer side is 44 points at least
        double enlargement = 1.0; // bounds ÷ frame
        double endScale = 1.0; // the scale that leaves the picture 16 points long at the Trash
        double tilt = 0.0; // radians at the height of the flight, counter-clockwise positive
        bool back = false;
        bool reduceMotion = false;
    };
    // Where and how a picture is drawn at a moment of its flight.
    struct Pose {
        QPointF centre;
        double tilt = 0.0; // radians, counter-clockwise positive
        double scale = 1.0;
        double opacity = 1.0;
    };

    static Course course(const Item &item, int index, QPointF windowOrigin, QPointF to, bool back,
                         bool reduceMotion);
    // The pose at `progress` (0 to 1) of the picture's own flight time.
    static Pose poseAt(const Course &course, double progress);
    // Seconds one picture flies.
    static double length(bool reduceMotion) { return reduceMotion ? 0.25 : duration; }
    // A flying picture casts a shadow (black at a quarter, blurred over 6 points, 2 points lower); it is
    // drawn `shadowMargin` points larger than its bounds on every side to hold it.
    static constexpr double shadowMargin = 10.0;
    // The picture fitted into `bounds` (points, proportions kept, centred) over its shadow, at
    // `pixelRatio` pixels a point, so that it is sharp on the flight's screen.
    static QImage drawn(const QImage &picture, QSizeF bounds, double pixelRatio);
    // The flight windows on screen now.
    static int windowsShown();
};

struct DockTrash {
    DockTrash() = delete;
    // Where the Trash sits on screen; none on Linux, whose desktops do not say.
    static std::optional<QPointF> location();
};

} // namespace orvane::design
