// Panels on every workspace, against a private X server; the test plays the window manager where one
// is needed.
#include "Platform/Workspaces.h"

#include "tests/Support/XServer.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace orvane::platform {
namespace {

// Lets unique_ptr close the connection with xcb_disconnect, which also frees it.
struct Disconnect {
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Replies, errors and events from xcb are allocated with malloc and belong to the caller, so they
// need free and not delete.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};

// xcb_connect returns an object even when it fails, so the error is asked for separately. The
// object is owned before that check, so a failed one is released too.
Connection connectTo(const QString &display)
{
    Connection connection(xcb_connect(display.toLocal8Bit().constData(), nullptr));
    return xcb_connection_has_error(connection.get()) ? nullptr : std::move(connection);
}

xcb_window_t rootOf(xcb_connection_t *connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// The 0 makes the server create the atom if it does not exist yet. Atoms belong to the server, so
// this number can be compared with one another connection sent.
xcb_atom_t desktopAtom(xcb_connection_t *connection)
{
    const auto cookie = xcb_intern_atom(connection, 0, std::strlen("_NET_WM_DESKTOP"), "_NET_WM_DESKTOP");
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_window_t makeWindow(xcb_connection_t *connection)
{
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, rootOf(connection), 0, 0, 200, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    // The request would otherwise stay in this connection's buffer, and other connections would
    // not find the window.
    xcb_flush(connection);
    return window;
}

// The next event of `type` on `connection`, waiting at most two seconds.
std::unique_ptr<xcb_generic_event_t, FreeReply> nextEvent(xcb_connection_t *connection, uint8_t type)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2000) {
        // Events of other types are dropped on the way, so callers must ask for events in the
        // order they arrive.
        std::unique_ptr<xcb_generic_event_t, FreeReply> event(xcb_poll_for_event(connection));
        if (!event) {
            // Polling does not send buffered requests; without the flush the awaited event might
            // depend on a request that never left.
            xcb_flush(connection);
            struct timespec pause {
                0, 5'000'000
            };
            nanosleep(&pause, nullptr);
            continue;
        }
        // The top bit marks an event sent by another client. A client message, type 33, then
        // arrives as 161, and 161 & 0x7F is 33 again.
        if ((event->response_type & 0x7F) == type)
            return event;
    }
    return nullptr;
}

// The window is never mapped and no window manager runs, so the property must be written directly
// on the window.
TEST(WorkspacesTest, AnUnmappedWindowCarriesEveryWorkspaceForTheWindowManager)
{
    orvane::testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    const Connection app = connectTo(server.display());
    ASSERT_TRUE(app);
    const xcb_window_t window = makeWindow(app.get());
    EXPECT_TRUE(server.values(window, "_NET_WM_DESKTOP").isEmpty());

    ASSERT_TRUE(joinEveryWorkspace(app.get(), window));
    EXPECT_EQ(server.values(window, "_NET_WM_DESKTOP"), QList<quint32> { everyWorkspace });

    EXPECT_FALSE(joinEveryWorkspace(nullptr, window));
    EXPECT_FALSE(joinEveryWorkspace(app.get(), XCB_WINDOW_NONE));
}

TEST(WorkspacesTest, AMappedWindowAsksTheWindowManager)
{
    orvane::testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    const Connection manager = connectTo(server.display());
    const Connection app = connectTo(server.display());
    ASSERT_TRUE(manager && app);
    // This connection becomes the window manager: it is told of map requests and of client messages
    // to the root window.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The server grants substructure redirection on a root window to one client at a time. The
    // checked request waits for the answer, so null means the role was granted.
    const std::unique_ptr<xcb_generic_error_t, FreeReply> refused(
        xcb_request_check(manager.get(),
                          xcb_change_window_attributes_checked(manager.get(), rootOf(manager.get()),
                                                               XCB_CW_EVENT_MASK, &mask)));
    ASSERT_FALSE(refused);

    const xcb_window_t window = makeWindow(app.get());
    // Because of the redirection this does not map the window; the server passes the request to
    // the manager instead.
    xcb_map_window(app.get(), window);
    xcb_flush(app.get());
    const auto request = nextEvent(manager.get(), XCB_MAP_REQUEST);
    ASSERT_TRUE(request);
    xcb_map_window(manager.get(), window);
    // The wait also sends the manager's map request, and it makes sure the window is mapped before
    // joinEveryWorkspace is called.
    ASSERT_TRUE(nextEvent(manager.get(), XCB_MAP_NOTIFY));

    ASSERT_TRUE(joinEveryWorkspace(app.get(), window));
    const auto event = nextEvent(manager.get(), XCB_CLIENT_MESSAGE);
    ASSERT_TRUE(event);
    // A view into event, valid only while event lives.
    const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event.get());
    EXPECT_EQ(message->window, window);
    EXPECT_EQ(message->type, desktopAtom(manager.get()));
    EXPECT_EQ(message->format, 32);
    EXPECT_EQ(message->data.data32[0], everyWorkspace);
    EXPECT_TRUE(server.values(window, "_NET_WM_DESKTOP").isEmpty())
        << "the window manager, not the client, sets it";
}

// A desktop without a compositing manager shows what a window leaves transparent as black: the
// selection of the screen's compositing manager says whether one runs.
TEST(CompositingTest, ACompositingManagerRunsWhileItsSelectionHasAnOwner)
{
    const testing::XServer server;
    if (!server.isRunning())
        GTEST_SKIP() << server.problem().toStdString();
    const Connection app = connectTo(server.display());
    const Connection manager = connectTo(server.display());
    ASSERT_TRUE(app && manager);
    EXPECT_FALSE(compositingManagerRuns(app.get(), 0)) << "a bare X server has none";
    EXPECT_FALSE(compositingManagerRuns(nullptr, 0));

    // The test plays a compositing manager: a window of its own owns the selection.
    const xcb_window_t owner = xcb_generate_id(manager.get());
    // An input-only window, never mapped, is enough, since it only has to own the selection.
    xcb_create_window(manager.get(), XCB_COPY_FROM_PARENT, owner, rootOf(manager.get()), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // The number at the end is the screen's, so owning this selection says nothing about screen 1.
    static constexpr char name[] = "_NET_WM_CM_S0";
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> atom(xcb_intern_atom_reply(
        manager.get(), xcb_intern_atom(manager.get(), 0, std::strlen(name), name), nullptr));
    ASSERT_TRUE(atom);
    xcb_set_selection_owner(manager.get(), owner, atom->atom, XCB_CURRENT_TIME);
    // Setting the owner has no reply. Waiting for the answer to a later request on the same
    // connection ensures the server has handled it before app asks on its own connection.
    std::free(xcb_get_input_focus_reply(manager.get(), xcb_get_input_focus(manager.get()), nullptr));
    EXPECT_TRUE(compositingManagerRuns(app.get(), 0));
    EXPECT_FALSE(compositingManagerRuns(app.get(), 1)) << "it composites screen 0 only";

    // It ends, and with it the selection.
    xcb_destroy_window(manager.get(), owner);
    // The server clears a selection when its owner window is destroyed; this round trip waits
    // until that has happened.
    std::free(xcb_get_input_focus_reply(manager.get(), xcb_get_input_focus(manager.get()), nullptr));
    EXPECT_FALSE(compositingManagerRuns(app.get(), 0));
}

} // namespace
} // namespace orvane::platform
