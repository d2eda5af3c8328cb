#include "Bitmap.h"

TBitmap::TBitmap(const QImage& pixels, int bitsPerPixel)
    : pixels_(pixels.format() == QImage::Format_RGB32
                  ? pixels
                  : pixels.convertToFormat(QImage::Format_RGB32)),
      bitsPerPixel_(bitsPerPixel) {}

std::unique_ptr<TBitmap> TBitmap::white(int width, int height, int bitsPerPixel) {
    QImage img(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    return std::make_unique<TBitmap>(img, bitsPerPixel);
}
