#pragma once
// The Windows BMP file format as the program writes it: a 14-byte file header, a 40-byte
// info header (BI_RGB, no colour table, no masks, so the pixels start at offset 54), then
// the rows bottom-up, each padded to a multiple of 4 bytes. 32 bits per pixel are blue,
// green, red and a byte that carries no colour; 24 bits are blue, green, red.

#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace bmp {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;
constexpr int pixelOffset = fileHeaderSize + infoHeaderSize;

// Bytes per row: 4 * floor((width * bitsPerPixel + 31) / 32).
std::int64_t rowStride(int width, int bitsPerPixel);
std::int64_t fileSize(int width, int height, int bitsPerPixel);

// The whole file in one buffer, so that it can go out in one write request. An empty
// result means the memory for it could not be had.
QByteArray encode(const QImage& picture, int bitsPerPixel);

} // namespace bmp
