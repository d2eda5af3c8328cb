// Qt's own grab of the screen: slower than the shared-memory capture (the pixels pass
// through a pixmap), but it works wherever Qt can read the screen.

#include "CaptureBackends.h"
#include "X11Connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

class QtScreenCapture : public ImmediateCapture {
public:
    void waitForWindowSystem() override { x11RoundTrip(); }
    PixelFormat pixelFormat() const override {
        if (xcb_connection_t* c = x11Connection()) return x11PixelFormat(c);
        const QScreen* screen = QGuiApplication::primaryScreen();
        PixelFormat f;
        if (screen && screen->depth() == 16) f.bitsPerPixel = 16;
        return f;
    }
    QImage grab(const QRect& devicePixels) override {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            throw CaptureError(
                QCoreApplication::translate("ScreenCapture", "No screen to capture").toStdString());
        // grabWindow(0) takes the whole desktop in device pixels on X11.
        QImage img = screen
                         ->grabWindow(0, devicePixels.x(), devicePixels.y(), devicePixels.width(),
                                      devicePixels.height())
                         .toImage();
        if (img.isNull())
            throw CaptureError(
                QCoreApplication::translate("ScreenCapture", "Out of system resources")
                    .toStdString());
        if (img.size() != devicePixels.size())
            img = img.scaled(devicePixels.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        return img.convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

std::unique_ptr<ImmediateCapture> makeQtScreenCapture() {
    return std::make_unique<QtScreenCapture>();
}
