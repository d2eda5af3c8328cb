#pragma once
// Waiting for the window system to put a window on the screen, by a timer (the activation
// itself is the window system's, WindowSystem.h).

#include <functional>

class QWidget;

// Runs then once the window is on the screen (the window system has mapped and exposed it), or
// after a second at the latest: what hides or grows the window right after its first show
// (--toggle starting a copy) must not overtake its first map.
void whenOnScreen(QWidget& window, std::function<void()> then);
