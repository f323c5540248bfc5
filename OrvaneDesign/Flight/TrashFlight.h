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
    // `done` once all have landed. Returns at once; without a destination or a desktop that gives
    // global coordinates, `done` runs at once and nothing flies.
    static void fly(const QList<Item> &items, bool back, bool reduceMotion, std::optional<QPointF> to,
                    std::function<void(int index)> landed, std::function<void()> done);
};

struct DockTrash {
    DockTrash() = delete;
    // Where the Trash sits on screen; none on Linux, whose desktops do not say.
    static std::optional<QPointF> location();
};

} // namespace orvane::design
