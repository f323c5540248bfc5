// Places the main window when it is made and, on a normal launch, keeps its placement for the next one
// (Orvane_Quon/Startup/WindowFrame.h): the placement kept for the window's screen is brought back, its
// frame kept within the screen's free area and maximised again when it was; the frame is kept a moment
// after the person stops moving or resizing the window, the maximised state as soon as it changes. A run
// no person can see (the offscreen platform) keeps its placement under its own screen, never in another
// screen's place. Main thread; lives no longer than the window.
#pragma once

#include "Orvane_Quon/Settings/SettingsStore.h"
#include "Orvane_Quon/Startup/WindowFrame.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <memory>

namespace orvane::quon {

class WindowPlacer : public QObject {
    Q_OBJECT

public:
    // How long after the last move or resize the frame is kept.
    static constexpr std::chrono::milliseconds savingPause { 500 };

    // Places `window`: with `store` (a normal launch whose size was not asked) as kept for its screen,
    // else, and when nothing was kept for that screen, at `size` centred in the free area; never smaller
    // than `minimum`.
    WindowPlacer(QQuickWindow &window, std::unique_ptr<SettingsStore> store, QSize size, QSize minimum,
                 QObject *parent = nullptr);

    // Gives the window the content size `size` as far as the screen's free area allows, centred there.
    static void fitOnScreen(QQuickWindow &window, QSize size, QSize minimum);

private:
    void keep(bool maximised);

    QPointer<QQuickWindow> m_window;
    std::unique_ptr<SettingsStore> m_store;
    QSize m_minimum;
    QTimer m_saving;
    // The frame of the window's normal state, which a maximised window returns to.
    QRect m_normalFrame;
};

} // namespace orvane::quon
