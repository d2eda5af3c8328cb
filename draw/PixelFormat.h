#pragma once
// The screen's pixel format, which a picture keeps from the capture and is saved in: bits per
// pixel, the colour masks where the screen describes its pixels by them (16 and 32 bits), the
// palette at 8 bits per pixel or fewer. The pixels themselves are always held as 32-bit colours.

#include <QList>
#include <QRgb>
#include <cstdint>

struct PixelFormat {
    int bitsPerPixel = 32;
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0; // all 0: none given
    QList<QRgb> palette;                                    // at 8 bits per pixel or fewer

    bool hasMasks() const { return redMask != 0 || greenMask != 0 || blueMask != 0; }
    bool operator==(const PixelFormat&) const = default;

    static PixelFormat trueColour() { return {}; }
    static PixelFormat withBits(int bitsPerPixel) {
        PixelFormat f;
        f.bitsPerPixel = bitsPerPixel;
        return f;
    }
};
