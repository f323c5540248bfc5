// The application's tray icon and the panel that opens under it. The icon is the still orb; a click
// (or the global shortcut) toggles the panel. The panel is made on the first opening and then only
// hidden and shown; it follows its content's height, closes on Escape, on its own close action and
// when it loses the focus (a click elsewhere). Where the desktop has no tray the item is not made and
// the application works from its window. Main thread only; needs a QApplication for the tray.
#pragma once

#include "Orvane_Quon/QuonPanel/PanelModel.h"
#include "Orvane_Quon/QuonPanel/PanelSession.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <memory>
#include <optional>

class QQmlEngine;
class QQuickView;
class QSystemTrayIcon;

namespace orvane {
class Clock;
class LibraryProviding;
} // namespace orvane

namespace orvane::quon {

class PanelSearch;

class QuonMenuBarItem : public QObject {
    Q_OBJECT

public:
    // What the application hands the item once its live services and models are ready.
    struct Made {
        PanelServices services;
        LibraryProviding *library = nullptr;
        QString downloadsFolder; // the XDG download folder, or the sandbox's "Downloads"
        QString home; // the home folder the services were made for, which the panel's views show
        Clock *clock = nullptr; // the system clock when none
        PanelSession::Reading reading;
        std::function<void(bool)> setPanelOpen;
    };

    // The one call the application makes at start-up: the item with its tray icon shown, or none when
    // the desktop has no tray (said once on the log). Starts the meter of the application's own use.
    static QuonMenuBarItem *install(Made made, QObject *parent);
    // Prepares an engine for the panel's view: the application's and the pages' QML types and the
    // still orb's pictures ("image://stillorb/idle").
    static void installPanelView(QQmlEngine &engine);
    // Whether this desktop shows tray icons (false without a QApplication).
    static bool trayAvailable();

    QuonMenuBarItem(Made made, QObject *parent = nullptr);
    ~QuonMenuBarItem() override;

    // The tray icon's click and the global shortcut: closes a visible panel, else opens it.
    void toggle();
    void openPanel(std::optional<QRectF> anchor);
    void closePanel();
    bool isOpen() const;

    PanelSearch &search() const { return *m_search; }
    PanelModel &model() const { return *m_model; }
    PanelSession &session() const { return *m_session; }
    // The panel's window once made.
    QQuickView *panel() const { return m_panel.get(); }
    void showTrayIcon();

private:
    void makePanel();
    void resizePanel(double height);
    std::optional<QRectF> clickAnchor() const;

    PanelSearch *m_search = nullptr;
    PanelSession *m_session = nullptr;
    PanelModel *m_model = nullptr;
    std::unique_ptr<QQuickView> m_panel;
    std::unique_ptr<QQmlEngine> m_engine;
    QString m_home;
    QSystemTrayIcon *m_tray = nullptr;
    bool m_growsUp = false;
    // When the panel last closed because it lost the focus.
    QElapsedTimer m_focusLost;
    // Where the panel last opened.
    std::optional<QRectF> m_anchor;
    // The panel closed while its Balance the Load asked its question in the main window: it opens
    // again where it was once the question is answered, to show what was done.
    bool m_reopensAfterQuestion = false;
};

} // namespace orvane::quon
