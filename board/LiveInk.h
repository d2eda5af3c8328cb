#pragma once
// The live mode's ink, drawn over the running screen. Its layers hold an ordinary opaque
// picture, so that every tool draws there by the same pixel rules as on the frozen screen; what
// is not ink holds one key colour, which the window shows as transparent.
//
//   layer pixel          shown as (premultiplied ARGB)
//   liveKey              0x00000000: the screen below shows through
//   anything else, RGB   0xFF RGB: the ink, opaque
//
// The key is a colour no control offers (neither the palette nor the font dialog's list): a
// pixel never holds it unless nothing was drawn there, or a rubber band's NOT-XOR figure was
// taken away again (drawn twice it gives back every pixel, the key too), or the eraser put the
// layer's background, the key, back.

#include "Color.h"

#include <QImage>
#include <QRect>

inline constexpr Pixel liveKey = 0xFF010203;

// The layer's pixels of the rectangle as the live window shows them (the table above), in a
// Format_ARGB32_Premultiplied picture of the rectangle's size, reusing out's memory when it
// has the size.
void keyOutLive(const QImage& layer, const QRect& area, QImage& out);
