/*
 * Talks to an X11 window manager through xcb, using the _NET_ properties on the root window and on
 * client windows to find, activate and close the windows of a process. XDisplay holds one
 * connection with its atoms; the manager's requests share one such connection and take turns under
 * a lock. Watching for activations runs on a thread with a second connection, woken through an
 * eventfd when it has to stop. Requests to the window manager are messages without a reply, so
 * success there means sent, not carried out.
 */
#include "Platform/WindowManager.h"

#include "OrvaneCore/Mutex.h"
#include "Platform/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace orvane::platform {

namespace {

// xcb allocates replies with malloc, so they must be released with free and not with delete.
template <typename T> struct FreeDeleter {
    void operator()(T *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter<T>>;

// The values index both `atomNames` and XDisplay::atoms, so a new name goes at the same position
// in the enum and in the array, before `atomCount`.
enum AtomName { activeWindow, wmPid, clientList, closeWindow, supported, wmState, wmStateHidden, atomCount };
constexpr std::array<const char *, atomCount> atomNames
    = { "_NET_ACTIVE_WINDOW", "_NET_WM_PID",   "_NET_CLIENT_LIST",    "_NET_CLOSE_WINDOW",
        "_NET_SUPPORTED",     "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" };

// Either fully set up or without a connection: `connection` is assigned only at the end of the
// constructor. The queries all go through `values`, which returns nothing without a connection, so
// they need no check of their own.
struct XDisplay {
    xcb_connection_t *connection = nullptr;
    xcb_window_t root = 0;
    std::array<xcb_atom_t, atomCount> atoms {};

    explicit XDisplay(const QByteArray &name)
    {
        int screenNumber = 0;
        if (name.isEmpty() && !std::getenv("DISPLAY"))
            return; // no X display here: do not let xcb guess one
        xcb_connection_t *c = xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber);
        // xcb_connect returns an object even on failure, and that object must be released too. The
        // destructor would not do it, because `connection` is still null here.
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return;
        }
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
        // For a display named ":0.1" the screen number is 1, so the iterator moves on once. If it
        // runs out, the named screen does not exist.
        for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
            xcb_screen_next(&screens);
        if (screens.rem == 0) {
            xcb_disconnect(c);
            return;
        }
        root = screens.data->root;
        // All requests go out before the first reply is awaited, so the names cost about one round
        // trip to the server instead of seven.
        std::array<xcb_intern_atom_cookie_t, atomCount> cookies {};
        for (int i = 0; i < atomCount; ++i)
            cookies[i]
                = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(atomNames[i])), atomNames[i]);
        for (int i = 0; i < atomCount; ++i) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookies[i], nullptr));
            // An atom whose reply failed stays XCB_ATOM_NONE, which `values` treats as a property
            // that is not there.
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        connection = c;
    }

    ~XDisplay()
    {
        if (connection)
            xcb_disconnect(connection);
    }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // The 32-bit values of a property of `window`.
    QList<quint32> values(xcb_window_t window, AtomName name, xcb_atom_t type) const
    {
        QList<quint32> result;
        if (!connection || atoms[name] == XCB_ATOM_NONE)
            return result;
        // The length is counted in 32-bit units, so at most 4096 values (16384 bytes) are read;
        // later ones are left out.
        const auto cookie = xcb_get_property(connection, 0, window, atoms[name], type, 0, 4096);
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr));
        // A property that does not exist comes back with format 0, so this test covers that case
        // as well as values of another width.
        if (!reply || reply->format != 32)
            return result;
        const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
        // The length is in bytes: three windows are 12 bytes and give a count of 3.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        for (int i = 0; i < count; ++i)
            result.append(data[i]);
        return result;
    }

    std::optional<qint32> pidOf(xcb_window_t window) const
    {
        const auto pid = values(window, wmPid, XCB_ATOM_CARDINAL);
        // The client sets this property itself, so 0 and values that do not fit a positive qint32
        // count as no process id.
        if (pid.isEmpty() || pid.front() == 0 || pid.front() > 0x7FFFFFFF)
            return std::nullopt;
        return static_cast<qint32>(pid.front());
    }

    std::optional<qint32> activePid() const
    {
        const auto window = values(root, activeWindow, XCB_ATOM_WINDOW);
        if (window.isEmpty() || window.front() == XCB_WINDOW_NONE)
            return std::nullopt;
        return pidOf(window.front());
    }

    QList<xcb_window_t> windowsOf(qint32 pid) const
    {
        QList<xcb_window_t> windows;
        // Asks the server once for the list and once more per window. A window without a usable
        // process id yields an empty optional, which equals no `pid`.
        for (const quint32 window : values(root, clientList, XCB_ATOM_WINDOW))
            if (pidOf(window) == pid)
                windows.append(window);
        return windows;
    }
};

} // namespace

