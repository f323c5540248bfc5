/*
 * Plans, draws and runs the flight of pictures between their places on screen and the Trash. fly()
 * opens one overlay window, and for each item course() fixes the way, drawn() renders the picture
 * with its shadow, and poseAt() turns animation progress into position, tilt, scale and opacity.
 * The geometry and drawing steps keep no state, so they can be worked out without a window. A
 * shared Flight record counts landings, closes the window after the last one and then reports the
 * end.
 */
#include "OrvaneDesign/Flight/TrashFlight.h"

#include <QEasingCurve>
#include <QGuiApplication>
#include <QPainter>
#include <QPauseAnimation>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QSurfaceFormat>
#include <QVariantAnimation>
#include <QtMath>

#include <algorithm>
#include <memory>
#include <vector>

namespace orvane::design {

namespace {

QString &shownName()
{
    // One string behind a reference, so that AppName::set() changes what later calls of
    // AppName::value() return.
    static QString name = QStringLiteral("Orvane");
    return name;
}

} // namespace

QString AppName::value()
{
    return shownName();
}

void AppName::set(const QString &name)
{
    shownName() = name;
}

// With limit 12, 13 items come back as they are, while 15 or 20 items both give 13: twelve single
// pictures and one stack. Indexes of the result therefore no longer match the input from the limit
// on, and the stack's index stands for all the extras, including those beyond the third that are
// not drawn.
QList<TrashFlight::Item> TrashFlight::stackExtraItems(const QList<Item> &items, int limit)
{
    limit = std::max(0, limit);
    if (items.size() <= limit + 1)
        return items;
    const QList<Item> extra = items.mid(limit, 3);
    const qsizetype k = extra.size();
    const QRectF first = extra.first().frame;
    // Each layer behind the first adds 4 points: three extras over a 40 by 50 frame give a stack
    // of 48 by 58 points, drawn in 96 by 116 pixels.
    const double grow = 4.0 * double(k - 1);
    const QSizeF size(first.width() + grow, first.height() + grow);
    // Drawn at two pixels a point, so that the stack stays sharp on dense screens.
    QImage stacked((size * 2.0).toSize(), QImage::Format_ARGB32_Premultiplied);
    stacked.fill(Qt::transparent);
    {
        // The block ends the painter before the image is copied into the result.
        QPainter painter(&stacked);
        painter.scale(2.0, 2.0);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Painted from the back, so that the first extra ends on top. Each layer takes the first
        // one's size, whatever its own frame was.
        for (qsizetype j = k - 1; j >= 0; --j)
            painter.drawImage(QRectF(QPointF(4.0 * double(j), 4.0 * double(j)), first.size()),
                              extra.at(j).image);
    }
    QList<Item> result = items.mid(0, limit);
    result.append({ stacked, QRectF(first.topLeft(), size) });
    return result;
}

namespace {

// A picture already drawn with its shadow (`TrashFlight::drawn`), filling the item.
class TrashFlightPicture : public QQuickPaintedItem {
public:
    TrashFlightPicture(QImage image, QQuickItem *parent)
        : QQuickPaintedItem(parent)
        , m_image(std::move(image))
    {
        // The item is tilted in flight, and smoothing keeps its slanted edges from showing steps.
        setAntialiasing(true);
    }

