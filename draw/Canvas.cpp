#include "Canvas.h"

#include "Raster.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The range the canvas draws in, the one GDI accepts: coordinates within +-2^27 and pens up to
// 2^27 pixels wide. Inside it every figure follows the pixel rules exactly, in time and memory
// that grow with the bitmap, not with the figure, with one exception: the outline of an
// ellipse with a pen about as wide as the ellipse, centred near the bitmap, is taken exactly
// only up to a budget of rows reaching the bitmap; past it the rows are sampled and joined by
// segments of the pen (see raster::ellipseOutline), and the stroke's edge may be off by about
// a pixel. Beyond the range:
//   - a line, rectangle or ellipse drawn with a wider pen paints nothing at all (LineTo still
//     moves the pen);
//   - an ellipse with a corner beyond +-2^27 paints nothing;
//   - lines and rectangles keep the exact rules at any coordinates (their arithmetic is 64-
//     and 128-bit, cut to the bitmap before stepping), and so do copies for any rectangles.
constexpr std::int64_t coordinateLimit = std::int64_t{1} << 27;
constexpr int maxPenWidth = 1 << 27;

bool inRange(std::initializer_list<int> coordinates) {
    for (int v : coordinates)
        if (v < -coordinateLimit || v > coordinateLimit) return false;
    return true;
}

using Box = TCanvas::Box;

Box around(std::initializer_list<QPoint> pts, int margin) {
    Box box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
    for (const QPoint& p : pts) {
        box.l = std::min<std::int64_t>(box.l, p.x());
        box.t = std::min<std::int64_t>(box.t, p.y());
        box.r = std::max<std::int64_t>(box.r, p.x());
        box.b = std::max<std::int64_t>(box.b, p.y());
    }
    return {box.l - margin, box.t - margin, box.r + margin + 1, box.b + margin + 1};
}

// The rectangle spanned by two points, kept within a range where QRect's arithmetic holds.
QRect spanned(QPoint a, QPoint b) {
    // QRect's width is right - left + 1 in int: ends within 2^28 of 0 cannot overflow it, and
    // the rectangle is cut to the bitmap afterwards anyway.
    static constexpr int limit = 1 << 28;
    auto c = [](int v) { return std::clamp(v, -limit, limit); };
    return QRect(QPoint(std::min(c(a.x()), c(b.x())), std::min(c(a.y()), c(b.y()))),
                 QPoint(std::max(c(a.x()), c(b.x())), std::max(c(a.y()), c(b.y()))));
}

void normalizeBox(int& l, int& t, int& r, int& b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
}

} // namespace

TCanvas::TCanvas(QImage& image) : image_(&image) {}

Pixel* TCanvas::row(int y) {
    return reinterpret_cast<Pixel*>(image_->scanLine(y));
}

void TCanvas::noteChange(const QRect& r) {
    const QRect clipped = r & image_->rect();
    if (clipped.isEmpty()) return;
    if (!changes_.empty() && changes_.back().contains(clipped)) return;
    changes_.push_back(clipped);
}

void TCanvas::noteRegion(const SpanRegion& region) {
    const QRect b = region.bounds();
    if (b.isEmpty()) return;
    // Up to 64 x 64 pixels the bounding box is cheaper to recompose than bands are to list.
    if (std::int64_t{b.width()} * b.height() <= std::int64_t{64} * 64)
        noteChange(b);
    else
        region.coverRects(changes_);
}

void TCanvas::TakeChanges(std::vector<QRect>& out) {
    out.insert(out.end(), changes_.begin(), changes_.end());
    changes_.clear();
}

void TCanvas::paintRegion(const SpanRegion& region, const PixelMix& mix) {
    if (region.isEmpty()) return;
    uchar* bits = image_->bits(); // makes the pixels private
    const qsizetype stride = image_->bytesPerLine();
    region.forEachSpan([&](int y, int x0, int x1) {
        Pixel* p = reinterpret_cast<Pixel*>(bits + stride * y);
        for (int x = x0; x < x1; ++x)
            p[x] = mix.apply(p[x]);
    });
    noteRegion(region);
}

