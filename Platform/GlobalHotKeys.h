// Keys that reach this application whichever application is in front, on an X11 display: a passive
// grab of the key on the root window, with and without Caps Lock and Num Lock. The grab is held by a
// connection of its own, whose events are read on the thread that opened it. Wayland has no such grab
// for ordinary clients (an XWayland grab sees only X11 windows), so there none is offered.
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace orvane::platform {

class X11HotKeys {
public:
    // The X modifier masks a key is grabbed with.
    enum Modifier : quint16 { shift = 0x0001, control = 0x0004, alt = 0x0008, super = 0x0040 };

    // Opens the display (`display` empty: $DISPLAY). None without a display, or in a Wayland session
    // unless a display is named.
    static std::unique_ptr<X11HotKeys> open(const QString &display = {});
    ~X11HotKeys();
    X11HotKeys(const X11HotKeys &) = delete;
    X11HotKeys &operator=(const X11HotKeys &) = delete;

    // Grabs the key that types `keysym` with exactly `modifiers`; every press runs `action` on this
    // object's thread. False when the key is not on the keyboard or another client holds that grab.
    // Grabbing an id again first lets go of its earlier key.
    bool grab(quint32 id, quint32 keysym, quint16 modifiers, std::function<void()> action);
    // Lets go of the id's key; once this returns, another client can grab it.
    void release(quint32 id);

private:
    struct State;
    explicit X11HotKeys(std::unique_ptr<State> state);
    void readEvents();
    void readQueuedEventsLater();

    std::unique_ptr<State> m_state;
};

} // namespace orvane::platform