    void paint(QPainter *painter) override
    {
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(0, 0, width(), height()), m_image);
    }

private:
    QImage m_image;
};

// The pointers are weak: a destroyed window leaves a null entry, which windowsShown() removes
// before it counts.
QList<QPointer<QQuickWindow>> &trashFlightWindows()
{
    static QList<QPointer<QQuickWindow>> windows;
    return windows;
}

// A cubic Bézier timing curve from (0, 0) to (1, 1) through two control points.
QEasingCurve trashFlightTiming(double x1, double y1, double x2, double y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The value of keyframes at `p`: `values` at `times`, each segment with its own timing (none: linear).
double trashFlightKeyframes(std::initializer_list<double> values, std::initializer_list<double> times,
                            const QList<QEasingCurve> &timings, double p)
{
    const std::vector<double> v(values), t(times);
    for (std::size_t i = 1; i < t.size(); ++i) {
        // The last segment is never skipped, so progress beyond the last time is clamped to the
        // final value.
        if (p > t[i] && i + 1 < t.size())
            continue;
        const double span = t[i] - t[i - 1];
        // Two equal times make a segment without length; it jumps straight to its end value
        // instead of dividing by zero.
        double u = span > 0 ? std::clamp((p - t[i - 1]) / span, 0.0, 1.0) : 1.0;
        if (qsizetype(i - 1) < timings.size())
            u = timings.at(qsizetype(i - 1)).valueForProgress(u);
        return v[i - 1] + (v[i] - v[i - 1]) * u;
    }
    return v.back();
}

// Blurs a plane of alpha values in place: three box passes each way, close to a Gaussian whose
// deviation is the box's radius.
void trashFlightBlur(std::vector<float> &alpha, int width, int height, int radius)
{
    if (radius <= 0)
        return;
    std::vector<float> line;
    // Runs over lines of equal length, where at(n, i) gives the cell at position i of line n. The
    // same code thus serves rows and columns.
    const auto blurLines = [&](int lines, int length, auto at) {
        line.resize(std::size_t(length));
        for (int n = 0; n < lines; ++n) {
            for (int round = 0; round < 3; ++round) {
                // The averages are written back in place, so each round reads from a copy, or it
                // would mix blurred values with unblurred ones.
                for (int i = 0; i < length; ++i)
                    line[std::size_t(i)] = at(n, i);
                // Cells beyond the ends count as transparent, so the shadow fades out towards the
                // border.
                const auto value
                    = [&](int i) { return i >= 0 && i < length ? double(line[std::size_t(i)]) : 0.0; };
                double sum = 0;
                for (int i = -radius; i <= radius; ++i)
                    sum += value(i);
                for (int i = 0; i < length; ++i) {
                    at(n, i) = float(sum / double(2 * radius + 1));
                    sum += value(i + radius + 1) - value(i - radius);
                }
            }
        }
    };
    const auto cell = [&](int x, int y) -> float & {
        return alpha[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    };
    blurLines(height, width, [&](int y, int x) -> float & { return cell(x, y); });
    blurLines(width, height, [&](int x, int y) -> float & { return cell(x, y); });
}

QPointF trashFlightBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, double u)
{
    const double a = 1 - u;
    return a * a * a * p0 + 3 * a * a * u * p1 + 3 * a * u * u * p2 + u * u * u * p3;
}

} // namespace

QRectF TrashFlight::windowRect(const QList<Item> &items, QPointF to, const QRectF &screen)
{
    // Starting from the destination keeps it inside the rectangle. A point (100, 1000) and a 64 by
    // 64 frame at (300, 200) span (100, 200) to (364, 1000), then (10, 110) to (454, 1090) with
    // the margin, and a screen 1080 high cuts the bottom to 1080.
    double left = to.x(), top = to.y(), right = to.x(), bottom = to.y();
    for (const Item &item : items) {
        left = std::min(left, item.frame.left());
        top = std::min(top, item.frame.top());
        right = std::max(right, item.frame.right());
        bottom = std::max(bottom, item.frame.bottom());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom)).adjusted(-90, -90, 90, 90).intersected(screen);
}

TrashFlight::Course TrashFlight::course(const Item &item, int index, QPointF windowOrigin, QPointF to,
                                        bool back, bool reduceMotion)
{
    Course c;
    c.start = item.frame.center() - windowOrigin;
    c.target = to - windowOrigin + QPointF(0, 4);
    const double side = std::max(item.frame.width(), item.frame.height());
    // A 22 point icon is enlarged by 2 and flies at 44 points; a side of 100 stays as it is. Sides
    // up to 1 take a fixed factor, which avoids dividing by nearly nothing.
    c.enlargement = side <= 1 ? 44.0 : side < 44 ? 44.0 / side : 1.0;
    c.bounds = item.frame.size() * c.enlargement;
    // Relative to the enlarged size: 44 points end at 16 / 44, about 0.36. The cap at 1 keeps a
    // small picture from growing at the Trash.
    c.endScale = std::min(1.0, 16.0 / std::max(c.bounds.width(), c.bounds.height()));
    // Neighbours lean to opposite sides.
    c.tilt = index % 2 == 0 ? -0.22 : 0.22;
    c.back = back;
    c.reduceMotion = reduceMotion;
    return c;
}

