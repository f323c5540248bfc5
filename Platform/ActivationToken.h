// What lets a program this application hands something to (the file manager showing items, the program
// that opens an address) come to the front instead of opening behind the application's window: a token
// of the user's action, handed on in the started program's environment or with the bus call.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace orvane::platform {

struct ActivationToken {
    enum class Kind { wayland, x11 };
    Kind kind = Kind::x11;
    QString value;

    // The environment entry a started program reads the token from: "XDG_ACTIVATION_TOKEN=…" under
    // Wayland, "DESKTOP_STARTUP_ID=…" under X11.
    QByteArray environmentEntry() const;
    // The names of those entries, which a started program must not inherit from this process.
    static const QByteArray &waylandVariable();
    static const QByteArray &x11Variable();

    bool operator==(const ActivationToken &) const = default;
};

// Where a hand-over takes its token from, asked afresh at each hand-over; none: no token.
using ActivationTokens = std::function<std::optional<ActivationToken>()>;

// A token for a hand-over now on the X display `display` (empty: the one $DISPLAY names): a startup
// identifier ending in "_TIME" and the X server's time now, which is later than the user's action that
// asked for the hand-over, so the window manager lets the started program's window take the focus.
// None without an X display. (A Wayland compositor hands out its tokens only to a window of its own
// clients; this process asks none.)
std::optional<ActivationToken> x11ActivationToken(const QString &display = {});

} // namespace orvane::platform
