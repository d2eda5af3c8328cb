// The window system, chosen once at the start: in a Wayland session the program runs on
// XWayland (main.cpp), where the compositor decides what an X server's window manager would.

#include "WindowSystem.h"

#include "ScreenGeometry.h"
#include "WaylandWindowSystem.h"
#include "X11WindowSystem.h"

std::unique_ptr<WindowSystem> makeWindowSystem() {
    if (isWaylandSession()) return std::make_unique<WaylandWindowSystem>();
    return std::make_unique<X11WindowSystem>();
}
