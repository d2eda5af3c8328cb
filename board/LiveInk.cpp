/*
 * Turns the live layer's opaque pixels into the premultiplied ones its window shows, and gives the
 * layer's tools their colours. keyOutLive passes a rectangle through liveShownPixel, while LiveInk
 * keeps one square of the key that the eraser and restoreAll both use.
 */
#include "LiveInk.h"

#include "LiveSoftInk.h"

#include <algorithm>

namespace {
// Premultiplies each channel, rounding to nearest: 0xFF gives (255 * 102 + 127) / 255 = 102, never
// above the alpha.
Pixel translucent(Pixel p) {
    auto part = [p](int shift) {
        return (((p >> shift) & 0xFFu) * liveHighlightAlpha + 127) / 255 << shift;
    };
    return Pixel{liveHighlightAlpha} << 24 | part(16) | part(8) | part(0);
}
} // namespace

Pixel liveShownPixel(Pixel layer) {
    const Pixel p = layer | opaqueBit;
    if (p == liveKey) return 0;
    if (isLiveHighlight(p)) return translucent(p);
    if (isLiveSoft(p)) return liveSoftShown(p);
    return p;
}

void keyOutLive(const QImage& layer, const QRect& area, QImage& out) {
    // An area overhanging the layer is cut first, so out's top left is r's and may not be area's.
    const QRect r = area & layer.rect();
    if (out.size() != r.size() || out.format() != QImage::Format_ARGB32_Premultiplied)
        out = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < r.height(); ++y) {
        const auto* from = reinterpret_cast<const Pixel*>(layer.constScanLine(r.y() + y)) + r.x();
        auto* to = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int x = 0; x < r.width(); ++x)
            to[x] = liveShownPixel(from[x]);
    }
}

namespace {
QImage keySquare(int side) {
    QImage plain(side, side, QImage::Format_RGB32);
    plain.fill(liveKey);
    return plain;
}
} // namespace

LiveInk::LiveInk(int largestEraser) : key_(keySquare(largestEraser)) {}

TColor LiveInk::inkColour(StrokeKind kind, TColor colour) const {
    return kind == StrokeKind::Highlight ? liveTranslucent(colour) : liveOpaque(colour);
}

// The key, square by square from the eraser's.
void LiveInk::restoreAll(TCanvas& c, TImageLayer&) const {
    const int side = key_.Width();
    for (int y = 0; y < c.Height(); y += side)
        for (int x = 0; x < c.Width(); x += side) {
            // The last squares are cut to fit: width 100 with side 64 gives 0 to 64, then 64 to
            // 100.
            const TRect to{x, y, std::min(x + side, c.Width()), std::min(y + side, c.Height())};
            c.CopyRect(to, key_.Canvas(), {0, 0, to.Right - x, to.Bottom - y});
        }
}
