#include "LiveSoftInk.h"

#include "LiveInk.h"

namespace {

constexpr Pixel channel(Pixel p, int shift) {
    return (p >> shift) & 0xFFu;
}

} // namespace

// Red's upper six bits: the opacity a (0 to 63, shown as a * 255 / 63); green's and blue's
// twelve: the colour, four bits a channel (each shown as v * 17).
Pixel liveSoftShown(Pixel layer) {
    const Pixel r6 = channel(layer, 16) >> 2, g6 = channel(layer, 8) >> 2,
                b6 = channel(layer, 0) >> 2;
    const Pixel alpha = (r6 * 255 + 31) / 63;
    const Pixel red = (g6 >> 2) * 17, green = (((g6 & 3u) << 2) | (b6 >> 4)) * 17,
                blue = (b6 & 15u) * 17;
    auto pre = [alpha](Pixel v) { return (v * alpha + 127) / 255; };
    return alpha << 24 | pre(red) << 16 | pre(green) << 8 | pre(blue);
}

Pixel liveLayerPixel(Pixel premultiplied) {
    const Pixel alpha = premultiplied >> 24;
    const Pixel a6 = (alpha * 63 + 127) / 255;
    if (a6 == 0) return liveKey;
    // The colour before premultiplying.
    auto straight = [alpha, premultiplied](int shift) {
        const Pixel v = channel(premultiplied, shift);
        const Pixel s = (v * 255 + alpha / 2) / alpha;
        return s > 255 ? Pixel{255} : s;
    };
    const Pixel red = straight(16), green = straight(8), blue = straight(0);
    if (a6 == 63) {
        Pixel p = opaqueBit | red << 16 | green << 8 | blue;
        // Out of every tag: the key and the highlighter's by blue's lowest bit, the soft one by
        // green's.
        if (p == liveKey || isLiveHighlight(p)) p ^= 1u;
        if (isLiveSoft(p)) p ^= 0x100u;
        return p;
    }
    auto four = [](Pixel v) { return (v * 15 + 127) / 255; };
    const Pixel r4 = four(red), g4 = four(green), b4 = four(blue);
    const Pixel rByte = a6 << 2, gByte = (r4 << 2 | g4 >> 2) << 2,
                bByte = ((g4 & 3u) << 4 | b4) << 2;
    return opaqueBit | (rByte << 16 | gByte << 8 | bByte) | liveSoftTag;
}
