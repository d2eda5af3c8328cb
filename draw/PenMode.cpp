/*
 * Turns a pen mode and colour into the two masks that PixelMix::apply uses on each pixel.
 */
#include "PenMode.h"

namespace {
Pixel termValue(MixTerm term, Pixel pen) {
    switch (term) {
    case MixTerm::Zero:
        return 0;
    case MixTerm::Ones:
        return 0xFFFFFF;
    case MixTerm::Pen:
        return pen & 0xFFFFFF;
    case MixTerm::NotPen:
        return ~pen & 0xFFFFFF;
    }
    return 0;
}
} // namespace

PixelMix makeMix(TPenMode mode, TColor pen) {
    // Masks follow pixel byte order: clRed under pmMask gives AND 0xFF0000, XOR 0.
    const Pixel p = pixelFromColor(pen);
    const MixRecipe recipe = mixRecipe(mode);
    return {termValue(recipe.andTerm, p), termValue(recipe.xorTerm, p)};
}
