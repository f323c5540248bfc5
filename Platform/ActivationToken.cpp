#include "Platform/ActivationToken.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

namespace orvane::platform {

namespace {

struct Disconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// The X server's time now: a property change on a window of our own comes back with the server's
// timestamp (no request answers with the time itself).
std::optional<quint32> serverTime(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_flush(connection);
    std::optional<quint32> time;
    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        const bool notified = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
        if (notified)
            time = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
        std::free(event);
        if (notified)
            break;
    }
    xcb_destroy_window(connection, window);
    xcb_flush(connection);
    return time;
}

} // namespace

QByteArray ActivationToken::environmentEntry() const
{
    return (kind == Kind::wayland ? waylandVariable() : x11Variable()) + '=' + value.toUtf8();
}

const QByteArray &ActivationToken::waylandVariable()
{
    static const QByteArray name("XDG_ACTIVATION_TOKEN");
    return name;
}

const QByteArray &ActivationToken::x11Variable()
{
    static const QByteArray name("DESKTOP_STARTUP_ID");
    return name;
}

std::optional<ActivationToken> x11ActivationToken(const QString &display)
{
    const QByteArray name = display.toLocal8Bit();
    if (name.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    // A server can drop a new client while it is busy (starting, or resetting after its last client
    // went): one more connection is asked before the hand-over goes without a token.
    std::optional<quint32> time;
    for (int attempt = 0; attempt < 2 && !time; ++attempt) {
        const std::unique_ptr<xcb_connection_t, Disconnect> connection(
            xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr));
        if (!xcb_connection_has_error(connection.get()))
            time = serverTime(connection.get());
    }
    if (!time)
        return std::nullopt;
    // Unique per hand-over, as the startup-notification rules ask.
    static std::atomic<quint64> handedOver = 0;
    QString program
        = QCoreApplication::instance() ? QCoreApplication::applicationName().toLower() : QString();
    for (QChar &c : program)
        if (!c.isLetterOrNumber())
            c = u'-';
    if (program.isEmpty())
        program = QStringLiteral("orvane");
    return ActivationToken {
        ActivationToken::Kind::x11,
        QStringLiteral("%1-%2-%3_TIME%4").arg(program).arg(::getpid()).arg(++handedOver).arg(*time)
    };
}

} // namespace orvane::platform
