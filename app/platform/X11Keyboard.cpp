/*
 * Finds which window has the keyboard, tells whether a window can be seen, and hands the keyboard
 * over. Both finding and giving first check that a window manager runs and then go through
 * _NET_ACTIVE_WINDOW; otherwise they use the input focus. Nothing is cached, so the helpers query
 * the X server afresh and block until it replies. With a null connection the public functions
 * return 0 or false, or do nothing.
 */
#include "X11Keyboard.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
// An xcb reply is malloc'ed and belongs to the caller, hence std::free; a null reply is left
// alone.
template <class Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    // The argument 1 is only_if_exists: a name no client has interned yields XCB_ATOM_NONE instead
    // of a new atom.
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A window property holding one window (such as _NET_ACTIVE_WINDOW), or 0.
std::uint32_t windowProperty(xcb_connection_t* c, xcb_window_t on, xcb_atom_t property) {
    if (property == XCB_ATOM_NONE) return 0;
    // Asks for one 32-bit unit of type WINDOW; a property of another type comes back without a
    // value and fails the length check.
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, on, property, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

xcb_window_t rootOf(xcb_connection_t* c) {
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// Whether a window manager that keeps _NET_ACTIVE_WINDOW runs: its check window names itself.
bool windowManagerRuns(xcb_connection_t* c) {
    const xcb_atom_t check = atom(c, "_NET_SUPPORTING_WM_CHECK");
    const std::uint32_t child = windowProperty(c, rootOf(c), check);
    // A window manager that quit can leave its property on the root, so the named window must also
    // name itself.
    return child != 0 && windowProperty(c, child, check) == child;
}

// The top-level window (a child of the root) that holds w, or w itself.
xcb_window_t topLevelOf(xcb_connection_t* c, xcb_window_t w) {
    const xcb_window_t root = rootOf(c);
    // Each step is a round trip, so the climb is bounded. For w in a frame F on the root, the
    // first step moves to F and the second returns it.
    for (int depth = 0; w != 0 && depth < 32; ++depth) {
        const Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
        if (!tree || tree->parent == root || tree->parent == 0) return w;
        w = tree->parent;
    }
    return w;
}
} // namespace

namespace x11Keyboard {

std::uint32_t owner(xcb_connection_t* c, std::uint32_t ownWindow) {
    if (!c) return 0;
    std::uint32_t w = 0;
    if (windowManagerRuns(c)) w = windowProperty(c, rootOf(c), atom(c, "_NET_ACTIVE_WINDOW"));
    if (w == 0) {
        const Owned<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &std::free);
        // None (0) and PointerRoot (1) are no window.
        if (focus && focus->focus > XCB_INPUT_FOCUS_POINTER_ROOT) w = focus->focus;
    }
    if (w == 0 || w == rootOf(c)) return 0;
    // A window manager may wrap windows in frames, so top levels are compared, not the ids
    // themselves.
    if (ownWindow != 0 && topLevelOf(c, w) == topLevelOf(c, ownWindow)) return 0;
    return w;
}

bool onScreen(xcb_connection_t* c, std::uint32_t window) {
    if (!c || window == 0) return false;
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void giveTo(xcb_connection_t* c, std::uint32_t window) {
    if (!c || window == 0) return;
    if (windowManagerRuns(c)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom(c, "_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // from a pager: the user asked for it
        message.data.data32[1] = XCB_CURRENT_TIME;
        // Sent to the root with these masks, the message reaches the client that manages the
        // root's children.
        xcb_send_event(c, 0, rootOf(c),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    }
    xcb_flush(c);
}

} // namespace x11Keyboard
