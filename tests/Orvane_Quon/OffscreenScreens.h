// Gives the offscreen platform of a window test program the screens of the file ORVANE_TEST_SCREENS
// names, set before the test main makes the application, whichever way the program is started.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace orvane::testing {

inline const bool offscreenScreensSet
    = [] { return qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + ORVANE_TEST_SCREENS); }();

} // namespace orvane::testing
