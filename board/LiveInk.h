#pragma once
// The live mode's ink, drawn over the running screen. Its layers hold an ordinary opaque
// picture, so that every tool draws there by the same pixel rules as on the frozen screen; what
// is not ink holds one key colour, which the window shows as transparent.
//
//   layer pixel                               shown as (premultiplied ARGB)
//   liveKey, white                            0x00000000: the screen below shows through
//   RGB with RGB AND 0x030303 = 0x010101      0x66 RGB*0x66/255: the highlighter, translucent
//   RGB with RGB AND 0x030303 = 0x030002      the opacity and colour it holds: a smoothed
//                                             stroke's soft edge (ink/LiveSoftInk.h)
//   anything else, RGB                        0xFF RGB: the ink, opaque
//
// The highlighter paints its colour tagged that way (the two lowest bits of each channel set
// to 01); every other tool's colour is kept out of the tag and the key by clearing the lowest
// bit of its lowest byte where each channel has it (white, pale greys), a difference no eye
// sees: each ink colour has a channel whose lowest bit is 0.
//
// The highlighter filters what lies under it, as on the frozen screen (pmMask, its tagged
// colour AND the pixel): over the key, all ones, it is its tagged colour; over ink its lowest
// bit 0 stays, so the ink stays opaque and shows through darkened (red under yellow stays red);
// over its own colour nothing changes (a stroke crossing itself is no darker); over another
// highlighter's it stays tagged, translucent.
//
// No ink colour is the key: a pixel never holds it unless nothing was drawn there, or a rubber
// band's NOT-XOR figure was taken away again (drawn twice it gives back every pixel, the key
// too), or the eraser put the layer's background, the key, back.

#include "Color.h"
#include "InkSurface.h"

#include <QImage>
#include <QRect>
#include <cstdint>

inline constexpr Pixel liveKey = 0xFFFFFFFF;
// The highlighter's opacity over the running screen, of 255.
inline constexpr int liveHighlightAlpha = 0x66;

constexpr bool isLiveHighlight(Pixel p) {
    return (p & 0x030303u) == 0x010101u;
}
// A colour (TColor or Pixel alike: the rule is the same for each channel) as the highlighter
// paints it over the live screen, and as every other tool does.
constexpr std::uint32_t liveTranslucent(std::uint32_t colour) {
    return (colour & ~0x030303u) | 0x010101u;
}
constexpr std::uint32_t liveOpaque(std::uint32_t colour) {
    return (colour & 0x010101u) == 0x010101u ? colour & ~1u : colour;
}

// A layer pixel as the live window shows it (the table above), premultiplied ARGB.
Pixel liveShownPixel(Pixel layer);

// The layer's pixels of the rectangle as the live window shows them (the table above), in a
// Format_ARGB32_Premultiplied picture of the rectangle's size, reusing out's memory when it
// has the size.
void keyOutLive(const QImage& layer, const QRect& area, QImage& out);

// Live mode's rules as the surface its page draws on: every tool paints with the blank pages'
// modes (there is no picture below to mix with), the highlighter in its colour tagged
// translucent and every other tool in its colour kept out of the tag; the eraser and clearing
// put the key back, from a square of it as large as the largest eraser (no picture of the
// screen's size is kept for them).
class LiveInk final : public InkSurface {
public:
    // largestEraser: the side of the largest eraser's square, at the screen's scale.
    explicit LiveInk(int largestEraser);
    Surface surfaceFor(PageKind) const override { return Surface::LiveInk; }
    TColor inkColour(StrokeKind kind, TColor colour) const override;
    const TBitmap* eraseSource() const override { return &key_; }
    void restoreAll(TCanvas& page, TImageLayer& back) const override;

private:
    TBitmap key_;
};
