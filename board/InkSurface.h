#pragma once
// What the page's strokes are drawn on, and its rules: which of a tool's pen modes applies
// (Tools.h, by Surface), in which colour a tool paints, where the eraser takes its pixels from
// and how the whole page goes back to its base. The frozen screen and the blank pages take
// their pictures' rules (PictureInk); live mode's ink over the running screen takes its own
// (LiveInk.h).

#include "Bitmap.h"
#include "Document.h"
#include "Layer.h"
#include "Tools.h"

class InkSurface {
public:
    virtual ~InkSurface() = default;
    // The table's column for a page of the kind.
    virtual Surface surfaceFor(PageKind kind) const = 0;
    // The colour a stroke of the kind paints in, for the drawing colour.
    virtual TColor inkColour(StrokeKind kind, TColor colour) const = 0;
    // The eraser's pixels: nullptr for the background layer's, or a picture of one colour at
    // least as large as the largest eraser's square.
    virtual const TBitmap* eraseSource() const = 0;
    // Every pixel of the page back to its base (clearing the page).
    virtual void restoreAll(TCanvas& page, TImageLayer& back) const = 0;
};

// The frozen screen and the blank pages: every tool paints in its colour with its pen mode for
// the page, and the eraser restores the background layer, which holds the page's base.
class PictureInk final : public InkSurface {
public:
    Surface surfaceFor(PageKind kind) const override;
    TColor inkColour(StrokeKind, TColor colour) const override { return colour; }
    const TBitmap* eraseSource() const override { return nullptr; }
    void restoreAll(TCanvas& page, TImageLayer& back) const override;
};
