#pragma once
// The Windows BMP file format as the program writes it, in the pixel format of the screen the
// picture came from: a 14-byte file header, a 40-byte info header, the colour masks (16 bits,
// and 32 bits with other than the usual masks: BI_BITFIELDS), the colour table (8 bits per
// pixel or fewer: one entry per pixel value), then the rows bottom-up, each padded to a
// multiple of 4 bytes. 32 bits per pixel are blue, green, red and a byte that carries no
// colour; 24 bits are blue, green, red; 16 bits are the masked fields of a little-endian word;
// 8, 4 and 1 bits are palette indices, the leftmost pixel in the highest bits.

#include "PixelFormat.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace bmp {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int pixelOffset = fileHeaderSize + infoHeaderSize; // without masks or colour table

// 1, 4, 8, 16, 24 and 32 bits per pixel.
bool supports(const PixelFormat& format);

// Bytes per row: 4 * floor((width * bitsPerPixel + 31) / 32).
std::int64_t rowStride(int width, int bitsPerPixel);
// Where the pixels start: the headers, then the masks and the colour table where there are.
std::int64_t pixelArrayOffset(const PixelFormat& format);
std::int64_t fileSize(int width, int height, const PixelFormat& format);

// The whole file in one buffer, so that it can go out in one write request. An empty
// result means the memory for it could not be had (or the format is not supported).
QByteArray encode(const QImage& picture, const PixelFormat& format);

} // namespace bmp