// `name` must stay declared before `display`: members are initialised in that order, and the
// display is opened from the name already stored. The name is kept so that the watcher can open
// its own connection to the same display.
struct XcbWindowManager::Connection {
    QByteArray name;
    XDisplay display;
    Mutex<int> lock; // one request and its reply at a time, so answers are not mixed up

    explicit Connection(QByteArray displayName)
        : name(std::move(displayName))
        , display(name)
    {
    }
};

// Owns the thread and the eventfd that stops it. The destructor writes to the eventfd and joins,
// so the descriptor outlives the thread that polls it.
struct XcbWindowManager::Watcher {
    std::thread thread;
    FileDescriptor wake;

    ~Watcher()
    {
        if (thread.joinable()) {
            const quint64 one = 1;
            // An eventfd takes writes of exactly eight bytes, hence the quint64.
            [[maybe_unused]] const auto written = ::write(wake.get(), &one, sizeof one);
            thread.join();
        }
    }
};

XcbWindowManager::XcbWindowManager(QByteArray display)
    : m_connection(std::make_unique<Connection>(std::move(display)))
{
}

XcbWindowManager::~XcbWindowManager()
{
    m_watcher.reset(); // stops the thread before the connection goes
}

// Needs no lock, since both values are set while the connection is constructed and do not change
// afterwards.
bool XcbWindowManager::isAvailable() const
{
    return m_connection->display.connection != nullptr
        && m_connection->display.atoms[activeWindow] != XCB_ATOM_NONE;
}

std::optional<qint32> XcbWindowManager::activePid() const
{
    return m_connection->lock.withLock([this](int &) { return m_connection->display.activePid(); });
}

bool XcbWindowManager::hasWindows(qint32 pid) const
{
    return m_connection->lock.withLock(
        [this, pid](int &) { return !m_connection->display.windowsOf(pid).isEmpty(); });
}

// True when at least one window was asked; the application may still refuse or show a prompt, so
// the caller cannot take the windows as closed.
bool XcbWindowManager::askToClose(qint32 pid)
{
    return m_connection->lock.withLock([this, pid](int &) {
        const XDisplay &d = m_connection->display;
        if (!d.connection)
            return false;
        // Only a window manager that says it closes windows on request is asked.
        if (!d.values(d.root, supported, XCB_ATOM_ATOM).contains(d.atoms[closeWindow]))
            return false;
        const auto windows = d.windowsOf(pid);
        for (const xcb_window_t window : windows) {
            xcb_client_message_event_t event {};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = d.atoms[closeWindow];
            // This message carries the time first and the source second; the activation message in
            // `bringForward` has them the other way round.
            event.data.data32[0] = XCB_CURRENT_TIME;
            event.data.data32[1] = 2; // the request comes from the user, through a pager-like tool
            xcb_send_event(d.connection, 0, d.root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char *>(&event));
        }
        // xcb only queues the events, and nothing here waits for a reply that would push them out.
        xcb_flush(d.connection);
        return !windows.isEmpty();
    });
}

