#pragma once
// Showing a window active. Hiding it (for the capture) took away its activation, and showing it
// again does not always bring it back (without a window manager, never by itself): asked for
// once the window is on the screen, and asked again until the window system confirms it (on
// sway through its own socket too, SwayFocus.h).

#include <functional>

class QWidget;

void showActivated(QWidget& window);
// Runs then once the window is on the screen (the window system has mapped and exposed it), or
// after a second at the latest: what hides or grows the window right after its first show
// (--toggle starting a copy) must not overtake its first map.
void whenOnScreen(QWidget& window, std::function<void()> then);
