#pragma once
// The PNG file as the program writes it: the colours the BMP file of the same pixel format
// holds, without an alpha channel, encoded by libpng (8-bit RGB, or a palette for a palette
// screen's picture) with its default filters, as Qt's PNG writer does. At 24 and 32 bits per
// pixel (with 8-bit channels) those are the picture's own colours. At fewer bits the BMP keeps
// only the screen's share of each colour (the masks' top bits, or the nearest palette entry),
// and so does the PNG: its colours are read back from the BMP bytes with Qt's BMP reader, the
// same reading the program gives a BMP file (Ctrl+C copies the picture the same way), so that a
// PNG and a BMP of one save decode to the same pixels there. Qt 6.4's reader leaves the bits
// below a mask's field zero: white on a 5-6-5 screen is F8FCF8 in the PNG (other readers of the
// BMP may stretch the fields to FFFFFF instead).

#include "PixelFormat.h"

#include <QByteArray>
#include <QImage>

namespace png {

// The compression setting for PNG, as Qt's image writer takes it (0 to 100, mapped onto zlib's
// levels 0 to 9 as level = setting * 9 / 91; -1 zlib's default, level 6). 11 is zlib's level
// 1, its fastest, because "存" should feel instant. On a screenshot-like picture of 3840x2160
// (bench/bench_saving.cpp, on the development machine) it encodes in about 155 ms, against
// 220 ms at Qt's default (level 6) and 900 ms at level 9, for a file 12 % larger than the
// default's (1.09 MB against 0.97 MB), still a thirtieth of the BMP's 33 MB. Most of that time
// is spent whatever the level: level 0 (no compression, 25 MB) still takes 130 ms.
inline constexpr int compression = 11;

// The pixel formats a PNG can be saved in: those the BMP writer supports.
bool supports(const PixelFormat& format);

// The picture as a file in that pixel format holds it (a null picture when the memory for it
// could not be had or the format is not supported). At 24 bits, and at 32 bits with 8 bits or
// more to each mask, it is the picture itself, its top byte carrying no colour.
QImage savedColours(const QImage& picture, const PixelFormat& format);

// The whole file in one buffer. An empty result means the memory for it could not be had (or
// the format is not supported).
QByteArray encode(const QImage& picture, const PixelFormat& format,
                  int compressionSetting = compression);

} // namespace png