void TCanvas::thinPolyline(const QPoint* pts, int count, bool closed, const PixelMix& mix) {
    uchar* bits = image_->bits();
    const qsizetype stride = image_->bytesPerLine();
    auto plot = [&](int x, int y) {
        Pixel* p = reinterpret_cast<Pixel*>(bits + stride * y) + x;
        *p = mix.apply(*p);
    };
    const int segments = closed ? count : count - 1;
    QRect touched;
    for (int i = 0; i < segments; ++i) {
        const QPoint a = pts[i];
        const QPoint b = pts[(i + 1) % count];
        raster::thinLine(a, b, Width(), Height(), plot);
        // Up to four sides (a line, a rectangle) each side is its own rectangle, so that a
        // rectangle's inside is not repainted; a longer outline is noted as one box.
        if (segments <= 4)
            noteChange(spanned(a, b));
        else
            touched |= spanned(a, b);
    }
    if (!touched.isEmpty()) noteChange(touched);
}

void TCanvas::MoveTo(int x, int y) {
    PenPos = QPoint(x, y);
}

void TCanvas::LineTo(int x, int y) {
    const QPoint from = PenPos;
    const QPoint to(x, y);
    PenPos = to;
    if (Pen.Style() == TPenStyle::psClear || image_->isNull() || Pen.Width() > maxPenWidth) return;
    const PixelMix mix = makeMix(Pen.Mode(), Pen.Color());
    const QPoint pts[2] = {from, to};
    if (Pen.Width() <= 1) {
        thinPolyline(pts, 2, false, mix);
        return;
    }
    resetClipped(outline_, around({from, to}, Pen.Width()));
    raster::widePolyline(pts, 2, false, Pen.Width(), outline_);
    outline_.normalize();
    paintRegion(outline_, mix);
}

void TCanvas::resetClipped(SpanRegion& region, const Box& box) const {
    auto clampX = [&](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, Width()));
    };
    auto clampY = [&](std::int64_t v) {
        return static_cast<int>(std::clamp<std::int64_t>(v, 0, Height()));
    };
    region.reset(clampX(box.l), clampY(box.t), clampX(box.r), clampY(box.b));
}

// What Rectangle and Ellipse share. A one-pixel pen fills first and strokes the outline over
// the fill (for an ellipse the fill takes in the outline's pixels, which the pen then mixes
// again); a wide pen's outline is a region, and the fill takes only what it leaves.
void TCanvas::strokeAndFill(const Stroke& stroke, const Box& box, Interior interior) {
    const PixelMix penMix = makeMix(Pen.Mode(), Pen.Color());
    const PixelMix brushMix = makeMix(Pen.Mode(), Brush.Color());
    const bool filled = Brush.Style() == TBrushStyle::bsSolid;
    const bool noPen = Pen.Style() == TPenStyle::psClear;
    const bool wide = Pen.Width() > 1 && !noPen;
    // box: the corners as the figure gives them (a rectangle's last column and row, an
    // ellipse's box one past them).
    auto addInterior = [&](SpanRegion& region) {
        resetClipped(region, {box.l, box.t, box.r, box.b});
        if (interior == Interior::Ellipse) {
            raster::ellipseRegion(box.l, box.t, box.r, box.b, region);
            region.normalize();
        } else if (wide) {
            region.addRect(box.l, box.t, box.r, box.b);
        } else {
            region.addRect(box.l + 1, box.t + 1, box.r, box.b); // inside the one-pixel outline
        }
    };
    if (!wide) {
        if (filled) {
            addInterior(interior_);
            paintRegion(interior_, brushMix);
        }
        if (!noPen) stroke(&penMix, nullptr);
        return;
    }
    resetClipped(outline_, {box.l - Pen.Width(), box.t - Pen.Width(), box.r + Pen.Width() + 1,
                            box.b + Pen.Width() + 1});
    stroke(nullptr, &outline_);
    outline_.normalize();
    if (filled) {
        addInterior(interior_);
        interior_.subtract(outline_);
        paintRegion(interior_, brushMix);
    }
    paintRegion(outline_, penMix);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (image_->isNull() || Pen.Width() > maxPenWidth) return;
    int l = x1, t = y1, r = x2, b = y2;
    normalizeBox(l, t, r, b);
    if (l == r || t == b) return;
    // The box without its right column and bottom row.
    --r;
    --b;
    const QPoint pts[4] = {{r, t}, {l, t}, {l, b}, {r, b}};
    strokeAndFill(
        [&](const PixelMix* thin, SpanRegion* wide) {
            if (thin)
                thinPolyline(pts, 4, true, *thin);
            else
                raster::widePolyline(pts, 4, true, Pen.Width(), *wide);
        },
        {l, t, r, b}, Interior::Box);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (image_->isNull()) return;
    int l = x1, t = y1, r = x2, b = y2;
    normalizeBox(l, t, r, b);
    if (l == r || t == b) return;
    const std::int64_t ew = std::int64_t{r} - l;
    const std::int64_t eh = std::int64_t{b} - t;
    if (ew <= 2 || eh <= 2) {
        Rectangle(x1, y1, x2, y2);
        return;
    }
    if (!inRange({l, t, r, b}) || Pen.Width() > maxPenWidth) return;
    // A figure wholly beside the bitmap paints nothing.
    const int reach = std::max(Pen.Width(), 1);
    if (std::int64_t{r} + reach < 0 || std::int64_t{b} + reach < 0 ||
        std::int64_t{l} - reach >= Width() || std::int64_t{t} - reach >= Height())
        return;
    strokeAndFill(
        [&](const PixelMix* thin, SpanRegion* wide) { strokeEllipse(l, t, r, b, thin, wide); },
        {l, t, r, b}, Interior::Ellipse);
}

