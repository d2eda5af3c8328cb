#pragma once
// Taking the primary screen's pixels, behind a small interface so that the window does not
// care how: on X11 through the shared-memory extension straight into the new picture,
// elsewhere (or where that extension is missing) through Qt's screen grab; tests hand over
// a known picture.

#include <QImage>
#include <QRect>
#include <memory>
#include <stdexcept>

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    // The pixels of the given rectangle of the desktop, in device pixels, Format_RGB32.
    // Throws CaptureError when the pixels cannot be had.
    virtual QImage grab(const QRect& devicePixels) = 0;
    // The screen's depth in bits per pixel, which pictures are saved at.
    virtual int bitsPerPixel() const { return 32; }
    virtual const char* name() const = 0;
};

class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The best capture this desktop offers.
std::unique_ptr<ScreenCapture> makeScreenCapture();

// Qt's own grab of the primary screen.
std::unique_ptr<ScreenCapture> makeQtScreenCapture();

// The X11 shared-memory capture, or nullptr where it cannot work here.
std::unique_ptr<ScreenCapture> makeXcbShmCapture();

// Hands over a fixed picture (cut to the asked rectangle): for tests.
class FixedPictureCapture : public ScreenCapture {
public:
    explicit FixedPictureCapture(QImage picture) : picture_(std::move(picture)) {}
    QImage grab(const QRect& devicePixels) override;
    const char* name() const override { return "fixed picture"; }
    int grabs = 0;
    bool failNext = false;

private:
    QImage picture_;
};

// Waits until the window server has carried out every request sent so far (a round trip
// on X11), so that a window taken out of view is really gone before the screen is read.
void waitForWindowSystem();
