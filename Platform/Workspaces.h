// Stands in for a panel's collection behaviour "can join all spaces": on X11 a window shows on every
// workspace when its _NET_WM_DESKTOP is 0xFFFFFFFF (EWMH). A window that is not mapped yet carries the
// property, which the window manager reads when it maps the window; for a mapped window the window
// manager is asked with a _NET_WM_DESKTOP client message to the root window. Wayland has no such
// request, so there the caller gets false.
#pragma once

#include <QtGlobal>

struct xcb_connection_t;

namespace orvane::platform {

inline constexpr quint32 everyWorkspace = 0xFFFFFFFF;

// Puts the X11 window `window` of `connection` (the application's own link to the display) on every
// workspace. False without a usable connection or window.
bool joinEveryWorkspace(xcb_connection_t *connection, quint32 window);

// Whether a compositing manager runs for screen `screen` of the display: the owner of the selection
// "_NET_WM_CM_S" and the screen's number (EWMH). Without one, what a window leaves transparent shows
// black, not what lies behind it. False without a usable connection.
bool compositingManagerRuns(xcb_connection_t *connection, int screen);

} // namespace orvane::platform
