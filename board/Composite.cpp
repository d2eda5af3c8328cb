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
    if (edit.size() != window || shownRect(scene.edit).size() != window) return nullptr;
    // Nothing shows through an opaque edit layer; a transparent one shows the same pixels
    // where both layers are still one picture.
    const bool opaque = scene.edit->TransparentColor() == CLR_INVALID;
    if (!opaque && back.constBits() != edit.constBits()) return nullptr;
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
        const bool backRow = y >= backRect.top() && y <= backRect.bottom();
        const bool editRow = y >= editRect.top() && y <= editRect.bottom();
        // The form colour, then the background, in columns x0 to x1.
        auto under = [&](int x0, int x1) {
            if (x0 > x1) return;
            std::fill(out + x0, out + x1 + 1, form);
            if (!backRow) return;
            const int b0 = std::max(x0, backRect.left()), b1 = std::min(x1, backRect.right());
            if (b0 > b1) return;
            const Pixel* in = reinterpret_cast<const Pixel*>(
                scene.background->Picture()->Image().constScanLine(y));
            std::copy(in + b0, in + b1 + 1, out + b0);
        };
        if (!editRow) {
            under(area.left(), area.right());
            continue;
        }
        const Pixel* in =
            reinterpret_cast<const Pixel*>(scene.edit->Picture()->Image().constScanLine(y));
        const int x0 = editRect.left(), x1 = editRect.right();
        if (keyed) {
            under(area.left(), area.right());
            for (int x = x0; x <= x1; ++x) {
                const Pixel p = in[x];
                out[x] = ((p & 0xFFFFFF) == key) ? out[x] : p;
            }
        } else {
            // Nothing shows through an opaque edit layer: what lies beneath it is written only
            // beside it (in whiteboard mode the layer covers the whole window).
            under(area.left(), x0 - 1);
            std::copy(in + x0, in + x1 + 1, out + x0);
            under(x1 + 1, area.right());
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
