#pragma once
// How the smoothed ink mixes with the picture below it, pixel by pixel, by its coverage c of
// the pixel (0 to 255, InkCoverage.h). Each rule at full coverage is the plain tool's pixel
// rule (Tools.h, PenMode.h), and at none the pixel below; between, the two mixed by c, each
// channel rounded half up: (below * (255 - c) + full * c + 127) / 255.
//
//   mix            full coverage (P the ink's colour, D the pixel below)
//   Colour         P                 the pen, on every picture
//   Mask           P AND D           the highlighter on the frozen screen and the white page
//   Merge          P OR D            the highlighter on the black page
//   Live           P, opaque         the pen over the running screen (LiveInk.h)
//   LiveHighlight  P, translucent    the highlighter there
//
// Over the running screen the layer's pixels stand for premultiplied colours (LiveInk.h): the
// mix there is of what the layer shows, the ink's colour at its opacity laid over it by c, and
// the result goes back into the layer (a soft pixel where it is neither transparent nor
// opaque, LiveSoftInk.h). At full coverage the pixel is exactly what the plain tool paints.
//
// The colour is the one the stroke paints in (InkSurface::inkColour: over the running screen
// already tagged or kept out of the tag).

#include "Color.h"
#include "PenMode.h"
#include "Tools.h"

enum class InkMix { Colour, Mask, Merge, Live, LiveHighlight };

// The mix of a pen or highlighter stroke on the surface.
InkMix inkMixFor(const ToolRow& row, Surface surface);

class InkMixer {
public:
    InkMixer(InkMix mix, TColor colour);

    // The pixel below covered by c of 255.
    Pixel apply(Pixel below, unsigned c) const {
        if (c == 0) return below;
        switch (mix_) {
        case InkMix::Colour:
            return c >= 255 ? pen_ : blend(below, pen_, c);
        case InkMix::Mask:
            return c >= 255 ? (below & pen_) | opaqueBit : blend(below, (below & pen_), c);
        case InkMix::Merge:
            return c >= 255 ? (below | pen_) : blend(below, below | pen_, c);
        case InkMix::Live:
        case InkMix::LiveHighlight:
            return c >= 255 ? pen_ : overLive(below, c);
        }
        return below;
    }

    InkMix mix() const { return mix_; }
    Pixel pen() const { return pen_; }

private:
    static Pixel blend(Pixel below, Pixel full, unsigned c) {
        const unsigned keep = 255 - c;
        auto ch = [&](int shift) {
            const unsigned b = (below >> shift) & 0xFFu, f = (full >> shift) & 0xFFu;
            return ((b * keep + f * c + 127) / 255) << shift;
        };
        return opaqueBit | ch(16) | ch(8) | ch(0);
    }
    Pixel overLive(Pixel below, unsigned c) const;

    InkMix mix_;
    Pixel pen_;   // the colour as the layer holds it
    Pixel shown_; // over the running screen: the ink as shown, premultiplied
};
