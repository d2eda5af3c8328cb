#pragma once
// Colours as the program passes them around: TColor is 0x00BBGGRR (red in the lowest
// byte). Bitmaps store 32-bit pixels 0xAARRGGBB (QImage::Format_RGB32, alpha always 0xFF).

#include <cstdint>

using TColor = std::uint32_t;
using Pixel = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clWindowText = clBlack;
constexpr TColor clBtnFace = 0xF0F0F0; // the window's own surface and the toolbar's face

constexpr TColor rgbColor(int r, int g, int b) {
    return static_cast<TColor>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}
constexpr int redOf(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int greenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr Pixel opaqueBit = 0xFF000000u;

// 0x00BBGGRR -> 0xFFRRGGBB
constexpr Pixel pixelFromColor(TColor c) {
    return opaqueBit | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
// 0x..RRGGBB -> 0x00BBGGRR
constexpr TColor colorFromPixel(Pixel p) {
    return (p >> 16 & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16;
}
// "RRGGBB" as written in tables and scripts -> TColor
constexpr TColor colorFromRgbHex(std::uint32_t rrggbb) {
    return colorFromPixel(rrggbb);
}
