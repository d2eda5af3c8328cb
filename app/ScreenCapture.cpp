/*
 * Takes screen pixels through one of several interchangeable sources and hands them back as an
 * RGB32 picture. makeScreenCapture picks the source once, when the object is created. The Qt
 * source and the fixed picture both return exactly the requested size and report failure by
 * throwing CaptureError.
 */
#include "ScreenCapture.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

QImage FixedPictureCapture::grab(const QRect& devicePixels) {
    ++grabs;
    // A one-shot failure: the flag clears itself before the throw, so the next grab succeeds. The
    // failed call still counts in grabs.
    if (failNext) {
        failNext = false;
        throw CaptureError("Out of system resources");
    }
    QImage out(devicePixels.size(), QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    const QImage part = picture_.copy(devicePixels).convertToFormat(QImage::Format_RGB32);
    // RGB32 takes 4 bytes a pixel, so a row 100 pixels wide copies 400 bytes. A null picture_
    // gives no rows and leaves the result white.
    for (int y = 0; y < part.height() && y < out.height(); ++y)
        std::copy_n(part.constScanLine(y), 4 * std::min(part.width(), out.width()),
                    out.scanLine(y));
    return out;
}

namespace {

class QtScreenCapture : public ScreenCapture {
public:
    QImage grab(const QRect& devicePixels) override {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) throw CaptureError("No screen to capture");
        // grabWindow(0) takes the whole desktop in device pixels on X11.
        QImage img = screen
                         ->grabWindow(0, devicePixels.x(), devicePixels.y(), devicePixels.width(),
                                      devicePixels.height())
                         .toImage();
        if (img.isNull()) throw CaptureError("Out of system resources");
        if (img.size() != devicePixels.size())
            img = img.scaled(devicePixels.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return img.convertToFormat(QImage::Format_RGB32);
    }
    const char* name() const override { return "Qt screen grab"; }
};

} // namespace

std::unique_ptr<ScreenCapture> makeQtScreenCapture() {
    return std::make_unique<QtScreenCapture>();
}

std::unique_ptr<ScreenCapture> makeScreenCapture() {
    if (auto shm = makeXcbShmCapture()) return shm;
    return makeQtScreenCapture();
}
