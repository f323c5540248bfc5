// Pictures of the application's windows, for checking a view's look by eye.
#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <chrono>

class QQmlComponent;
class QQmlEngine;
class QQuickWindow;

namespace orvane::shot {

// Pictures what an X server without a compositing manager shows: what a window leaves transparent is
// black there. Also tells the design that nothing composites, before the windows are made.
void pictureWithoutCompositing();

struct ShotTiming {
    // How long to wait for every shown window to draw its first frame.
    std::chrono::milliseconds firstFrame { 20000 };
    // How long to let the windows keep drawing after that (images, layout, the phase moving on).
    std::chrono::milliseconds settle { 800 };
};

struct ShotResult {
    QStringList written; // paths of the PNG files written
    QStringList problems; // one sentence per window that gave no picture
};

// The file name (without ".png") for a window: its object name, else its title, else "window", in lower
// case with every run of other characters turned into one "-".
QString shotName(const QQuickWindow &window);

// Waits until every visible top-level Qt Quick window has drawn, lets them settle, then writes one PNG per
// window into `folder` (made when missing). Names that repeat get "-2", "-3", … appended.
ShotResult captureWindows(const QString &folder, const ShotTiming &timing);

// Makes the component's item with `properties` and shows it in `window`, which owns it; false with the
// component's errors in `problem` when it cannot be made.
bool showInWindow(QQmlComponent &component, const QVariantMap &properties, QQuickWindow &window,
                  QString &problem);

// Lets `engine` place the application's backdrop (`OrvaneBackdrop` of `import OrvaneQuon`), which each
// picture puts under its view as the main window puts it under its content.
void installBackdrop(QQmlEngine &engine);

} // namespace orvane::shot
