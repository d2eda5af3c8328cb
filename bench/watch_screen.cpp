// watch-screen: times what the user sees, from outside the program. It gives an input through
// the X server's test extension (a key, or a click) and polls a region of the screen until it
// changes, then prints the milliseconds between the two.
//
//   watch-screen key KEYSYM X Y W H [TIMEOUT_MS]
//   watch-screen click CX CY X Y W H [TIMEOUT_MS]
//   watch-screen click-window CX CY WINDOW RX RY X Y W H [TIMEOUT_MS]
//   watch-screen drag X0 Y0 X1 Y1 X Y W H [TIMEOUT_MS]
//   watch-screen drag-on X0 Y0 X1 Y1 X Y W H [TIMEOUT_MS]
//   watch-screen key-then-drag KEYSYMS DELAY_MS X0 Y0 X1 Y1 X Y W H [TIMEOUT_MS]
//
// click-window watches one window instead of the root (under XWayland the root holds no
// picture of the desktop): it waits until the window's region at X, Y shows what its region at
// RX, RY (same size) showed before the click, as the toolbar's panel moves from its place at
// rest to the top right of the whiteboard.
//
// drag presses the left button at X0, Y0, waits 100 ms (the program under the pointer begins a
// stroke), then times one pointer move to X1, Y1 until the region changes (the ink of the
// segment reached the screen), and lets the button go. drag-on first moves 20 pixels towards
// X1 (untimed): the move timed is then one within a stroke, not the stroke's first.
//
// key-then-drag gives a key combination first (KEYSYMS: keysyms joined by '+', the modifiers
// first, say 0xffe3+0xffe1+0x73 for Ctrl+Shift+S; "none" for no key), waits DELAY_MS, then
// presses the left button at X0, Y0 and moves to X1, Y1 at once, and times from the press until
// the region changes: the stroke's first ink on the screen.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Region {
    int x, y, w, h;
};

// The region's pixels, or nothing when the drawable does not cover it (yet).
std::vector<std::uint8_t> grab(xcb_connection_t* c, xcb_drawable_t drawable, const Region& r) {
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, static_cast<std::int16_t>(r.x),
                      static_cast<std::int16_t>(r.y), static_cast<std::uint16_t>(r.w),
                      static_cast<std::uint16_t>(r.h), ~0u),
        nullptr);
    if (!reply) return {};
    const std::uint8_t* data = xcb_get_image_data(reply);
    std::vector<std::uint8_t> out(data, data + xcb_get_image_data_length(reply));
    // At depth 24 each pixel's fourth byte is padding, which the server may fill as it likes.
    if (reply->depth == 24)
        for (std::size_t i = 3; i < out.size(); i += 4)
            out[i] = 0;
    std::free(reply);
    return out;
}

xcb_keycode_t keycodeOf(xcb_connection_t* c, xcb_keysym_t sym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t found = 0;
    for (int k = 0; k < count && !found; ++k)
        for (int j = 0; j < map->keysyms_per_keycode; ++j)
            if (syms[k * map->keysyms_per_keycode + j] == sym)
                found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    std::free(map);
    return found;
}

void fake(xcb_connection_t* c, xcb_window_t root, std::uint8_t type, std::uint8_t detail, int x = 0,
          int y = 0) {
    xcb_test_fake_input(c, type, detail, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
}

// The keys of "a+b+c" in turn pressed, then let go in the other order.
bool pressKeys(xcb_connection_t* c, xcb_window_t root, const std::string& keysyms) {
    std::vector<xcb_keycode_t> codes;
    for (std::size_t at = 0; at < keysyms.size();) {
        const std::size_t plus = keysyms.find('+', at);
        const std::string one =
            keysyms.substr(at, plus == std::string::npos ? std::string::npos : plus - at);
        const xcb_keycode_t code =
            keycodeOf(c, static_cast<xcb_keysym_t>(std::strtoul(one.c_str(), nullptr, 0)));
        if (!code) {
            std::fprintf(stderr, "watch-screen: no key for keysym %s\n", one.c_str());
            return false;
        }
        codes.push_back(code);
        at = plus == std::string::npos ? keysyms.size() : plus + 1;
    }
    for (const xcb_keycode_t code : codes)
        fake(c, root, XCB_KEY_PRESS, code);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code)
        fake(c, root, XCB_KEY_RELEASE, *code);
    xcb_flush(c);
    return true;
}

