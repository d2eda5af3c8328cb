#pragma once
// The back ends' makers, for the factory inside capture/ (and for the tests and benchmarks
// that try one back end alone). The rest of the program gets its capture from
// makeScreenCapture() and knows no back end.

#include "ScreenCapture.h"

#include <memory>

// The X11 shared-memory capture, or nullptr where it cannot work here.
std::unique_ptr<ImmediateCapture> makeXcbShmCapture();

// For Wayland desktops, on the session bus: KWin's own screenshot where KWin gives it,
// otherwise the desktop portal's Screenshot.
std::unique_ptr<ScreenCapture> makePortalScreenCapture();

// Qt's own grab of the primary screen.
std::unique_ptr<ImmediateCapture> makeQtScreenCapture();
