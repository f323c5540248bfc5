// Quitting, hiding and bringing forward a real X client on a private X server (Xvfb). The test plays the
// window manager: it lists the client's window, says it closes windows on request, and hands a close
// request on to the client as WM_DELETE_WINDOW, as a window manager does.
#include "OrvaneTools/Workspace/SystemWorkspace.h"
#include "Platform/WindowManager.h"
#include "tests/Support/XServer.h"

#include <QCoroTask>

#include <atomic>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

using namespace orvane;
using namespace orvane::tools;

namespace {

// Asks the server for the number behind a name and waits for the answer. A failed request gives
// XCB_ATOM_NONE, and the reply is the caller's to free.
xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 has the server make a name it doesn't know yet, so whichever side asks first, client
    // and manager get the same number.
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// Replaces the whole property with 32-bit items; an empty list leaves it present with no items.
// The change is only queued, so callers flush when they are done.
void setValues(xcb_connection_t *connection, xcb_window_t window, const char *name, xcb_atom_t type,
               const QList<quint32> &values)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, name), type, 32,
                        uint32_t(values.size()), values.constData());
}

xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// A client with one window that ends when asked to delete it, unless it `ignores` the request. Runs in a
// child process; the window's id comes back through a pipe.
struct Client {
    pid_t pid = -1;
    xcb_window_t window = 0;

    // The parent returns only once the child has sent its window's id or ended. If the pipe or the
    // fork fails, `window` stays 0, which the test checks.
    Client(const QByteArray &display, bool ignores)
    {
        int ends[2];
        if (::pipe(ends) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::close(ends[0]);
            // Connects after the fork, so the child has a socket of its own and shares none with
            // the test.
            xcb_connection_t *c = xcb_connect(display.constData(), nullptr);
            if (xcb_connection_has_error(c))
                ::_exit(2);
            const xcb_window_t w = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, w, rootOf(c), 0, 0, 100, 100, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            const xcb_atom_t deleteWindow = atom(c, "WM_DELETE_WINDOW");
            // The child's own pid, the same number the parent got from fork, ties this window to
            // `client.pid`.
            setValues(c, w, "_NET_WM_PID", XCB_ATOM_CARDINAL, { quint32(::getpid()) });
            setValues(c, w, "WM_PROTOCOLS", XCB_ATOM_ATOM, { deleteWindow });
            xcb_map_window(c, w);
            xcb_flush(c);
            [[maybe_unused]] const auto written = ::write(ends[1], &w, sizeof w);
            ::close(ends[1]);
            while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
                // The top bit marks an event that another client sent. The manager's request is
                // one, so a client message, type 33, arrives as 161, and the mask brings it back
                // to 33.
                const bool asked = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE
                    && reinterpret_cast<xcb_client_message_event_t *>(event)->data.data32[0] == deleteWindow;
                std::free(event);
                if (asked && !ignores)
                    ::_exit(0);
            }
            ::_exit(3);
        }
        ::close(ends[1]);
        // The parent has closed its own write end by now, so a child that exits early gives end of
        // file here and the read doesn't block for ever.
        if (pid > 0 && ::read(ends[0], &window, sizeof window) != sizeof window)
            window = 0;
        ::close(ends[0]);
    }
    ~Client()
    {
        // A pid of -1 must not reach kill, where it means every process that may be signalled. A
        // client that has already ended is still unreaped, so its pid can't belong to another
        // process yet.
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
};

// The window manager's part: hands close requests on as WM_DELETE_WINDOW and notes activation requests.
struct Manager {
    xcb_connection_t *connection;
    std::thread thread;
    std::atomic<bool> stop { false };
    std::atomic<int> activations { 0 };

