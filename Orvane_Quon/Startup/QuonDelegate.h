// The application delegate: names the application, sets its look and opens the main window.
#pragma once

#include "OrvaneDesign/Files/FileViewReaders.h"
#include "OrvaneQuonLive/Making/OrvaneQuon.h"
#include "OrvaneTools/Files/FileViewReader.h"
#include "Orvane_Quon/QuonPanel/PanelModel.h"
#include "Orvane_Quon/Root/QuonProduct.h"
#include "Orvane_Quon/Root/QuonState.h"
#include "Orvane_Quon/Settings/SettingsStore.h"
#include "Orvane_Quon/Startup/QuonLaunch.h"

#include <QCoroTask>
#include <QFuture>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <functional>
#include <memory>
#include <optional>

class QQmlApplicationEngine;
class QQmlComponent;
class QTimer;

namespace orvane::platform {
class ScreenLock;
}
namespace orvane::machineui {
class HotKey;
class HotKeyRegistering;
} // namespace orvane::machineui

namespace orvane::quon {

class QuonMenu;
class QuonMenuBarItem;
class WindowPlacer;

// Lives on the main thread for the life of the process. The main window, once made, is kept: closing it
// hides it, and showing it again brings the same window back.
class QuonDelegate : public QObject {
    Q_OBJECT

public:
    explicit QuonDelegate(QObject *parent = nullptr);
    ~QuonDelegate() override;

    // Before any window: the application's name, the Qt Quick Controls style and the type face. Needs the
    // QGuiApplication to exist.
    void applicationWillFinishLaunching();
    // The one look on every desktop, before the first QML engine: the Basic style, which draws
    // everything itself and follows no platform theme, and the type face when it is installed. The
    // screenshot program pictures every view in it too.
    static void useTheLook();

    // Keeps the launch options and shows the main window. Answers false when the window could not be
    // made (its QML failed to load; the reasons have been logged).
    bool applicationDidFinishLaunching(const QuonLaunch &launch);

    // Brings the main window forward, making it the first time, and raises it in the state it is in
    // (maximised stays maximised); a minimised window gets back the state it had. False when it could
    // not be made.
    bool showMainWindow();

    const QuonLaunch &launch() const { return m_launch; }
    QQuickWindow *window() const { return m_window; }
    QuonState &state() { return m_state; }
    // The main menu's commands.
    QuonMenu *menu() const { return m_menu; }
    // The root model, which holds the live services; none before start-up has made them, or when it failed.
    QuonProduct *product() const { return m_product.get(); }

    // What the menu bar panel is handed: the root model's live models, the naming of its busy rows and
    // the ways to the main window. Only once the root model is made.
    PanelServices panelServices();

    // Keeps the start-up at its starting phase (the screenshot tool pictures that screen this way).
    void setHoldsStartup(bool holds) { m_holdsStartup = holds; }
    // The wall clock the health record files its minutes by, in place of the current date (tests move
    // it on); set before start-up makes the services.
    void setRecordClock(std::function<QDateTime()> clock) { m_recordClock = std::move(clock); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QIcon windowIcon();
    bool makeMainWindow();
    // Starts reading the shell's file, and every file the shell uses, on QML's loader thread, and hands
    // the window the shell it is then made from: once the window's first frame is out, or once the root
    // model is made, whichever comes first (a window never exposed draws no frame). Once only.
    void readShell();
    // Connects to the buses and asks whether the screen is locked, without waiting for the answer: once the
    // window's first frame is out, or once the root model is made, whichever comes first. Once only.
    void askScreenLock();
    // Shown, not minimised, exposed and not behind a locked screen.
    bool windowCanBeSeen() const;
    // Tells the root model whether the window can be seen now.
    void windowVisibilityChanged();
    // Makes what the ready screens need: the live services (made off the main thread), the settings
    // store of the run (the user's own, or a sandbox's "settings.plist") and the root model, then moves
    // the phase on; a failure's sentence goes to the failed screen.
    QCoro::Task<> finishStartup();
    // The phase moves on to the ready screens, with the menu bar item.
    void becomeReady();
    // The menu bar item with its panel (where the desktop has a tray) and the global shortcut, which
    // opens the panel, or the main window where there is no tray.
    void installMenuBarItem();
    // The window's views get the home folder and the apps the services were made with.
    void handServicesToViews();
    void summon();

    // The file views read the disk through the tools' reader while the delegate lives (first, so that it
    // outlives every view).
    const design::fileViewReaders::Using m_fileReader { std::make_shared<tools::FileViewReader>() };
    QuonState m_state;
    // Set once the delegate goes. The root model settles its work as it goes, which still delivers the
    // delegate's queued calls and the window's last events: by then the window pointer is gone and the
    // root model half gone, so they must reach neither. (Declared before the root model, which outlives
    // every member declared after it.)
    bool m_going = false;
    std::unique_ptr<QuonProduct> m_product;
    // The start-up's work on a worker (making the services, reading the home's first figures), waited
    // for when the application goes before it is done: the process must not end under it.
    QFuture<void> m_startupWork;
    QuonMenu *m_menu = nullptr;
    bool m_holdsStartup = false;
    std::function<QDateTime()> m_recordClock;

    QuonLaunch m_launch;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    // The shell's file being read or read, owned by the window.
    QPointer<QQmlComponent> m_shell;
    // Where the window goes when made, and what a normal launch keeps of its placement.
    QPointer<WindowPlacer> m_placer;
    // The window's state the last time it was not minimised, which showing a minimised window brings back.
    Qt::WindowStates m_shownStates;
    // The wait after the page changes before what the page left behind is handed back.
    QTimer *m_pageRelief = nullptr;
    std::unique_ptr<platform::ScreenLock> m_screenLock;
    QPointer<QuonMenuBarItem> m_menuBarItem;
    std::unique_ptr<machineui::HotKeyRegistering> m_hotKeys;
    std::unique_ptr<machineui::HotKey> m_hotKey;
};

} // namespace orvane::quon
