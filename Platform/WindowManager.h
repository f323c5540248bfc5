// Stands in for NSWorkspace's frontmostApplication and its didActivateApplication notification, and for
// NSRunningApplication's isHidden, activate and terminate, the quit request that lets an app ask about
// unsaved work. On Linux the window manager says which window is active (EWMH _NET_ACTIVE_WINDOW on the root
// window, changed with a PropertyNotify) and whose it is (_NET_WM_PID), and closes a window politely when
// asked with a _NET_CLOSE_WINDOW message, so the app can ask to save first. This works over X11 (xcb), and
// for the X11 clients of a Wayland session through XWayland; without an X display none of it is available.
#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace orvane::platform {

class WindowManagerLink {
public:
    virtual ~WindowManagerLink() = default;

    // Whether there is a display whose window manager says which window is active.
    virtual bool isAvailable() const = 0;
    // The process of the active window, none when there is none or it does not say.
    virtual std::optional<qint32> activePid() const = 0;
    // Whether the process has a window that the window manager lists.
    virtual bool hasWindows(qint32 pid) const = 0;
    // Asks the window manager to close every window of the process; true when at least one request
    // went out, false when none could be asked (no display, a window manager without
    // _NET_CLOSE_WINDOW, or no window of that process).
    virtual bool askToClose(qint32 pid) = 0;
    // Whether every window the window manager lists for the process is hidden (_NET_WM_STATE_HIDDEN:
    // minimised, or on no visible workspace); false without windows or display.
    virtual bool isHidden(qint32 pid) const = 0;
    // Asks the window manager to make the process's first window the active one (a _NET_ACTIVE_WINDOW
    // message); true when the request went out.
    virtual bool bringForward(qint32 pid) = 0;
    // Calls `activated` with the process of each newly active window, on a thread of its own, until the
    // link ends. Does nothing without a display. Call it once.
    virtual void watchActivations(std::function<void(qint32 pid)> activated) = 0;
};

// The link to the X display named by `display` (DISPLAY when empty).
class XcbWindowManager final : public WindowManagerLink {
public:
    explicit XcbWindowManager(QByteArray display = {});
    ~XcbWindowManager() override;
    XcbWindowManager(const XcbWindowManager &) = delete;
    XcbWindowManager &operator=(const XcbWindowManager &) = delete;

    bool isAvailable() const override;
    std::optional<qint32> activePid() const override;
    bool hasWindows(qint32 pid) const override;
    bool askToClose(qint32 pid) override;
    bool isHidden(qint32 pid) const override;
    bool bringForward(qint32 pid) override;
    void watchActivations(std::function<void(qint32 pid)> activated) override;

private:
    struct Connection;
    struct Watcher;

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Watcher> m_watcher;
};

} // namespace orvane::platform
