// The application delegate: names the application, sets its look and opens the main window.
#pragma once

#include "Orvane_Quon/Startup/QuonLaunch.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>

#include <memory>

class QQmlApplicationEngine;

namespace orvane {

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

    // Keeps the launch options and shows the main window. Answers false when the window could not be
    // made (its QML failed to load; the reasons have been logged).
    bool applicationDidFinishLaunching(const QuonLaunch &launch);

    // Brings the main window forward, making it the first time. False when it could not be made.
    bool showMainWindow();

    const QuonLaunch &launch() const { return m_launch; }
    QQuickWindow *window() const { return m_window; }

private:
    bool makeMainWindow();

    QuonLaunch m_launch;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_window;
};

} // namespace orvane
