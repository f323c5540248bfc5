#include "OrvaneDesign/Chrome/WheelStep.h"

#include "OrvaneDesign/Chrome/Appearance.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QStyleHints>
#include <QWheelEvent>
#include <QtQuick/private/qquickflickable_p.h>

#include <algorithm>

namespace orvane::design {

namespace {

// The extents of a view (its header, margins and origin counted, as each kind of view counts them) are
// the view's own protected business; this reads them without changing how the view works.
struct Extents : QQuickFlickable {
    static qreal top(const QQuickFlickable *view) { return -(view->*(&Extents::minYExtent))(); }
    static qreal bottom(const QQuickFlickable *view) { return -(view->*(&Extents::maxYExtent))(); }
    static qreal left(const QQuickFlickable *view) { return -(view->*(&Extents::minXExtent))(); }
    static qreal right(const QQuickFlickable *view) { return -(view->*(&Extents::maxXExtent))(); }
    static bool vertical(const QQuickFlickable *view) { return (view->*(&Extents::yflick))(); }
    static bool horizontal(const QQuickFlickable *view) { return (view->*(&Extents::xflick))(); }
};

// The body text's size of the interface's text styles, from the engine's TextStyle; the application's
// font's when the view has no engine that knows it.
double bodyLine(const QQuickItem *view)
{
    QFont font = QGuiApplication::font();
    font.setFamily(Appearance::shared().fontFamily());
    if (QQmlEngine *engine = view ? qmlEngine(view) : nullptr) {
        static const int style = qmlTypeId("OrvaneDesign", 1, 0, "TextStyle");
        if (auto *styles = style >= 0 ? engine->singletonInstance<QObject *>(style) : nullptr) {
            const int body = styles->property("body").toInt();
            if (body > 0)
                font.setPixelSize(body);
        }
    }
    return QFontMetricsF(font).lineSpacing();
}

// Moves `position` by `distance` within [start, end]; the moved position, or none when it cannot move.
std::optional<qreal> moved(qreal position, qreal distance, qreal start, qreal end)
{
    const qreal to = std::clamp(position + distance, start, std::max(start, end));
    if (qAbs(to - position) < 0.5)
        return std::nullopt;
    return to;
}

} // namespace

void WheelStep::install()
{
    static WheelStep *installed = nullptr;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new WheelStep(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(installed);
}

double WheelStep::notchPixels(const QQuickItem *view)
{
    return std::max(1, QGuiApplication::styleHints()->wheelScrollLines()) * bodyLine(view);
}

bool WheelStep::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto *view = qobject_cast<QQuickFlickable *>(watched);
    auto *wheel = static_cast<QWheelEvent *>(event);
    // A touchpad's distances are pixels already, and its phases drive Qt's own momentum.
    if (!view || !view->isInteractive() || !wheel->pixelDelta().isNull()
        || wheel->phase() != Qt::NoScrollPhase)
        return false;
    const double notch = notchPixels(view);
    const QPoint angle = wheel->angleDelta();
    // A notch up (a positive angle) shows what lies above: the content moves down.
    if (angle.y() != 0 && Extents::vertical(view)) {
        if (const auto to = moved(view->contentY(), -angle.y() / 120.0 * notch, Extents::top(view),
                                  Extents::bottom(view))) {
            view->setContentY(*to);
            wheel->accept();
            return true;
        }
    } else if (angle.x() != 0 && Extents::horizontal(view)) {
        if (const auto to = moved(view->contentX(), -angle.x() / 120.0 * notch, Extents::left(view),
                                  Extents::right(view))) {
            view->setContentX(*to);
            wheel->accept();
            return true;
        }
    }
    // At its end the view leaves the notch to the scroll view around it.
    return false;
}

} // namespace orvane::design
