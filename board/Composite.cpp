#include "Composite.h"

#include <algorithm>

namespace {

// The part of a layer's picture that shows: the picture clipped to its control.
QRect shownRect(const TImageLayer* layer) {
    if (!layer || !layer->HasPicture()) return {};
    const TBitmap* b = layer->Picture();
    return QRect(0, 0, std::min(b->Width(), layer->Width()),
                 std::min(b->Height(), layer->Height()));
}

} // namespace

const QImage* pictureShownAsIs(const CompositeScene& scene, QSize window) {
    if (!scene.background || !scene.edit || !scene.background->HasPicture() ||
        !scene.edit->HasPicture() || scene.markerVisible)
        return nullptr;
    const QImage& back = scene.background->Picture()->Image();
    const QImage& edit = scene.edit->Picture()->Image();
    if (back.constBits() != edit.constBits() || edit.size() != window) return nullptr;
    return &edit;
}

void composeScene(QImage& buffer, QPoint origin, const QRect& requested,
                  const CompositeScene& scene) {
    const QRect area = requested & QRect(origin, buffer.size());
    if (area.isEmpty()) return;
    const Pixel form = pixelFromColor(scene.formColor);
    const QRect backRect = shownRect(scene.background) & area;
    const QRect editRect = shownRect(scene.edit) & area;
    const TColor transparent = scene.edit ? scene.edit->TransparentColor() : CLR_INVALID;
    const Pixel key = transparent == CLR_INVALID ? 0 : (pixelFromColor(transparent) & 0xFFFFFF);
    const bool keyed = transparent != CLR_INVALID;
    // The buffer's row for window row y, indexed by window column.
    auto outRow = [&](int y) {
        return reinterpret_cast<Pixel*>(buffer.scanLine(y - origin.y())) - origin.x();
    };

    for (int y = area.top(); y <= area.bottom(); ++y) {
        Pixel* out = outRow(y);
        std::fill(out + area.left(), out + area.right() + 1, form);
        if (y >= backRect.top() && y <= backRect.bottom()) {
            const Pixel* in = reinterpret_cast<const Pixel*>(
                scene.background->Picture()->Image().constScanLine(y));
            std::copy(in + backRect.left(), in + backRect.right() + 1, out + backRect.left());
        }
        if (y >= editRect.top() && y <= editRect.bottom()) {
            const Pixel* in =
                reinterpret_cast<const Pixel*>(scene.edit->Picture()->Image().constScanLine(y));
            const int x1 = editRect.right();
            if (keyed) {
                for (int x = editRect.left(); x <= x1; ++x) {
                    const Pixel p = in[x];
                    out[x] = ((p & 0xFFFFFF) == key) ? out[x] : p;
                }
            } else {
                std::copy(in + editRect.left(), in + x1 + 1, out + editRect.left());
            }
        }
    }
    if (scene.markerVisible && scene.marker.isValid()) {
        const QRect m = scene.marker;
        const QRect inside = m & area;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            Pixel* out = outRow(y);
            for (int x = inside.left(); x <= inside.right(); ++x) {
                const bool border =
                    x == m.left() || x == m.right() || y == m.top() || y == m.bottom();
                out[x] = border ? 0xFF000000u : 0xFFFFFFFFu;
            }
        }
    }
}

void composeScene(QImage& buffer, const QRect& area, const CompositeScene& scene) {
    composeScene(buffer, QPoint(0, 0), area, scene);
}
