#include "PngFile.h"

#include "BmpFile.h"

#include <QBuffer>
#include <QImageWriter>
#include <bit>

namespace png {

namespace {

// Formats whose BMP file holds every 8-bit channel of the picture as it is.
bool keepsEveryColour(const PixelFormat& f) {
    if (f.bitsPerPixel == 24) return true;
    if (f.bitsPerPixel != 32) return false;
    if (!f.hasMasks()) return true;
    return std::popcount(f.redMask) >= 8 && std::popcount(f.greenMask) >= 8 &&
           std::popcount(f.blueMask) >= 8;
}

} // namespace

bool supports(const PixelFormat& format) {
    return bmp::supports(format);
}

QImage savedColours(const QImage& picture, const PixelFormat& format) {
    if (!supports(format) || picture.isNull()) return {};
    if (keepsEveryColour(format)) {
        // As the BMP writer reads the picture: 32-bit colours, an alpha channel's byte ignored.
        return picture.format() == QImage::Format_RGB32
                   ? picture
                   : picture.convertToFormat(QImage::Format_RGB32);
    }
    const QByteArray file = bmp::encode(picture, format);
    if (file.isEmpty()) return {};
    return QImage::fromData(file, "BMP");
}

QByteArray encode(const QImage& picture, const PixelFormat& format, int compressionSetting) {
    const QImage colours = savedColours(picture, format);
    if (colours.isNull()) return {};
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(compressionSetting);
    if (!writer.write(colours)) return {};
    return out;
}

} // namespace png
