#pragma once
// A bitmap: pixels in the display's 32-bit format and the canvas that draws on them.
// Copies share their pixels until one of them changes (QImage's implicit sharing), which
// is how two layers can hold one capture without copying it.

#include "Canvas.h"
#include "PixelFormat.h"

#include <QImage>
#include <memory>

class TBitmap {
public:
    // The pixels are converted to 32-bit colours if needed; format is the screen's pixel
    // format the picture is saved in (the screen it came from).
    explicit TBitmap(const QImage& pixels, PixelFormat format = PixelFormat::trueColour());
    // A new bitmap of the given size, every pixel white.
    static std::unique_ptr<TBitmap> White(int width, int height,
                                          PixelFormat format = PixelFormat::trueColour());

    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }
    const QImage& Image() const { return pixels_; }
    int Width() const { return pixels_.width(); }
    int Height() const { return pixels_.height(); }
    const PixelFormat& Format() const { return format_; }

private:
    QImage pixels_;
    PixelFormat format_;
    TCanvas canvas_{pixels_};
};
