// A notch of a mouse wheel moves every scroll view of the application (each Flickable, ListView and
// GridView) by the desktop's wheel step: as many lines of body text as the desktop's wheel setting
// says, as the scroll views of the desktop's own programs do. Qt Quick's own handling turns a notch
// into a short flick of some twenty pixels. Touchpads, whose events carry pixel distances, keep Qt's
// handling, as do views that are not interactive.
#pragma once

#include <QObject>

class QQuickItem;

namespace orvane::design {

class WheelStep final : public QObject {
    Q_OBJECT

public:
    // Once per process; the design module's installation calls it.
    static void install();

    // The pixels one notch (an angle of 120) moves `view`: the desktop's wheel lines of the body text
    // of the view's QML engine.
    static double notchPixels(const QQuickItem *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace orvane::design
