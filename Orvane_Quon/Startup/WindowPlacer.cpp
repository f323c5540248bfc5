/*
 * Places the main window when constructed, then saves where it goes for the next launch. A
 * placement kept for the window's screen decides the first geometry, otherwise the given size is
 * fitted to the screen. Afterwards, moves and resizes start a timer that saves the normal frame,
 * while maximising saves at once with the last normal frame known. Without a store the window is
 * placed but nothing is saved.
 */
#include "Orvane_Quon/Startup/WindowPlacer.h"

#include "OrvaneDesign/Chrome/OrvaneWindow.h"

#include <QScreen>

namespace orvane::quon {

WindowPlacer::WindowPlacer(QQuickWindow &window, std::unique_ptr<SettingsStore> store, QSize size,
                           QSize minimum, QObject *parent)
    : QObject(parent)
    , m_window(&window)
    , m_store(std::move(store))
    , m_minimum(minimum)
{
    const QScreen *screen = window.screen();
    std::optional<WindowPlacement> kept;
    if (m_store && screen)
        if (const auto words = m_store->strings(settingsKey::windowFrame))
            kept = placementOn(placementsFromWords(*words), screen->name(), screen->geometry());
    // The kept position is used only when the whole frame lies in the area the desktop leaves free
    // now; if a panel has since taken part of it, just the size is reused. `kept` is set only when
    // there is a screen, so `screen` is not null here.
    if (kept && screen->availableGeometry().contains(kept->frame))
        window.setGeometry(QRect(kept->frame.topLeft(), kept->frame.size().expandedTo(minimum)));
    else
        fitOnScreen(window, kept ? kept->frame.size().expandedTo(minimum) : size, minimum);
    // Read before the window is maximised, so that leaving that state and later saves have the
    // normal frame, not the full screen's.
    m_normalFrame = window.geometry();
    if (kept && kept->maximised) {
        // Taken as the window is mapped where the platform reads it then, else once it is shown.
        window.setWindowStates(Qt::WindowMaximized);
        connect(
            &window, &QWindow::visibleChanged, this,
            [this](bool visible) {
                if (visible && m_window && !(m_window->windowStates() & Qt::WindowMaximized))
                    m_window->showMaximized();
            },
            Qt::SingleShotConnection);
    }
    if (!m_store)
        return;

    // Each change starts the pause again, so a drag that moves the window a hundred times is
    // written once, after it rests.
    m_saving.setSingleShot(true);
    m_saving.setInterval(savingPause);
    connect(&m_saving, &QTimer::timeout, this, [this] {
        // Checked when the pause ends, because the window may have been hidden or maximised
        // meanwhile, and its geometry would then not be the normal one.
        if (m_window && m_window->isVisible() && m_window->visibility() == QWindow::Windowed) {
            m_normalFrame = m_window->geometry();
            keep(false);
        }
    });
    for (auto changed :
         { &QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged })
        connect(&window, changed, &m_saving, qOverload<>(&QTimer::start));
    // Minimised, hidden and full screen say nothing of where the window goes next time.
    connect(&window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMaximized)
            keep(true);
        else if (state == Qt::WindowNoState && m_window && m_window->isVisible())
            m_saving.start();
    });
}

void WindowPlacer::fitOnScreen(QQuickWindow &window, QSize size, QSize minimum)
{
    if (const QScreen *screen = window.screen()) {
        window.setGeometry(
            design::OrvaneWindow::fitted(size, minimum, screen->availableGeometry(), window.frameMargins()));
    }
}

void WindowPlacer::keep(bool maximised)
{
    const QScreen *screen = m_window ? m_window->screen() : nullptr;
    if (!screen || !m_store)
        return;
    QList<WindowPlacement> kept;
    // The list is read again at each save, so the placements of other screens are carried over.
    if (const auto words = m_store->strings(settingsKey::windowFrame))
        kept = placementsFromWords(*words);
    const WindowPlacement placement { screen->name(), screen->geometry(), m_normalFrame, maximised };
    static_cast<void>(
        m_store->setStrings(placementWords(keptWith(kept, placement)), settingsKey::windowFrame));
}

} // namespace orvane::quon
