/*
 * Picks the screen capture's back end on each call, by session type first.
 */
#include "CaptureFactory.h"

#include "CaptureBackends.h"
#include "ScreenGeometry.h"

std::unique_ptr<ScreenCapture> makeScreenCapture() {
    if (isWaylandSession()) return makePortalScreenCapture();
    // Null here falls through to Qt's grab.
    if (auto shm = makeXcbShmCapture()) return shm;
    return makeQtScreenCapture();
}
