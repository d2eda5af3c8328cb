#pragma once
// The lesson as one PDF file: each picture a page of its own, a point (1/72 inch) to a pixel
// (page sizes are kept in whole points), its pixels as they are: Qt's PDF writer keeps a picture as
// a JPEG unless the painter asks for lossless images, which it then compresses with Flate, so that
// a reader gets back the very pixels.

#include <QByteArray>
#include <QImage>
#include <functional>
#include <vector>

namespace pdf {

// The whole file in one buffer; empty when there are no pages or the memory could not be had,
// and when stopped, asked before each page, says to stop.
QByteArray encode(const std::vector<QImage>& pages, const std::function<bool()>& stopped = {});

} // namespace pdf