// Scale 1 means the enlarged bounds, so 1 / enlargement is the size the item has in its view. A
// flight out starts at that scale and a flight back ends at it, so the picture matches the item
// there without a jump.
TrashFlight::Pose TrashFlight::poseAt(const Course &c, double progress)
{
    const double p = std::clamp(progress, 0.0, 1.0);
    Pose pose;
    if (c.reduceMotion) {
        // The picture fades where it stands (going) or at the Trash (coming back), at its own size.
        pose.centre = c.back ? c.target : c.start;
        pose.scale = 1.0 / c.enlargement;
        pose.opacity = c.back ? p : 1.0 - p;
        return pose;
    }
    // It rises from its place, arcs over and drops onto the Trash; back along the mirrored way.
    const double above = c.target.y() - c.start.y();
    // The curve's upper control point lies 45% of the drop above the target, but at least 150
    // points. From (100, 200) to (600, 900) the drop is 700, so it is 315 above, at y 585, and the
    // first control point is (160, 154).
    const double liftY = c.target.y() - std::max(0.45 * above, 150.0);
    const QPointF near(c.start.x() + 0.12 * (c.target.x() - c.start.x()), c.start.y() - 46);
    // Straight above the target, so that the path meets the Trash vertically.
    const QPointF over(c.target.x(), liftY);
    if (c.back) {
        const double u = trashFlightTiming(0.2, 0.4, 0.4, 1.0).valueForProgress(p);
        pose.centre = trashFlightBezier(c.target, over, near, c.start, u);
    } else {
        const double u = trashFlightTiming(0.42, 0.0, 0.8, 0.85).valueForProgress(p);
        pose.centre = trashFlightBezier(c.start, near, over, c.target, u);
    }
    // The tilt peaks at 0.55 on the way out and at 1 - 0.55 on the way back.
    const double middle = c.back ? 0.45 : 0.55;
    pose.tilt = trashFlightKeyframes({ 0, c.tilt, 0 }, { 0, middle, 1 }, {}, p);
    const QEasingCurve easeOut = trashFlightTiming(0, 0, 0.58, 1), linear(QEasingCurve::Linear);
    const double small = 1.0 / c.enlargement;
    if (c.back) {
        // Coming back, the picture grows to full size by 0.28, holds it until 0.8 and then settles
        // to the item's own size. It fades in during the first 5%, where the way out fades during
        // the last 5%.
        pose.scale = trashFlightKeyframes({ c.endScale, 1, 1, small }, { 0, 0.28, 0.8, 1 },
                                          { easeOut, linear, trashFlightTiming(0.42, 0, 0.58, 1) }, p);
        pose.opacity = trashFlightKeyframes({ 0, 1, 1 }, { 0, 0.05, 1 }, {}, p);
    } else {
        pose.scale = trashFlightKeyframes({ small, 1, 1, c.endScale }, { 0, 0.2, 0.72, 1 },
                                          { easeOut, linear, trashFlightTiming(0.42, 0, 1, 1) }, p);
        pose.opacity = trashFlightKeyframes({ 1, 1, 0 }, { 0, 0.95, 1 }, {}, p);
    }
    return pose;
}

QImage TrashFlight::drawn(const QImage &picture, QSizeF bounds, double pixelRatio)
{
    static constexpr double shadowOpacity = 0.25, shadowBlur = 6.0, shadowDrop = 2.0;
    const double m = shadowMargin;
    // Bounds of 44 by 44 with 10 points of margin on each side, at ratio 2, make 128 by 128
    // pixels.
    const QSize pixels = ((bounds + QSizeF(2 * m, 2 * m)) * pixelRatio).toSize();
    QImage result(pixels, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    if (picture.isNull() || pixels.isEmpty())
        return result;
    // A 200 by 100 picture in bounds of 44 by 44 becomes 44 by 22 and is placed at (10, 21),
    // margin included.
    const QSizeF fitted = QSizeF(picture.size()).scaled(bounds, Qt::KeepAspectRatio);
    const QRectF place(
        QPointF(m + (bounds.width() - fitted.width()) / 2, m + (bounds.height() - fitted.height()) / 2),
        fitted);
    // The painter lives inside the call, so it has finished before the pixels are read or
    // overwritten below.
    const auto paint = [&](QImage &onto, QPointF by) {
        QPainter painter(&onto);
        painter.scale(pixelRatio, pixelRatio);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(place.translated(by), picture);
    };
    // The shadow is the picture's outline, lowered, blurred and darkened at a quarter.
    paint(result, QPointF(0, shadowDrop));
    const int w = pixels.width(), h = pixels.height();
    std::vector<float> alpha(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(result.constScanLine(y));
        for (int x = 0; x < w; ++x)
            alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)] = float(qAlpha(row[x]));
    }
    // The radius is in pixels and follows the ratio: 3 at ratio 1, 6 at ratio 2.
    trashFlightBlur(alpha, w, h, int(std::lround(shadowBlur / 2 * pixelRatio)));
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = qRgba(0, 0, 0,
                           std::clamp(int(std::lround(alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)]
                                                      * shadowOpacity)),
                                      0, 255));
    }
    // The second pass puts the picture itself over its shadow.
    paint(result, QPointF());
    // Set last, because the painters above scale by the ratio themselves and a ratio on the image
    // would apply it twice.
    result.setDevicePixelRatio(pixelRatio);
    return result;
}

int TrashFlight::windowsShown()
{
    QList<QPointer<QQuickWindow>> &windows = trashFlightWindows();
    windows.removeAll(nullptr);
    return int(windows.size());
}

