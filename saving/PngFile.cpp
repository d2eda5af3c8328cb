#include "PngFile.h"

#include "BmpFile.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <new>
#include <png.h>
#include <vector>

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

void appendToBuffer(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    if (!appended) png_error(png, "out of memory"); // back to writeRows' setjmp
}
void noFlush(png_structp) {}

// libpng reports a failure (memory it could not have) by jumping back to its caller's
// setjmp: nothing between the two may own anything, so the rows, the palette and the output
// belong to the caller.
struct PngParts {
    std::vector<png_bytep> rows;
    std::vector<png_color> palette;
};

bool writeRows(const QImage& picture, int level, PngParts& parts, QByteArray& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, appendToBuffer, noFlush);
    if (level >= 0) png_set_compression_level(png, level);
    const bool palette = picture.format() == QImage::Format_Indexed8;
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()),
                 static_cast<png_uint_32>(picture.height()), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette)
        png_set_PLTE(png, info, parts.palette.data(), static_cast<int>(parts.palette.size()));
    png_write_info(png, info);
    if (!palette) {
        // Format_RGB32 in memory, little end first: blue, green, red and a byte of no colour.
        png_set_bgr(png);
        png_set_filler(png, 0, PNG_FILLER_AFTER);
    }
    png_write_image(png, parts.rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The picture (Format_RGB32, or Format_Indexed8 with at most 256 colours) as a PNG file, by
// libpng with zlib's level (-1 its default). libpng itself, not Qt's image writer: Qt's asks
// every image plugin whether it would write PNG instead, which loads them all (GIF, ICO and
// JPEG with libjpeg, 0.2 MB) at the first page a session keeps, for the rest of the run.
bool writePng(const QImage& picture, int level, QByteArray& out) {
    PngParts parts;
    try {
        parts.rows.reserve(static_cast<std::size_t>(picture.height()));
        for (int y = 0; y < picture.height(); ++y)
            parts.rows.push_back(const_cast<png_bytep>(picture.constScanLine(y)));
        if (picture.format() == QImage::Format_Indexed8) {
            const int count = std::min(256, static_cast<int>(picture.colorCount()));
            if (count == 0) return false;
            for (int i = 0; i < count; ++i) {
                const QRgb c = picture.color(i);
                parts.palette.push_back({static_cast<png_byte>(qRed(c)),
                                         static_cast<png_byte>(qGreen(c)),
                                         static_cast<png_byte>(qBlue(c))});
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return writeRows(picture, level, parts, out);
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
    QImage colours = savedColours(picture, format);
    if (colours.isNull()) return {};
    // Palette pictures (8 bits and fewer) as palette files; every other one as 8-bit RGB.
    if (colours.format() == QImage::Format_Mono || colours.format() == QImage::Format_MonoLSB)
        colours = colours.convertToFormat(QImage::Format_Indexed8);
    else if (colours.format() != QImage::Format_Indexed8 &&
             colours.format() != QImage::Format_RGB32)
        colours = colours.convertToFormat(QImage::Format_RGB32);
    if (colours.isNull()) return {};
    const int level = compressionSetting < 0 ? -1 : std::min(compressionSetting, 100) * 9 / 91;
    QByteArray out;
    if (!writePng(colours, level, out)) return {};
    return out;
}

} // namespace png
