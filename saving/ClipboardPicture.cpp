/*
 * Sends a picture through the BMP encoder and back for formats under 24 bits, returning it
 * unchanged if either step fails.
 */
#include "ClipboardPicture.h"

#include "BmpFile.h"

QImage pictureAsSaved(const QImage& picture, const PixelFormat& format) {
    if (format.bitsPerPixel >= 24 || !bmp::supports(format)) return picture;
    const QByteArray file = bmp::encode(picture, format);
    const QImage read = file.isEmpty() ? QImage() : QImage::fromData(file, "BMP");
    return read.isNull() ? picture : read.convertToFormat(QImage::Format_RGB32);
}
