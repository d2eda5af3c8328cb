#pragma once
// Taking the primary screen's pixels, behind one interface so that the window does not care
// how. The back ends: on X11 the XCB shared-memory extension, the pixels straight into the new
// picture; on Wayland the desktop portal's Screenshot, a picture of the whole desktop taken by
// the desktop itself; Qt's screen grab as the fallback where neither works. makeScreenCapture()
// (CaptureFactory.h) picks one.
//
// A capture is a request answered once: at once, within the call, where the pixels are read
// straight from the window system (X11, Qt's grab: ImmediateCapture), or later from the event
// loop where another program takes the picture (the portal answers by a D-Bus signal). Nothing
// waits in a nested event loop for it.

#include "PixelFormat.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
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
    // Gets the window system ready, on the same thread just before prepare(), to show a window
    // of this many device pixels at once: on X11 the X server uses once the shared memory through
    // which the window's pixels, in a backing store made anew for the grown window, will reach
    // it (sent off, not waited for). Nothing elsewhere.
    virtual void prepareToShow(QSize devicePixels);
    // Lets go of what was kept for captures (whiteboard mode has ended).
    virtual void release() {}

    // What a request is answered with: the pixels (Format_RGB32), or, when they cannot be had,
    // why (error not empty, picture null).
    struct Answer {
        QImage picture;
        QString error;
    };
    using Answered = std::function<void(Answer)>;
    // Asks for the pixels of the given rectangle of the desktop, in device pixels. sent() is
    // called as soon as nothing the program asks of the window system afterwards can show in
    // the picture, so that a window waiting to cover the picture comes on the screen while the
    // pixels come: on X11 once the request is on its way (the X server carries requests out in
    // order); where nothing tells, just before a picture is answered (never before an
    // error that comes without one). answered() is called once, with the
    // picture or the error. A new request waits until the last one is answered.
    virtual void request(const QRect& devicePixels, std::function<void()> sent,
                         Answered answered) = 0;
    // The screen's pixel format, which pictures are saved in.
    virtual PixelFormat pixelFormat() const { return PixelFormat::trueColour(); }

    // Told when a request has to wait for the desktop long enough for the user to see it (the
    // desktop may be asking the user whether the program may take screenshots): waiting true,
    // goOn empty: the window shows itself at rest and says that it waits. Told waiting false
    // before the capture asks once more: the window goes out of view again, as before the
    // first try, and calls goOn() once the window system has done so and the wait before a
    // capture has passed. A request that fails after waiting true tells nothing more.
    using WaitNotice = std::function<void(bool waiting, std::function<void()> goOn)>;
    virtual void setWaitNotice(WaitNotice notice) { waitNotice_ = std::move(notice); }

protected:
    // Tells the notice; with none, goOn() at once.
    void tellWaiting(bool waiting, std::function<void()> goOn = {}) const;

private:
    WaitNotice waitNotice_;
};

// A capture that reads the pixels itself, at once: grab() in the call; its request() answers
// within the call.
class ImmediateCapture : public ScreenCapture {
public:
    // The pixels of the given rectangle of the desktop, in device pixels, Format_RGB32.
    // Throws CaptureError when the pixels cannot be had.
    virtual QImage grab(const QRect& devicePixels) = 0;
    // The same grab, calling sent() as request() describes. A grab that fails after sent()
    // still throws.
    virtual QImage grabThenShow(const QRect& devicePixels, const std::function<void()>& sent) {
        QImage picture = grab(devicePixels);
        sent();
        return picture;
    }
    void request(const QRect& devicePixels, std::function<void()> sent, Answered answered) override;
};

class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