    explicit Manager(const QByteArray &display)
        : connection(xcb_connect(display.constData(), nullptr))
    {
        const xcb_window_t root = rootOf(connection);
        // Window managers select this on the root, and one client at a time may hold it. It also
        // turns the client's map request into an event, which the loop below just frees, so the
        // window stays unmapped and is known through its properties.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
        setValues(connection, root, "_NET_SUPPORTED", XCB_ATOM_ATOM,
                  { atom(connection, "_NET_CLOSE_WINDOW"), atom(connection, "_NET_ACTIVE_WINDOW") });
        xcb_flush(connection);
        const xcb_atom_t close = atom(connection, "_NET_CLOSE_WINDOW");
        const xcb_atom_t active = atom(connection, "_NET_ACTIVE_WINDOW");
        const xcb_atom_t protocols = atom(connection, "WM_PROTOCOLS");
        const xcb_atom_t deleteWindow = atom(connection, "WM_DELETE_WINDOW");
        // Starts last, once the members it uses are set. The atoms are copied in, as the
        // constructor's locals are gone while the thread runs.
        thread = std::thread([=, this] {
            while (!stop) {
                // The 20 ms limit lets the loop notice `stop` when no events come.
                pollfd ready { xcb_get_file_descriptor(connection), POLLIN, 0 };
                ::poll(&ready, 1, 20);
                // Runs after a timeout too: a round trip made by `list` may already have read
                // events off the socket into xcb's queue, where poll can't see them.
                while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                    if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
                        const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
                        if (message->type == active)
                            ++activations;
                        if (message->type == close) {
                            xcb_client_message_event_t ask {};
                            ask.response_type = XCB_CLIENT_MESSAGE;
                            ask.format = 32;
                            // The message names the window to close, although it was caught on the
                            // root.
                            ask.window = message->window;
                            ask.type = protocols;
                            ask.data.data32[0] = deleteWindow;
                            // With an empty event mask the server delivers to the client that
                            // created the window, whatever events it selected.
                            xcb_send_event(connection, 0, message->window, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char *>(&ask));
                            xcb_flush(connection);
                        }
                    }
                    std::free(event);
                }
            }
        });
    }
    ~Manager()
    {
        // The thread must end before the connection it reads from is closed.
        stop = true;
        thread.join();
        xcb_disconnect(connection);
    }
    // The list is replaced, not added to, so the window of the previous round's client drops out.
    void list(xcb_window_t window, bool hidden)
    {
        setValues(connection, rootOf(connection), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW, { window });
        setValues(connection, window, "_NET_WM_STATE", XCB_ATOM_ATOM,
                  hidden ? QList<quint32> { atom(connection, "_NET_WM_STATE_HIDDEN") } : QList<quint32> {});
        xcb_flush(connection);
    }
};

TEST(SystemWorkspaceOnX11, AClientIsAskedToCloseItsWindowAndWaitedFor)
{
    orvane::testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    const QByteArray display = server.display().toUtf8();
    Manager manager(display);
    auto windows = std::make_shared<platform::XcbWindowManager>(display);
    SystemWorkspace::Desktop desktop;
    desktop.windows = windows;
    int pauses = 0;
    pid_t closing = -1; // a client that ends on the request: a pause lasts until it has ended
    // Stands in for real waiting, so the test takes no longer for the pauses `quit` asks for.
    desktop.pause = [&](std::chrono::milliseconds) -> QCoro::Task<void> {
        ++pauses;
        if (closing > 0) {
            // WNOWAIT leaves the ended client unreaped, so that ~Client can still wait for it.
            siginfo_t ended {};
            ::waitid(P_PID, id_t(closing), &ended, WEXITED | WNOWAIT);
        }
        co_return;
    };
    SystemWorkspace workspace(QStringLiteral("/nonexistent"), desktop);

    for (const bool ignores : { false, true }) {
        SCOPED_TRACE(ignores ? "ignores the request" : "closes");
        Client client(display, ignores);
        ASSERT_NE(client.window, 0u);
        // The client that ignores requests is also the one marked hidden, so the two rounds cover
        // both answers of isHidden.
        manager.list(client.window, ignores);
        MacApp app { QStringLiteral("Client") };
        app.processIdentifier = client.pid;
        EXPECT_TRUE(QCoro::waitFor(workspace.canAskToQuit(app)));
        EXPECT_EQ(windows->isHidden(client.pid), ignores);
        EXPECT_TRUE(windows->bringForward(client.pid));
        pauses = 0;
        // Stays -1 for a client that ignores the request: waiting for its end inside a pause would
        // never return.
        closing = ignores ? -1 : client.pid;
        EXPECT_EQ(QCoro::waitFor(workspace.quit(app)), !ignores);
        if (ignores) {
            // `quit` gives up on a client that stays, after 29 pauses.
            EXPECT_EQ(pauses, 29);
        }
    }
    // One is enough although both rounds bring a client forward, since the manager counts on its
    // own thread and may not have reached the last request yet.
    EXPECT_GE(manager.activations.load(), 1);
}

} // namespace
