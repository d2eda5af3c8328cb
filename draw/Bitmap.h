#pragma once
// A bitmap: pixels in the display's 32-bit format and the canvas that draws on them.
// Copies share their pixels until one of them changes (QImage's implicit sharing), which
// is how two layers can hold one capture without copying it.

#include "Canvas.h"

#include <QImage>
#include <memory>

class TBitmap {
public:
    // The pixels are converted to the display format if needed; bitsPerPixel is the depth
    // the picture is saved at (the depth of the screen it came from).
    explicit TBitmap(const QImage& pixels, int bitsPerPixel = 32);
    // A new bitmap of the given size, every pixel white.
    static std::unique_ptr<TBitmap> white(int width, int height, int bitsPerPixel = 32);

    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    TCanvas& Canvas() { return canvas_; }
    const TCanvas& Canvas() const { return canvas_; }
    const QImage& Image() const { return pixels_; }
    int Width() const { return pixels_.width(); }
    int Height() const { return pixels_.height(); }
    int BitsPerPixel() const { return bitsPerPixel_; }

private:
    QImage pixels_;
    int bitsPerPixel_;
    TCanvas canvas_{pixels_};
};