// key-then-drag: see the top of the file.
int keyThenDrag(xcb_connection_t* c, xcb_window_t root, char** argv, const Region& r,
                int timeoutMs) {
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]);
    fake(c, root, XCB_MOTION_NOTIFY, 0, x0, y0);
    xcb_flush(c);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::vector<std::uint8_t> before = grab(c, root, r);
    if (std::string(argv[2]) != "none" && !pressKeys(c, root, argv[2])) return 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    const Clock::time_point start = Clock::now();
    fake(c, root, XCB_BUTTON_PRESS, 1);
    fake(c, root, XCB_MOTION_NOTIFY, 0, std::atoi(argv[6]), std::atoi(argv[7]));
    xcb_flush(c);
    int status = 1;
    while (Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        if (grab(c, root, r) != before) {
            std::printf("%.1f\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            status = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    fake(c, root, XCB_BUTTON_RELEASE, 1);
    xcb_flush(c);
    if (status != 0) std::fprintf(stderr, "watch-screen: no change within %d ms\n", timeoutMs);
    return status;
}

int usage() {
    std::fprintf(stderr, "usage: watch-screen key KEYSYM X Y W H [TIMEOUT_MS]\n"
                         "       watch-screen drag[-on] X0 Y0 X1 Y1 X Y W H [TIMEOUT_MS]\n"
                         "       watch-screen key-then-drag KEYSYMS DELAY_MS X0 Y0 X1 Y1 X Y W H "
                         "[TIMEOUT_MS]\n"
                         "       watch-screen click CX CY X Y W H [TIMEOUT_MS]\n"
                         "       watch-screen click-window CX CY WINDOW RX RY X Y W H "
                         "[TIMEOUT_MS]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 7) return usage();
    const std::string what = argv[1];
    const bool inWindow = what == "click-window";
    const bool click = what == "click" || inWindow;
    const bool within = what == "drag-on";
    const bool drag = what == "drag" || within;
    const bool keyThenDragging = what == "key-then-drag";
    if (!click && !drag && !keyThenDragging && what != "key") return usage();
    const int first = keyThenDragging ? 8 : drag ? 6 : inWindow ? 7 : click ? 4 : 3;
    if (argc < first + 4) return usage();
    const Region r{std::atoi(argv[first]), std::atoi(argv[first + 1]), std::atoi(argv[first + 2]),
                   std::atoi(argv[first + 3])};
    const int timeoutMs = argc > first + 4 ? std::atoi(argv[first + 4]) : 5000;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "watch-screen: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (keyThenDragging) return keyThenDrag(c, root, argv, r, timeoutMs);
    const xcb_drawable_t watched =
        inWindow ? static_cast<xcb_drawable_t>(std::strtoul(argv[4], nullptr, 0)) : root;
    // The pointer goes to the click's place first: what it changes on the way (a control under
    // it lit up) is not what is timed.
    if (click) {
        fake(c, root, XCB_MOTION_NOTIFY, 0, std::atoi(argv[2]), std::atoi(argv[3]));
        xcb_flush(c);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // What the region is to show (click-window), or what it shows now and is to stop showing.
    const std::vector<std::uint8_t> wanted =
        inWindow ? grab(c, watched, {std::atoi(argv[5]), std::atoi(argv[6]), r.w, r.h})
                 : std::vector<std::uint8_t>{};
    const std::vector<std::uint8_t> before = inWindow ? wanted : grab(c, root, r);
    if (inWindow && wanted.empty()) {
        std::fprintf(stderr, "watch-screen: window %s has no such region\n", argv[4]);
        return 1;
    }

    Clock::time_point start;
    if (drag) {
        fake(c, root, XCB_MOTION_NOTIFY, 0, std::atoi(argv[2]), std::atoi(argv[3]));
        fake(c, root, XCB_BUTTON_PRESS, 1);
        if (within) {
            xcb_flush(c);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const int x0 = std::atoi(argv[2]), x1 = std::atoi(argv[4]);
            fake(c, root, XCB_MOTION_NOTIFY, 0, x0 + (x1 > x0 ? 20 : -20), std::atoi(argv[3]));
        }
        xcb_flush(c);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::vector<std::uint8_t> held = grab(c, root, r);
        start = Clock::now();
        fake(c, root, XCB_MOTION_NOTIFY, 0, std::atoi(argv[4]), std::atoi(argv[5]));
        xcb_flush(c);
        int status = 1;
        while (Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
            if (grab(c, root, r) != held) {
                std::printf(
                    "%.1f\n",
                    std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                status = 0;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        fake(c, root, XCB_BUTTON_RELEASE, 1);
        xcb_flush(c);
        if (status != 0) std::fprintf(stderr, "watch-screen: no change within %d ms\n", timeoutMs);
        return status;
    }
    if (click) {
        start = Clock::now();
        fake(c, root, XCB_BUTTON_PRESS, 1);
        fake(c, root, XCB_BUTTON_RELEASE, 1);
    } else {
        const xcb_keysym_t sym = static_cast<xcb_keysym_t>(std::strtoul(argv[2], nullptr, 0));
        const xcb_keycode_t code = keycodeOf(c, sym);
        if (!code) {
            std::fprintf(stderr, "watch-screen: no key for keysym %s\n", argv[2]);
            return 1;
        }
        start = Clock::now();
        fake(c, root, XCB_KEY_PRESS, code);
        fake(c, root, XCB_KEY_RELEASE, code);
    }
    xcb_flush(c);
    while (Clock::now() - start < std::chrono::milliseconds(timeoutMs)) {
        const std::vector<std::uint8_t> now = grab(c, watched, r);
        if (inWindow ? now == wanted : now != before) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::printf("%.1f\n", ms);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::fprintf(stderr, "watch-screen: no change within %d ms\n", timeoutMs);
    return 1;
}