// The outline is stepped only where it can reach the bitmap: within one pixel of it for a
// one-pixel pen, within the dot's reach for a wide one.
void TCanvas::strokeEllipse(int l, int t, int r, int b, const PixelMix* thin, SpanRegion* wide) {
    struct Sink final : raster::OutlineSink {
        TCanvas* canvas = nullptr;
        const PixelMix* mix = nullptr;
        std::unique_ptr<raster::WidePen> pen;
        QRect touched;
        void plot(QPoint p) override {
            if (p.x() < 0 || p.y() < 0 || p.x() >= canvas->Width() || p.y() >= canvas->Height())
                return;
            Pixel* px = canvas->row(p.y()) + p.x();
            *px = mix->apply(*px);
            touched |= QRect(p, QSize(1, 1));
        }
        bool run(QPoint a, QPoint b) override { return pen->run(a, b); }
        void path(const QPoint* pts, int count) override { pen->polyline(pts, count, false); }
        void join(QPoint a, QPoint b) override { pen->segment(a, b); }
        bool done() const override { return pen && pen->full(); }
    } sink;
    sink.canvas = this;
    sink.mix = thin;
    // A dot reaches w/2 + 1 from its centre, a segment's band w/2 + 2 from its line.
    const std::int64_t reach = thin ? 1 : Pen.Width() / 2 + 4;
    if (wide) sink.pen = std::make_unique<raster::WidePen>(Pen.Width(), *wide);
    if (thin) image_->bits(); // makes the pixels private
    raster::ellipseOutline(l, t, r, b, Width(), Height(), reach, thin != nullptr, sink);
    if (!sink.touched.isEmpty()) noteChange(sink.touched);
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& source, const TRect& src) {
    if (image_->isNull() || source.image_->isNull()) return;
    const std::int64_t dw = std::int64_t{dest.Right} - dest.Left;
    const std::int64_t dh = std::int64_t{dest.Bottom} - dest.Top;
    const std::int64_t sw = std::int64_t{src.Right} - src.Left;
    const std::int64_t sh = std::int64_t{src.Bottom} - src.Top;
    if (dw == 0 || dh == 0 || sw == 0 || sh == 0) return;
    // Pixel i of an extent e starting at s: s + i for e > 0, s - i for e < 0.
    auto at = [](std::int64_t start, std::int64_t extent, std::int64_t i) {
        return extent > 0 ? start + i : start - i;
    };
    auto pick = [](std::int64_t i, std::int64_t from, std::int64_t to) {
        // The nearest source pixel; 128 bits, as extents reach 2^32.
        return from == to ? i
                          : static_cast<std::int64_t>((2 * raster::Wide{i} + 1) * to /
                                                      (2 * raster::Wide{from}));
    };
    const std::int64_t adw = std::abs(dw), adh = std::abs(dh), asw = std::abs(sw),
                       ash = std::abs(sh);
    // Only the destination pixels inside this bitmap matter.
    auto range = [](std::int64_t start, std::int64_t extent, std::int64_t size, std::int64_t n,
                    std::int64_t& lo, std::int64_t& hi) {
        if (extent > 0) {
            lo = std::max<std::int64_t>(0, -start);
            hi = std::min<std::int64_t>(n - 1, size - 1 - start);
        } else {
            lo = std::max<std::int64_t>(0, start - (size - 1));
            hi = std::min<std::int64_t>(n - 1, start);
        }
    };
    std::int64_t iLo, iHi, jLo, jHi;
    range(dest.Left, dw, Width(), adw, iLo, iHi);
    range(dest.Top, dh, Height(), adh, jLo, jHi);
    if (iLo > iHi || jLo > jHi) return;
    const QImage& from = *source.image_;
    const QImage snapshot = (&from == image_) ? from.copy() : QImage();
    const QImage& read = (&from == image_) ? snapshot : from;
    QRect touched;
    if (dw > 0 && dh > 0 && dw == sw && dh == sh) {
        // One to one, the eraser's case: whole rows at a time.
        const std::int64_t x0 =
            std::max<std::int64_t>({dest.Left + iLo, dest.Left - std::int64_t{src.Left}});
        const std::int64_t x1 = std::min<std::int64_t>(
            dest.Left + iHi, dest.Left - std::int64_t{src.Left} + read.width() - 1);
        for (std::int64_t dy = dest.Top + jLo; dy <= dest.Top + jHi && x0 <= x1; ++dy) {
            const std::int64_t sy = dy - dest.Top + src.Top;
            if (sy < 0 || sy >= read.height()) continue;
            const Pixel* in =
                reinterpret_cast<const Pixel*>(read.constScanLine(static_cast<int>(sy)));
            Pixel* out = row(static_cast<int>(dy));
            const std::int64_t shift = std::int64_t{src.Left} - dest.Left;
            for (std::int64_t x = x0; x <= x1; ++x)
                out[x] = in[x + shift] | opaqueBit;
        }
        noteChange(QRect(static_cast<int>(dest.Left + iLo), static_cast<int>(dest.Top + jLo),
                         static_cast<int>(iHi - iLo + 1), static_cast<int>(jHi - jLo + 1)));
        return;
    }
    for (std::int64_t j = jLo; j <= jHi; ++j) {
        const std::int64_t sy = at(src.Top, sh, pick(j, adh, ash));
        if (sy < 0 || sy >= read.height()) continue;
        const std::int64_t dy = at(dest.Top, dh, j);
        const Pixel* in = reinterpret_cast<const Pixel*>(read.constScanLine(static_cast<int>(sy)));
        Pixel* out = row(static_cast<int>(dy));
        for (std::int64_t i = iLo; i <= iHi; ++i) {
            const std::int64_t sx = at(src.Left, sw, pick(i, adw, asw));
            if (sx < 0 || sx >= read.width()) continue;
            out[at(dest.Left, dw, i)] = in[sx] | opaqueBit;
        }
    }
    const std::int64_t x0 = at(dest.Left, dw, iLo), x1 = at(dest.Left, dw, iHi);
    const std::int64_t y0 = at(dest.Top, dh, jLo), y1 = at(dest.Top, dh, jHi);
    touched = QRect(QPoint(static_cast<int>(std::min(x0, x1)), static_cast<int>(std::min(y0, y1))),
                    QPoint(static_cast<int>(std::max(x0, x1)), static_cast<int>(std::max(y0, y1))));
    noteChange(touched);
}

TColor TCanvas::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return CLR_INVALID;
    return colorFromPixel(image_->pixel(x, y));
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const QFont qfont = toQFont(Font);
    const QFontMetrics fm(qfont);
    const int advance = fm.horizontalAdvance(text);
    if (!image_->isNull() && !text.isEmpty()) {
        QPainter painter(image_);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        const QRect cell(x, y, advance, fm.height());
        if (Brush.Style() == TBrushStyle::bsSolid)
            painter.fillRect(cell, QColor::fromRgb(pixelFromColor(Brush.Color())));
        painter.setFont(qfont);
        painter.setPen(QColor::fromRgb(pixelFromColor(Font.Color)));
        painter.drawText(QPoint(x, y + fm.ascent()), text);
        // Glyphs may overhang their cell (italics): take a generous margin.
        const int margin = fm.height() / 2 + 2;
        noteChange(cell.adjusted(-margin, -2, margin, 2));
    }
    PenPos = QPoint(x + advance, y);
}

void TCanvas::TakeStateFrom(const TCanvas& other) {
    Pen = other.Pen;
    Brush = other.Brush;
    Font = other.Font;
    PenPos = other.PenPos;
}
