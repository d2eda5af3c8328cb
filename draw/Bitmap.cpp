/*
 * Builds bitmaps whose pixels are stored as RGB32, converting other formats on the way in.
 */
#include "Bitmap.h"

TBitmap::TBitmap(const QImage& pixels, PixelFormat format)
    : pixels_(pixels.format() == QImage::Format_RGB32
                  ? pixels
                  : pixels.convertToFormat(QImage::Format_RGB32)),
      format_(std::move(format)) {}

std::unique_ptr<TBitmap> TBitmap::White(int width, int height, PixelFormat format) {
    // A negative size becomes zero, giving a null image.
    QImage img(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    return std::make_unique<TBitmap>(img, std::move(format));
}
