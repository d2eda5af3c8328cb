#pragma once
// The picture "存" would save, as an image for the clipboard. At 24 and 32 bits per pixel the
// saved file holds the layer's pixels as they are; at fewer bits its colours are those the
// file can hold, so the picture is read back from the file's bytes as "存" would write them.

#include "PixelFormat.h"

#include <QImage>

QImage pictureAsSaved(const QImage& picture, const PixelFormat& format);
