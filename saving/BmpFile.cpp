#include "BmpFile.h"

#include <cstring>
#include <new>

namespace bmp {

std::int64_t rowStride(int width, int bitsPerPixel) {
    return 4 * ((std::int64_t{width} * bitsPerPixel + 31) / 32);
}

std::int64_t fileSize(int width, int height, int bitsPerPixel) {
    return pixelOffset + rowStride(width, bitsPerPixel) * height;
}

namespace {
void put16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i) & 0xFF);
}
} // namespace

QByteArray encode(const QImage& picture, int bitsPerPixel) {
    const QImage img =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    const std::int64_t stride = rowStride(w, bitsPerPixel);
    const std::int64_t total = fileSize(w, h, bitsPerPixel);
    if (total > std::int64_t{INT32_MAX}) return {};
    QByteArray out;
    try {
        // Not zero-filled first: every byte is written below, headers and row padding included.
        out = QByteArray(static_cast<qsizetype>(total), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return {};
    }
    char* p = out.data();
    std::memset(p, 0, pixelOffset);
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, static_cast<std::uint32_t>(total));
    put32(p + 10, pixelOffset);
    put32(p + 14, infoHeaderSize);
    put32(p + 18, static_cast<std::uint32_t>(w));
    put32(p + 22, static_cast<std::uint32_t>(h)); // positive: bottom row first
    put16(p + 26, 1);
    put16(p + 28, static_cast<std::uint16_t>(bitsPerPixel));
    put32(p + 30, 0); // BI_RGB
    put32(p + 34, static_cast<std::uint32_t>(stride * h));
    // Resolution, colours used and important stay 0.
    for (int y = 0; y < h; ++y) {
        char* row = p + pixelOffset + stride * (h - 1 - y);
        const uchar* in = img.constScanLine(y);
        const std::int64_t filled = std::int64_t{w} * (bitsPerPixel / 8);
        std::memset(row + filled, 0, static_cast<std::size_t>(stride - filled)); // row padding
        if (bitsPerPixel == 32) {
            std::memcpy(row, in, static_cast<std::size_t>(w) * 4); // B, G, R, unused
        } else {
            for (int x = 0; x < w; ++x) {
                row[3 * x] = static_cast<char>(in[4 * x]);
                row[3 * x + 1] = static_cast<char>(in[4 * x + 1]);
                row[3 * x + 2] = static_cast<char>(in[4 * x + 2]);
            }
        }
    }
    return out;
}

} // namespace bmp
