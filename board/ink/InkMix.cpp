#include "InkMix.h"

#include "LiveInk.h"
#include "LiveSoftInk.h"

InkMix inkMixFor(const ToolRow& row, Surface surface) {
    const bool highlights = row.kind == StrokeKind::Highlight;
    if (surface == Surface::LiveInk) return highlights ? InkMix::LiveHighlight : InkMix::Live;
    switch (row.modeOn(surface)) {
    case TPenMode::pmMask:
        return InkMix::Mask;
    case TPenMode::pmMerge:
        return InkMix::Merge;
    case TPenMode::pmCopy:
    case TPenMode::pmNotXor:
        break;
    }
    return InkMix::Colour;
}

InkMixer::InkMixer(InkMix mix, TColor colour)
    : mix_(mix), pen_(pixelFromColor(colour)), shown_(liveShownPixel(pen_)) {}

// Premultiplied: the layer's colour as shown, and the ink's, mixed by c channel by channel
// (opacity too), then back into the layer's form.
Pixel InkMixer::overLive(Pixel below, unsigned c) const {
    const Pixel shown = liveShownPixel(below);
    const unsigned keep = 255 - c;
    auto ch = [&](int shift) {
        const unsigned b = (shown >> shift) & 0xFFu, f = (shown_ >> shift) & 0xFFu;
        return ((b * keep + f * c + 127) / 255) << shift;
    };
    return liveLayerPixel(ch(24) | ch(16) | ch(8) | ch(0));
}
