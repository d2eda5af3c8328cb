/*
 * Turns layer pixels into premultiplied ones for the live window, choosing per pixel between
 * see-through, translucent and opaque.
 */
#include "LiveInk.h"

namespace {
Pixel translucent(Pixel p) {
    auto part = [p](int shift) {
        // Adding 127 rounds to nearest: a channel of 129 gives (129 * 102 + 127) / 255 = 52, where
        // plain division gives 51.
        return (((p >> shift) & 0xFFu) * liveHighlightAlpha + 127) / 255 << shift;
    };
    return Pixel{liveHighlightAlpha} << 24 | part(16) | part(8) | part(0);
}
} // namespace

void keyOutLive(const QImage& layer, const QRect& area, QImage& out) {
    // Cut to the layer, so out may be smaller than area; its pixel (0, 0) is r's top-left corner.
    const QRect r = area & layer.rect();
    if (out.size() != r.size() || out.format() != QImage::Format_ARGB32_Premultiplied)
        out = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < r.height(); ++y) {
        const auto* from = reinterpret_cast<const Pixel*>(layer.constScanLine(r.y() + y)) + r.x();
        auto* to = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int x = 0; x < r.width(); ++x) {
            const Pixel p = from[x] | opaqueBit;
            if (p == liveKey)
                to[x] = 0;
            else if (isLiveHighlight(p))
                to[x] = translucent(p);
            else
                to[x] = p;
        }
    }
}
