#pragma once
// The window that had the keyboard when whiteboard mode was started from another program (the
// global shortcut, --toggle): a presenter's slide show. When whiteboard mode ends it gets the
// keyboard back, so that the next Space turns the slide instead of freezing the screen again.
// The window manager is asked through _NET_ACTIVE_WINDOW (as a pager asks, which focus
// stealing prevention lets through); without one the input focus is set.

#include "X11Connection.h"

#include <cstdint>

namespace x11Keyboard {

// The top-level window that has the keyboard now (the window manager's active window, else the
// input focus), 0 when none does or when it is (in) ownWindow.
std::uint32_t owner(xcb_connection_t* c, std::uint32_t ownWindow);
// Whether the window is still on the screen (mapped, and its parents too).
bool onScreen(xcb_connection_t* c, std::uint32_t window);
// Gives the keyboard to the window.
void giveTo(xcb_connection_t* c, std::uint32_t window);

} // namespace x11Keyboard
