/*
 * Sends X11 requests over the caller's connection to place a window on all workspaces and to learn
 * whether compositing is active. Both functions check the connection first, then turn a name into
 * an atom, which the later requests need. They block while waiting for replies, and a failed reply
 * ends in false.
 */
#include "Platform/Workspaces.h"

#include <QByteArray>
#include <QStringBuilder>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace orvane::platform {

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so free, not delete, must
// release them.
struct FreeWorkspaceReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using WorkspaceReply = std::unique_ptr<T, FreeWorkspaceReply>;

} // namespace

bool joinEveryWorkspace(xcb_connection_t *connection, quint32 window)
{
    if (!connection || xcb_connection_has_error(connection) || window == XCB_WINDOW_NONE)
        return false;
    static constexpr char name[] = "_NET_WM_DESKTOP";
    // The three requests go out before the first reply is awaited, so they cost about one round
    // trip instead of three.
    const auto atomCookie = xcb_intern_atom(connection, 0, std::strlen(name), name);
    const auto attributesCookie = xcb_get_window_attributes(connection, window);
    const auto geometryCookie = xcb_get_geometry(connection, window);
    const WorkspaceReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr));
    const WorkspaceReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    const WorkspaceReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    if (!atom || !attributes || !geometry)
        return false;

    const quint32 desktop = everyWorkspace;
    // A window that is mapped inside an unmapped parent counts as unviewable, not unmapped, and so
    // goes the message way.
    if (attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom->atom, XCB_ATOM_CARDINAL, 32, 1,
                            &desktop);
    } else {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom->atom;
        message.data.data32[0] = desktop;
        message.data.data32[1] = 1; // the request comes from an ordinary application
        xcb_send_event(connection, 0, geometry->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
    }
    // xcb buffers requests; without the flush the change could wait until something else is sent.
    // True means the request was sent, not that the window manager obeyed.
    xcb_flush(connection);
    return true;
}

bool compositingManagerRuns(xcb_connection_t *connection, int screen)
{
    if (!connection || xcb_connection_has_error(connection) || screen < 0)
        return false;
    // Screen 0 gives "_NET_WM_CM_S0".
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    const WorkspaceReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()), nullptr));
    if (!atom)
        return false;
    const WorkspaceReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace orvane::platform
