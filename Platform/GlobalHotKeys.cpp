/*
 * Turns key grabs on an X11 root window into calls of the actions given for them. Opening connects
 * to the server and picks the root of the display's screen. A grab looks the keysym up as a
 * keycode, asks the server for it under four lock states and keeps the action under the caller's
 * id. Presses come in through the socket notifier or a call queued after a grab or release, and
 * both end in one loop that matches them by keycode and modifiers.
 */
#include "Platform/GlobalHotKeys.h"

#include <QHash>
#include <QSocketNotifier>

#include <cstdlib>
#include <optional>
#include <xcb/xcb.h>

namespace orvane::platform {
namespace {

constexpr quint16 globalHotKeysLock = 0x0002; // Caps Lock
constexpr quint16 globalHotKeysNumLock = 0x0010; // Mod2, where Num Lock sits on every common layout

struct GrabbedKey {
    xcb_keycode_t keycode = 0;
    quint16 modifiers = 0;
    std::function<void()> action;
};

} // namespace

struct X11HotKeys::State {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    std::unique_ptr<QSocketNotifier> notifier;
    QHash<quint32, GrabbedKey> held;

    ~State()
    {
        if (connection)
            xcb_disconnect(connection);
    }

    std::optional<xcb_keycode_t> keycodeOf(quint32 keysym) const
    {
        const xcb_setup_t *setup = xcb_get_setup(connection);
        const xcb_keycode_t first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(
            connection, xcb_get_keyboard_mapping(connection, first, static_cast<uint8_t>(count)), nullptr);
        if (!reply)
            return std::nullopt;
        std::optional<xcb_keycode_t> found;
        const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int perCode = reply->keysyms_per_keycode;
        // The table holds perCode symbols for each keycode in turn: with first 8 and perCode 7,
        // index 212 is code 30, level 2, so keycode 38. The lowest keycode that has the keysym at
        // any level is taken.
        for (int code = 0; code < count && !found; ++code)
            for (int level = 0; level < perCode; ++level)
                if (symbols[code * perCode + level] == keysym) {
                    found = static_cast<xcb_keycode_t>(first + code);
                    break;
                }
        std::free(reply);
        return found;
    }

    static QList<quint16> lockVariants(quint16 modifiers)
    {
        // Control (0x0004) gives 0x0004, 0x0006, 0x0014 and 0x0016. The server matches a grab's
        // modifiers exactly, so each lock state needs a grab of its own.
        return { modifiers, quint16(modifiers | globalHotKeysLock), quint16(modifiers | globalHotKeysNumLock),
                 quint16(modifiers | globalHotKeysLock | globalHotKeysNumLock) };
    }

    // Grabs every lock variant; all or none: one refused variant lets go of the others.
    bool grabAll(xcb_keycode_t keycode, quint16 modifiers)
    {
        // All four requests go out before the first is checked, so they share one round trip
        // instead of waiting for one each.
        QList<xcb_void_cookie_t> cookies;
        for (const quint16 variant : lockVariants(modifiers))
            cookies.append(xcb_grab_key_checked(connection, 1, root, variant, keycode, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC));
        bool refused = false;
        for (const xcb_void_cookie_t cookie : cookies)
            if (xcb_generic_error_t *error = xcb_request_check(connection, cookie)) {
                refused = true; // BadAccess: another client holds the key
                std::free(error);
            }
        // An ungrab touches only this client's own grabs, so a variant that was refused stays with
        // its holder.
        if (refused)
            ungrabAll(keycode, modifiers);
        return !refused;
    }

    // Lets go of every lock variant and waits for the server to have done so: the key is free for
    // other clients once this returns, not merely once the server gets round to this connection.
    void ungrabAll(xcb_keycode_t keycode, quint16 modifiers)
    {
        for (const quint16 variant : lockVariants(modifiers))
            xcb_ungrab_key(connection, keycode, root, variant);
        // The server handles a connection's requests in order, so the reply to this one, whose
        // content is not used, shows that the ungrabs are done.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
};

std::unique_ptr<X11HotKeys> X11HotKeys::open(const QString &display)
{
    if (display.isEmpty() && qEnvironmentVariable("XDG_SESSION_TYPE") == QStringLiteral("wayland"))
        return nullptr;
    const QByteArray name = display.isEmpty() ? qgetenv("DISPLAY") : display.toLocal8Bit();
    if (name.isEmpty())
        return nullptr;
    auto state = std::make_unique<State>();
    int screenNumber = 0;
    state->connection = xcb_connect(name.constData(), &screenNumber);
    // A failed connect still gives an object that must be disconnected, which State's destructor
    // does on this return.
    if (xcb_connection_has_error(state->connection))
        return nullptr;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(state->connection));
    // A name such as ":0.1" sets screenNumber to 1, so one step leads to the second screen's root.
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return nullptr;
    state->root = screens.data->root;
    return std::unique_ptr<X11HotKeys>(new X11HotKeys(std::move(state)));
}

X11HotKeys::X11HotKeys(std::unique_ptr<State> state)
    : m_state(std::move(state))
{
    m_state->notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(m_state->connection),
                                                          QSocketNotifier::Read);
    QObject::connect(m_state->notifier.get(), &QSocketNotifier::activated, m_state->notifier.get(),
                     [this] { readEvents(); });
}

X11HotKeys::~X11HotKeys()
{
    for (const GrabbedKey &key : std::as_const(m_state->held))
        m_state->ungrabAll(key.keycode, key.modifiers);
}

bool X11HotKeys::grab(quint32 id, quint32 keysym, quint16 modifiers, std::function<void()> action)
{
    // The id's earlier key goes first, so after a refused grab the id holds nothing.
    release(id);
    const std::optional<xcb_keycode_t> keycode = m_state->keycodeOf(keysym);
    const bool grabbed = keycode && m_state->grabAll(*keycode, modifiers);
    if (grabbed)
        m_state->held.insert(id, GrabbedKey { *keycode, modifiers, std::move(action) });
    readQueuedEventsLater();
    return grabbed;
}

void X11HotKeys::release(quint32 id)
{
    const auto held = m_state->held.constFind(id);
    if (held == m_state->held.cend())
        return;
    m_state->ungrabAll(held->keycode, held->modifiers);
    m_state->held.erase(held);
    readQueuedEventsLater();
}

// Waiting for a reply reads whatever else the server had sent, and xcb keeps those events in its own
// queue: the socket then has nothing more to read, so the notifier would not wake for them.
void X11HotKeys::readQueuedEventsLater()
{
    // The notifier is the context object, so a call still queued when it is destroyed is dropped.
    QMetaObject::invokeMethod(
        m_state->notifier.get(), [this] { readEvents(); }, Qt::QueuedConnection);
}

void X11HotKeys::readEvents()
{
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_state->connection)) {
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS) {
            const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
            // With Control, Alt and Num Lock down, 0x001c becomes 0x000c, the form the key was
            // stored in; 0x00ff drops the mouse button bits.
            const quint16 modifiers = press->state & ~(globalHotKeysLock | globalHotKeysNumLock) & 0x00ff;
            // Copied out of the table and run only after the loop: an action may call grab or
            // release, which change the table being walked.
            std::function<void()> action;
            for (const GrabbedKey &key : std::as_const(m_state->held))
                if (key.keycode == press->detail && key.modifiers == modifiers)
                    action = key.action;
            std::free(event);
            if (action)
                action();
            continue;
        }
        std::free(event);
    }
}

} // namespace orvane::platform