void TrashFlight::fly(const QList<Item> &items, bool back, bool reduceMotion, std::optional<QPointF> to,
                      std::function<void(int index)> landed, std::function<void()> done)
{
    // Holds `done` by reference, so it serves the early exits before `done` is moved into the
    // flight. On these exits `landed` is not called for any item.
    const auto finish = [&done] {
        if (done)
            done();
    };
    // Wayland tells no client where anything is on screen: there is nowhere to fly from or to.
    if (items.isEmpty() || !to || QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        finish();
        return;
    }
    // The first item's screen decides for the whole flight: the window is cut to it and the
    // pictures are drawn at its pixel ratio.
    QScreen *screen = QGuiApplication::screenAt(items.first().frame.center().toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        finish();
        return;
    }
    const QRectF area = windowRect(items, *to, QRectF(screen->geometry()));

    auto *window = new QQuickWindow;
    window->setObjectName(QStringLiteral("trash-flight"));
    window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                     | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus
                     | Qt::BypassWindowManagerHint);
    // The alpha channel must be asked for before the window is shown, or its background could not
    // be transparent.
    QSurfaceFormat format = window->format();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    window->setColor(Qt::transparent);
    window->setScreen(screen);
    window->setGeometry(area.toAlignedRect());
    trashFlightWindows().append(window);

    // Each picture lands once, also when its animation is cut short because the window went away.
    struct Flight {
        std::function<void(int)> landed;
        std::function<void()> done;
        QList<bool> hasLanded;
        qsizetype remaining = 0;
        QPointer<QQuickWindow> window;

        void land(int index)
        {
            // A sequence reports both when it finishes and when it is destroyed, and the second
            // report stops here. The flag is set before the callback, so a nested report for the
            // same index stops here too.
            if (hasLanded.at(index))
                return;
            hasLanded[index] = true;
            if (landed)
                landed(index);
            if (--remaining > 0)
                return;
            // Held weakly, since the landing may come from the window's own destruction. Otherwise
            // deletion is deferred, because this runs inside a signal of an animation the window
            // owns.
            if (window) {
                window->close();
                window->deleteLater();
            }
            if (done)
                done();
        }
    };
    auto flight = std::make_shared<Flight>();
    flight->landed = std::move(landed);
    flight->done = std::move(done);
    flight->hasLanded = QList<bool>(items.size(), false);
    flight->remaining = items.size();
    flight->window = window;

    // Read back from the window, whose rectangle was rounded outwards to whole pixels; using the
    // unrounded area would shift the pictures.
    const QPointF origin = window->geometry().topLeft();
    const double seconds = length(reduceMotion);
    for (int i = 0; i < items.size(); ++i) {
        const Course course = TrashFlight::course(items.at(i), i, origin, *to, back, reduceMotion);
        auto *picture = new TrashFlightPicture(
            drawn(items.at(i).image, course.bounds, screen->devicePixelRatio()), window->contentItem());
        picture->setSize(course.bounds + QSizeF(2 * shadowMargin, 2 * shadowMargin));
        const auto place = [picture, course](double progress) {
            const Pose pose = poseAt(course, progress);
            // An item scales and turns about its centre by default, so placing the top-left corner
            // half a size away keeps the centre on the path.
            picture->setPosition(pose.centre - QPointF(picture->width(), picture->height()) / 2);
            picture->setRotation(-qRadiansToDegrees(pose.tilt)); // Qt turns clockwise
            picture->setScale(pose.scale);
            picture->setOpacity(pose.opacity);
        };
        place(0.0); // waiting for its turn, the picture shows its first pose

        auto *sequence = new QSequentialAnimationGroup(window);
        // Starts are 60 ms apart and the pause comes before the motion, so the thirteenth picture
        // starts after 720 ms and lands at about 1.5 s.
        sequence->addPause(int(i * stagger * 1000.0));
        auto *motion = new QVariantAnimation(sequence);
        motion->setStartValue(0.0);
        motion->setEndValue(1.0);
        motion->setDuration(int(seconds * 1000.0));
        QObject::connect(motion, &QVariantAnimation::valueChanged, picture,
                         [place](const QVariant &value) { place(value.toDouble()); });
        sequence->addAnimation(motion);
        QObject::connect(sequence, &QAbstractAnimation::finished, window, [flight, i] { flight->land(i); });
        // Connected without a context object: with the window as context, the connection would be
        // cut before the window deletes its animations, and a flight cut short would never report
        // its end.
        QObject::connect(sequence, &QObject::destroyed, [flight, i] { flight->land(i); });
        // The sequence deletes itself when it stops, while its picture stays in the window until
        // the last one has landed.
        sequence->start(QAbstractAnimation::DeleteWhenStopped);
    }
    window->show();
}

// Passing this empty answer on to TrashFlight::fly() makes `done` run at once, without a window.
std::optional<QPointF> DockTrash::location()
{
    return std::nullopt;
}

} // namespace orvane::design
