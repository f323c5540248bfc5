// The main window on a laptop's 1366 × 768 screen, where the asked 1320 × 880 points do not fit.
#include "Orvane_Quon/Startup/QuonDelegate.h"
#include "tests/Orvane_Quon/OffscreenScreens.h"
#include "tests/Support/ScopedUserHome.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane::quon {
namespace {

TEST(QuonSmallScreenTest, TheMainWindowFitsIntoTheScreensFreeArea)
{
    // The window's frame is kept in the user's settings: a frame saved by an earlier run (or by the
    // user) would be put back instead of the fitted one.
    const test::ScopedUserHome home;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QuonDelegate delegate;
    delegate.applicationWillFinishLaunching();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    ASSERT_TRUE(delegate.applicationDidFinishLaunching(QuonLaunch {}));
    QQuickWindow *window = delegate.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    const QRect available = window->screen()->availableGeometry();
    ASSERT_EQ(available.size(), QSize(1366, 768));
    const QMargins frame = window->frameMargins();
    ASSERT_FALSE(frame.isNull()) << "the screen gives windows a frame";
    EXPECT_TRUE(QTest::qWaitFor([&] { return available.contains(window->frameGeometry()); }, 2000));
    EXPECT_EQ(window->frameGeometry().top(), available.top()) << "the title bar starts on the first line";
    EXPECT_EQ(window->width(), 1320) << "the width fits and stays as asked";
    EXPECT_EQ(window->height(), 768 - frame.top() - frame.bottom());
}

} // namespace
} // namespace orvane::quon
