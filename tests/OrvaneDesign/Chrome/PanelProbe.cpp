// Shows a panel and an ordinary window made by the window factory on the X display of its environment,
// writes "panel ID" and "window ID" (X window ids) on standard output, and stays until its standard
// input closes, so that a test can look at the windows from another client of the display. With the
// argument "menu-panel" it makes a menu panel instead and writes "menu-panel" with whether the design
// sees the display composited and the alpha of the window's own colour.
#include "OrvaneDesign/Chrome/Appearance.h"
#include "OrvaneDesign/Chrome/OrvaneWindow.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QTest>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    using orvane::design::OrvaneWindow;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication application(argc, argv);

    if (argc > 1 && qstrcmp(argv[1], "menu-panel") == 0) {
        QQuickWindow menuPanel;
        OrvaneWindow::make(menuPanel, OrvaneWindow::Kind::menuPanel, QSize(300, 200), std::nullopt);
        const QByteArray facts = "menu-panel "
            + QByteArray::number(orvane::design::Appearance::shared().composited()) + ' '
            + QByteArray::number(menuPanel.color().alpha()) + '\n';
        std::fputs(facts.constData(), stdout);
        std::fflush(stdout);
        return 0;
    }
    QQuickWindow panel;
    OrvaneWindow::make(panel, OrvaneWindow::Kind::panel, QSize(300, 200), std::nullopt);
    QQuickWindow window;
    OrvaneWindow::make(window, OrvaneWindow::Kind::window, QSize(400, 300), QSize(200, 100));
    panel.show();
    window.show();
    if (!QTest::qWaitForWindowExposed(&panel) || !QTest::qWaitForWindowExposed(&window))
        return 1;
    const QByteArray ids = "panel " + QByteArray::number(panel.winId()) + "\nwindow "
        + QByteArray::number(window.winId()) + '\n';
    std::fputs(ids.constData(), stdout);
    std::fflush(stdout);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            application.quit();
    });
    return application.exec();
}
