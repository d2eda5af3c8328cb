#pragma once
// Soft ink over the running screen. Live mode's layer (LiveInk.h) is an opaque picture whose
// pixels say what the window shows: the key (nothing), the highlighter's tagged colour
// (translucent) or ink (opaque). The soft edge of a smoothed stroke needs any opacity between,
// so it takes a third tag, in the same two lowest bits of each channel:
//
//   RGB with RGB AND 0x030303 = 0x030002     soft: the six upper bits of each channel hold
//                                            the opacity (red's, 0 to 63) and the colour at
//                                            four bits a channel (green's then blue's six)
//
// The edge's colour is kept to a sixteenth of each channel and its opacity to a 63rd, steps no
// eye sees at a stroke's edge. No colour a control offers (the palette, the font dialog's list)
// has these low bits, nor has the key, the highlighter's colours or a rubber band's NOT-XOR
// over the key, so every pixel the other tools paint keeps its meaning; the stroke's inside (full
// coverage) is painted exactly as the plain tools paint it. Everything else (the history's pixels,
// the eraser's key, clearing, keeping) works on the layer as before: a soft pixel is one more
// colour to them.

#include "Color.h"

inline constexpr Pixel liveSoftTag = 0x030002u;

constexpr bool isLiveSoft(Pixel p) {
    return (p & 0x030303u) == liveSoftTag;
}

// The soft pixel's colour and opacity as the window shows it: premultiplied ARGB.
Pixel liveSoftShown(Pixel layer);

// A premultiplied ARGB colour (the mix of a soft edge with what the layer showed) as the layer
// holds it: the key when (nearly) transparent, an opaque ink colour kept out of every tag when
// opaque, else a soft pixel.
Pixel liveLayerPixel(Pixel premultiplied);