bool XcbWindowManager::isHidden(qint32 pid) const
{
    return m_connection->lock.withLock([this, pid](int &) {
        const XDisplay &d = m_connection->display;
        const auto windows = d.windowsOf(pid);
        // all_of is true for an empty list, so without the first test a process that has no
        // windows would count as hidden.
        return !windows.isEmpty() && std::all_of(windows.cbegin(), windows.cend(), [&d](xcb_window_t window) {
            return d.values(window, wmState, XCB_ATOM_ATOM).contains(d.atoms[wmStateHidden]);
        });
    });
}

// Asks for one window only, the first in the client list, which by convention runs from the oldest
// window to the newest. The window manager decides whether to give it the focus.
bool XcbWindowManager::bringForward(qint32 pid)
{
    return m_connection->lock.withLock([this, pid](int &) {
        const XDisplay &d = m_connection->display;
        if (!d.connection || d.atoms[activeWindow] == XCB_ATOM_NONE)
            return false;
        const auto windows = d.windowsOf(pid);
        if (windows.isEmpty())
            return false;
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = windows.constFirst();
        event.type = d.atoms[activeWindow];
        event.data.data32[0] = 2; // from a pager-like tool, on the user's behalf
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(d.connection, 0, d.root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(d.connection);
        return true;
    });
}

// Starts at most one watcher; calls made while one exists do nothing. `activated` runs on the
// watcher thread, so it must do its own synchronisation and must not destroy this manager, whose
// destructor joins that thread.
void XcbWindowManager::watchActivations(std::function<void(qint32 pid)> activated)
{
    if (m_watcher || !isAvailable())
        return;
    auto watcher = std::make_unique<Watcher>();
    watcher->wake.reset(::eventfd(0, EFD_CLOEXEC));
    if (!watcher->wake)
        return;
    // Events come on a connection of their own, so that they never mix with the replies of the other.
    auto events = std::make_shared<XDisplay>(m_connection->name);
    if (!events->connection)
        return;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Property changes are reported only to clients that select them, and the selection belongs to
    // this connection alone. It brings changes of every root property, so the loop filters by
    // atom.
    xcb_change_window_attributes(events->connection, events->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(events->connection);
    const int wake = watcher->wake.get();
    // The captured shared pointer keeps the event connection open after this function returns, for
    // as long as the thread runs.
    watcher->thread = std::thread([events, wake, activated = std::move(activated)] {
        const int fd = xcb_get_file_descriptor(events->connection);
        for (;;) {
            pollfd fds[2] = { { fd, POLLIN, 0 }, { wake, POLLIN, 0 } };
            // An interrupted poll leaves both revents at 0, so the pass goes on harmlessly and the
            // loop polls again.
            if (::poll(fds, 2, -1) < 0 && errno != EINTR)
                return;
            // Tested before the events, so a request to stop wins over pending activations.
            if (fds[1].revents != 0)
                return;
            bool changed = false;
            // Empties the queue, because one wake-up can bring several events. Three changes of
            // the active window in one batch lead to a single lookup and at most one callback,
            // with the window active at that time.
            while (xcb_generic_event_t *event = xcb_poll_for_event(events->connection)) {
                // The top bit only marks events sent by another client, so it is masked off before
                // the type is compared.
                if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
                    const auto *notify = reinterpret_cast<xcb_property_notify_event_t *>(event);
                    changed = changed || notify->atom == events->atoms[activeWindow];
                }
                std::free(event);
            }
            // A broken connection would keep its descriptor ready and make poll return at once, so
            // the thread ends here instead of spinning.
            if (xcb_connection_has_error(events->connection))
                return;
            if (changed)
                if (const auto pid = events->activePid())
                    activated(*pid);
        }
    });
    // Stored only once the thread runs; the early returns above leave it empty, so a later call
    // can try again.
    m_watcher = std::move(watcher);
}

} // namespace orvane::platform
