// A window for the live-mode tests, beneath the program's ink: it covers the screen in one
// colour, takes the next colour of its list on SIGUSR1 (so that a test sees whether the screen
// under the ink is live), and prints every button press it receives ("press X Y BUTTON"), so
// that a test sees whether a click went through the ink.
//
//   live-client RRGGBB [RRGGBB...]      prints "ready" once its first colour is on the screen

#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <vector>

namespace {
volatile std::sig_atomic_t nextColour = 0;
void onSignal(int) {
    nextColour = 1;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: live-client RRGGBB [RRGGBB...]\n");
        return 2;
    }
    std::vector<std::uint32_t> colours;
    for (int i = 1; i < argc; ++i)
        colours.push_back(static_cast<std::uint32_t>(std::strtoul(argv[i], nullptr, 16)));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "live-client: no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t w = xcb_generate_id(c);
    const std::uint32_t values[] = {colours[0],
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, screen->width_in_pixels,
                      screen->height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    // An ordinary window the window manager keeps beneath the others, at the screen's corner
    // (the position and size are the user's), without decorations.
    const std::uint32_t sizeHints[18] = {1 | 2, 0, 0, screen->width_in_pixels,
                                         screen->height_in_pixels};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    const std::uint32_t motifHints[5] = {2, 0, 0, 0, 0}; // decorations: none
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_MOTIF_WM_HINTS"),
                        atom(c, "_MOTIF_WM_HINTS"), 32, 5, motifHints);
    const xcb_atom_t below = atom(c, "_NET_WM_STATE_BELOW");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 1,
                        &below);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 11,
                        "live-client");
    xcb_map_window(c, w);
    xcb_flush(c);
    std::signal(SIGUSR1, onSignal);
    std::size_t shown = 0;
    bool announced = false;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        if (nextColour) {
            nextColour = 0;
            shown = (shown + 1) % colours.size();
            xcb_change_window_attributes(c, w, XCB_CW_BACK_PIXEL, &colours[shown]);
            xcb_clear_area(c, 0, w, 0, 0, 0, 0);
            xcb_flush(c);
            std::printf("colour %06x\n", colours[shown]);
            std::fflush(stdout);
        }
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const int type = e->response_type & 0x7f;
            if (type == XCB_EXPOSE && !announced) {
                announced = true;
                std::printf("ready\n");
            } else if (type == XCB_BUTTON_PRESS) {
                const auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
                std::printf("press %d %d %d\n", b->root_x, b->root_y, b->detail);
            }
            std::fflush(stdout);
            std::free(e);
        }
        if (xcb_connection_has_error(c)) return 0;
        poll(&fd, 1, 100);
    }
}
