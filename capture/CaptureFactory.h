#pragma once
// The capture the program uses: the best this desktop offers.

#include "ScreenCapture.h"

#include <memory>

// On Wayland the desktop portal's Screenshot (XWayland holds no picture of the other
// programs' windows); on X11 the shared-memory capture where the X server can give it; else
// Qt's grab.
std::unique_ptr<ScreenCapture> makeScreenCapture();
