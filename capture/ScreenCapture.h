#pragma once
// Taking the primary screen's pixels, behind one interface so that the window does not care
// how. The back ends: on X11 the XCB shared-memory extension, the pixels straight into the new
// picture; on Wayland the desktop portal's Screenshot, a picture of the whole desktop taken by
// the desktop itself; Qt's screen grab as the fallback where neither works. makeScreenCapture()
// (CaptureFactory.h) picks one.

#include "PixelFormat.h"

#include <QImage>
#include <QRect>
#include <stdexcept>

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // Waits until the window system has carried out every request sent so far, so that a
    // window taken out of view is really gone before the screen is read.
    virtual void waitForWindowSystem() {}
    // Gets ready, during the wait before the capture, to grab the rectangle at once: its memory
    // had and touched, so that the grab itself meets no fresh memory. Runs on a thread of its
    // own while the window prepares its side; nothing else uses the capture meanwhile.
    virtual void prepare(const QRect& devicePixels) { Q_UNUSED(devicePixels); }
    // Lets go of what was kept for captures (whiteboard mode has ended).
    virtual void release() {}
    // The pixels of the given rectangle of the desktop, in device pixels, Format_RGB32.
    // Throws CaptureError when the pixels cannot be had.
    virtual QImage grab(const QRect& devicePixels) = 0;
    // The screen's pixel format, which pictures are saved in.
    virtual PixelFormat pixelFormat() const { return PixelFormat::trueColour(); }
};

class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
