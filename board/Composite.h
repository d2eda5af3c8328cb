#pragma once
// What the whiteboard window shows beneath its toolbar: the form colour, the background
// layer, the edit layer with its transparent colour left out, and the eraser marker (a
// white square with a one-pixel black border). Composed one dirty rectangle at a time, band by
// band, through a small buffer on its way to the window's backing store.

#include "Color.h"
#include "Layer.h"
#include "ViewZoom.h"

#include <QImage>
#include <QRect>
#include <algorithm>
#include <vector>

struct CompositeScene {
    const TImageLayer* background = nullptr;
    const TImageLayer* edit = nullptr;
    bool markerVisible = false;
    QRect marker;
    TColor formColor = clBtnFace;
};

// The picture the scene shows as it is over a window of the given size, or nullptr: the edit
// layer's when it covers the window and nothing lies over it, and it is opaque (whiteboard
// mode) or still one picture with the background (right after the capture).
const QImage* pictureShownAsIs(const CompositeScene& scene, QSize window);

// Writes the scene's pixels inside area (window coordinates) into buffer (Format_RGB32), whose
// pixel (0, 0) is the window's pixel origin: a band of the window, or all of it.
void composeScene(QImage& buffer, QPoint origin, const QRect& area, const CompositeScene& scene);
// The same into a buffer of the window's size.
void composeScene(QImage& buffer, const QRect& area, const CompositeScene& scene);

// Composes area band by band in a buffer of a few rows (made or widened as needed), and hands
// each band on: deliver(part of the window, band buffer whose top-left pixel is part's).
// 32 rows are 480 KB at 3840 pixels wide, small beside the screen, and few enough calls for a
// full-screen repaint.
class BandComposer {
public:
    static constexpr int rows = 32;
    template <typename Deliver>
    void compose(const QRect& area, const CompositeScene& scene, Deliver&& deliver) {
        for (int top = area.top(); top <= area.bottom(); top += rows) {
            const QRect part(area.left(), top, area.width(),
                             std::min(rows, area.bottom() + 1 - top));
            if (band_.width() < part.width())
                band_ = QImage(part.width(), rows, QImage::Format_RGB32);
            composeScene(band_, part.topLeft(), part, scene);
            deliver(part, static_cast<const QImage&>(band_));
        }
    }
    // Lets go of the buffer (as wide as the screen in whiteboard mode).
    void release() { band_ = QImage(); }

private:
    QImage band_;
};

// The same for a zoomed view: area is in device pixels of the window, each showing the
// picture pixel zoom maps it to. The picture pixels a band needs are composed once into a
// small buffer, then spread over the band's device pixels.
class ZoomedComposer {
public:
    static constexpr int rows = 32;
    template <typename Deliver>
    void compose(const QRect& area, const CompositeScene& scene, const ViewZoom& zoom,
                 Deliver&& deliver) {
        if (area.isEmpty()) return;
        columns_.resize(static_cast<std::size_t>(area.width()));
        const int firstColumn = zoom.pictureX(area.left());
        for (int x = area.left(); x <= area.right(); ++x)
            columns_[static_cast<std::size_t>(x - area.left())] = zoom.pictureX(x) - firstColumn;
        const int pictureWidth = zoom.pictureX(area.right()) - firstColumn + 1;
        for (int top = area.top(); top <= area.bottom(); top += rows) {
            const QRect part(area.left(), top, area.width(),
                             std::min(rows, area.bottom() + 1 - top));
            const int firstRow = zoom.pictureY(part.top());
            const QRect source(firstColumn, firstRow, pictureWidth,
                               zoom.pictureY(part.bottom()) - firstRow + 1);
            if (source_.width() < source.width() || source_.height() < source.height())
                source_ = QImage(std::max(source_.width(), source.width()),
                                 std::max(source_.height(), source.height()), QImage::Format_RGB32);
            composeScene(source_, source.topLeft(), source, scene);
            if (band_.width() < part.width())
                band_ = QImage(part.width(), rows, QImage::Format_RGB32);
            for (int y = part.top(); y <= part.bottom(); ++y) {
                auto* out = reinterpret_cast<Pixel*>(band_.scanLine(y - part.top()));
                if (y > part.top() && zoom.pictureY(y) == zoom.pictureY(y - 1)) {
                    // The same picture row as the device row above: a copy of it.
                    const auto* above =
                        reinterpret_cast<const Pixel*>(band_.constScanLine(y - 1 - part.top()));
                    std::copy_n(above, columns_.size(), out);
                    continue;
                }
                const auto* in = reinterpret_cast<const Pixel*>(
                    source_.constScanLine(zoom.pictureY(y) - firstRow));
                for (std::size_t i = 0; i < columns_.size(); ++i)
                    out[i] = in[columns_[i]];
            }
            deliver(part, static_cast<const QImage&>(band_));
        }
    }
    // Lets go of the buffers (as wide as the screen in whiteboard mode).
    void release() {
        columns_ = std::vector<int>();
        source_ = QImage();
        band_ = QImage();
    }

private:
    std::vector<int> columns_; // for each device column of the area, its picture column
    QImage source_;
    QImage band_;
};
