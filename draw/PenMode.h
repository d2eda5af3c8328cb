#pragma once
// Pen mixes: how a pen colour P combines with the pixel D already there.
//
// Every mix is kept as data in the form  D' = (D AND A) XOR X, where A and X depend on P
// only and are worked out once per figure. The mixes the program uses:
//
//   mode        rule               A      X      P D | D'
//   pmCopy      P                  0      P      0 0 | 0   0 1 | 0   1 0 | 1   1 1 | 1
//   pmMask      P AND D            P      0      0 0 | 0   0 1 | 0   1 0 | 0   1 1 | 1
//   pmNotXor    NOT (P XOR D)      ~0     ~P     0 0 | 1   0 1 | 0   1 0 | 0   1 1 | 1
//   pmMerge     P OR D             ~P     P      0 0 | 0   0 1 | 1   1 0 | 1   1 1 | 1
//
// pmMask and pmMerge give the same pixel when mixed twice with the same pen: the highlighter
// uses them so that a stroke crossing itself is no darker (or lighter) where it crosses.
//
// The rule works bit by bit on the 24 colour bits; the pixel's top byte stays 0xFF.

#include "Color.h"

enum class TPenMode { pmCopy, pmMask, pmNotXor, pmMerge };

struct PixelMix {
    Pixel andMask;
    Pixel xorMask;

    Pixel apply(Pixel d) const { return ((d & andMask) ^ xorMask) | opaqueBit; }
};

// Which of A and X is P, NOT P, all zeros or all ones, per mode.
enum class MixTerm { Zero, Ones, Pen, NotPen };
struct MixRecipe {
    MixTerm andTerm;
    MixTerm xorTerm;
};

constexpr MixRecipe mixRecipe(TPenMode mode) {
    switch (mode) {
    case TPenMode::pmCopy:
        return {MixTerm::Zero, MixTerm::Pen};
    case TPenMode::pmMask:
        return {MixTerm::Pen, MixTerm::Zero};
    case TPenMode::pmNotXor:
        return {MixTerm::Ones, MixTerm::NotPen};
    case TPenMode::pmMerge:
        return {MixTerm::NotPen, MixTerm::Pen};
    }
    return {MixTerm::Zero, MixTerm::Pen};
}

PixelMix makeMix(TPenMode mode, TColor pen);
