/*
 * Touches the segments listed for the program, leaving none out as known.
 */
#include "ScreenCapture.h"

#include "ServerSideMemory.h"

void ScreenCapture::prepareToShow(QSize devicePixels) {
    serverTouchNewSegments(devicePixels, {});
}
