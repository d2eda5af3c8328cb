#include "BmpFile.h"

#include <QHash>
#include <bit>
#include <cstring>
#include <new>

namespace bmp {

namespace {

void put16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
void put32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

constexpr std::uint32_t usualRed = 0x00FF0000, usualGreen = 0x0000FF00, usualBlue = 0x000000FF;

// 16 bits always name their masks (BI_RGB at 16 bits would mean 5-5-5); 32 bits only when they
// are not the usual ones.
bool writesMasks(const PixelFormat& f) {
    if (f.bitsPerPixel == 16) return true;
    return f.bitsPerPixel == 32 && f.hasMasks() &&
           !(f.redMask == usualRed && f.greenMask == usualGreen && f.blueMask == usualBlue);
}

struct Masks {
    std::uint32_t red, green, blue;
};
Masks masksOf(const PixelFormat& f) {
    if (f.hasMasks()) return {f.redMask, f.greenMask, f.blueMask};
    if (f.bitsPerPixel == 16) return {0xF800, 0x07E0, 0x001F}; // 5-6-5 where none are given
    return {usualRed, usualGreen, usualBlue};
}

int tableEntries(const PixelFormat& f) {
    return f.bitsPerPixel <= 8 ? 1 << f.bitsPerPixel : 0;
}

// An 8-bit channel in a mask's field: the channel's top bits (what a screen of that depth
// shows of it).
std::uint32_t field(std::uint32_t channel, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const std::uint32_t value = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
    return (value << shift) & mask;
}

// The palette index of a colour: its own entry, or the nearest.
class PaletteIndex {
public:
    explicit PaletteIndex(const QList<QRgb>& palette) : palette_(palette) {}
    int of(QRgb c) {
        c &= 0xFFFFFF;
        const auto found = cache_.constFind(c);
        if (found != cache_.constEnd()) return *found;
        int best = 0;
        int bestDistance = INT32_MAX;
        for (int i = 0; i < palette_.size(); ++i) {
            const int dr = qRed(palette_[i]) - qRed(c), dg = qGreen(palette_[i]) - qGreen(c),
                      db = qBlue(palette_[i]) - qBlue(c);
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        cache_.insert(c, best);
        return best;
    }

private:
    const QList<QRgb>& palette_;
    QHash<QRgb, int> cache_;
};

} // namespace

bool supports(const PixelFormat& f) {
    switch (f.bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

std::int64_t rowStride(int width, int bitsPerPixel) {
    return 4 * ((std::int64_t{width} * bitsPerPixel + 31) / 32);
}

std::int64_t pixelArrayOffset(const PixelFormat& f) {
    return pixelOffset + (writesMasks(f) ? 12 : 0) + 4 * tableEntries(f);
}

std::int64_t fileSize(int width, int height, const PixelFormat& f) {
    return pixelArrayOffset(f) + rowStride(width, f.bitsPerPixel) * height;
}

QByteArray encode(const QImage& picture, const PixelFormat& f) {
    if (!supports(f)) return {};
    const QImage img =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height(), bpp = f.bitsPerPixel;
    const std::int64_t stride = rowStride(w, bpp);
    const std::int64_t offset = pixelArrayOffset(f);
    const std::int64_t total = fileSize(w, h, f);
    if (total > std::int64_t{INT32_MAX}) return {};
    QByteArray out;
    try {
        // Not zero-filled first: every byte is written below, headers and row padding included.
        out = QByteArray(static_cast<qsizetype>(total), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        return {};
    }
    char* p = out.data();
    std::memset(p, 0, static_cast<std::size_t>(offset));
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, static_cast<std::uint32_t>(total));
    put32(p + 10, static_cast<std::uint32_t>(offset));
    put32(p + 14, infoHeaderSize);
    put32(p + 18, static_cast<std::uint32_t>(w));
    put32(p + 22, static_cast<std::uint32_t>(h)); // positive: bottom row first
    put16(p + 26, 1);
    put16(p + 28, static_cast<std::uint16_t>(bpp));
    const Masks m = masksOf(f);
    put32(p + 30, writesMasks(f) ? 3 : 0); // BI_BITFIELDS or BI_RGB
    put32(p + 34, static_cast<std::uint32_t>(stride * h));
    put32(p + 46, static_cast<std::uint32_t>(tableEntries(f))); // colours used
    if (writesMasks(f)) {
        put32(p + pixelOffset, m.red);
        put32(p + pixelOffset + 4, m.green);
        put32(p + pixelOffset + 8, m.blue);
    }
    for (int i = 0; i < tableEntries(f) && i < f.palette.size(); ++i) {
        char* e =
            p + pixelOffset + qsizetype{4} * i; // blue, green, red, reserved; missing entries black
        e[0] = static_cast<char>(qBlue(f.palette[i]));
        e[1] = static_cast<char>(qGreen(f.palette[i]));
        e[2] = static_cast<char>(qRed(f.palette[i]));
    }
    PaletteIndex index(f.palette);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<unsigned char*>(p + offset + qsizetype{stride} * (h - 1 - y));
        const auto* in = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::memset(row, 0, static_cast<std::size_t>(stride)); // row padding and packed bits
        switch (bpp) {
        case 32:
            if (!writesMasks(f)) {
                // B, G, R and the unused byte 0, as a screen capture holds it: readers that
                // take a fourth byte for alpha would show a picture with 255 there only where
                // something was drawn as transparent elsewhere.
                std::memcpy(row, in, static_cast<std::size_t>(w) * 4);
                for (qsizetype x = 0; x < w; ++x)
                    row[4 * x + 3] = 0;
                break;
            }
            for (qsizetype x = 0; x < w; ++x) {
                const std::uint32_t v = field(qRed(in[x]), m.red) | field(qGreen(in[x]), m.green) |
                                        field(qBlue(in[x]), m.blue);
                put32(reinterpret_cast<char*>(row) + 4 * x, v);
            }
            break;
        case 24:
            for (qsizetype x = 0; x < w; ++x) {
                row[3 * x] = static_cast<unsigned char>(qBlue(in[x]));
                row[3 * x + 1] = static_cast<unsigned char>(qGreen(in[x]));
                row[3 * x + 2] = static_cast<unsigned char>(qRed(in[x]));
            }
            break;
        case 16:
            for (qsizetype x = 0; x < w; ++x) {
                const std::uint32_t v = field(qRed(in[x]), m.red) | field(qGreen(in[x]), m.green) |
                                        field(qBlue(in[x]), m.blue);
                put16(reinterpret_cast<char*>(row) + 2 * x, static_cast<std::uint16_t>(v));
            }
            break;
        default: // 8, 4, 1: indices packed from the highest bits
            for (int x = 0; x < w; ++x) {
                const auto i = static_cast<unsigned>(index.of(in[x]));
                const int bit = x * bpp;
                row[bit / 8] |= static_cast<unsigned char>(i << (8 - bpp - bit % 8));
            }
            break;
        }
    }
    return out;
}

} // namespace bmp
