#include "ScreenCapture.h"

#include "PortalScreenCapture.h"
#include "ScreenGeometry.h"

std::unique_ptr<ScreenCapture> makeScreenCapture() {
    // On Wayland the X server (XWayland) holds no picture of the other programs' windows.
    if (isWaylandSession()) return makePortalScreenCapture();
    if (auto shm = makeXcbShmCapture()) return shm;
    return makeQtScreenCapture();
}
