#pragma once
// The drawing surface of a bitmap: pen, brush, font, current position and the drawing
// operations with their exact pixel effects (see Raster.h for the pixel rules).
//
// A canvas belongs to one bitmap and lives as long as it. Every operation that changes
// pixels first makes the bitmap's pixels private (QImage copy on write) and records the
// rectangles it changed, which the owner takes with TakeChanges().

#include "Color.h"
#include "Font.h"
#include "PenMode.h"
#include "SpanRegion.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Rectangles as the drawing calls take them: right and bottom exclusive, and possibly
// inverted (right < left).
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

enum class TPenStyle { psSolid, psClear };
enum class TBrushStyle { bsSolid, bsClear };

class TPen {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c & 0xFFFFFF; }
    int Width() const { return width_; }
    void SetWidth(int w) {
        if (w >= 0) width_ = w; // a negative width is ignored
    }
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle s) { style_ = s; }
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode m) { mode_ = m; }

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = TPenStyle::psSolid;
    TPenMode mode_ = TPenMode::pmCopy;
};

class TBrush {
public:
    TColor Color() const { return color_; }
    // Giving a clear brush a colour makes it solid.
    void SetColor(TColor c) {
        color_ = c & 0xFFFFFF;
        if (style_ == TBrushStyle::bsClear) style_ = TBrushStyle::bsSolid;
    }
    TBrushStyle Style() const { return style_; }
    // A clear brush also turns white.
    void SetStyle(TBrushStyle s) {
        style_ = s;
        if (s == TBrushStyle::bsClear) color_ = clWhite;
    }

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = TBrushStyle::bsSolid;
};

constexpr TColor CLR_INVALID = 0xFFFFFFFF;

class TCanvas {
public:
    explicit TCanvas(QImage& image);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;
    TFont Font;
    QPoint PenPos;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    // Copies source's rectangle onto dest, scaling by nearest pixel if the sizes differ;
    // a negative extent runs from its start backwards. Pen and brush play no part.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);
    TColor Pixels(int x, int y) const;
    void TextOut(int x, int y, const QString& text);

    // Pen, brush, font and position of another canvas (a new bitmap that keeps its state).
    void TakeStateFrom(const TCanvas& other);

    const QImage& Image() const { return *image_; }
    // The pixels to draw on directly, made the bitmap's own (for drawing the canvas's
    // operations do not offer: smoothed ink); what is drawn so is told with NoteChanged.
    QImage& WritableImage() {
        image_->detach();
        return *image_;
    }
    // An area drawn on directly, as the canvas's own operations note theirs.
    void NoteChanged(const QRect& r) { noteChange(r); }
    int Width() const { return image_->width(); }
    int Height() const { return image_->height(); }

    // The areas changed since the last call, appended to out.
    void TakeChanges(std::vector<QRect>& out);

    struct Box {
        std::int64_t l, t, r, b;
    };

private:
    enum class Interior { Box, Ellipse };
    // Paints the outline: one-pixel with thin's mix, or adds a wide pen's region to wide.
    using Stroke = std::function<void(const PixelMix* thin, SpanRegion* wide)>;
    void strokeAndFill(const Stroke& stroke, const Box& box, Interior interior);
    void strokeEllipse(int l, int t, int r, int b, const PixelMix* thin, SpanRegion* wide);
    // Forgets region's spans and limits it to box cut to the bitmap.
    void resetClipped(SpanRegion& region, const Box& box) const;
    Pixel* row(int y);
    void paintRegion(const SpanRegion& region, const PixelMix& mix);
    void thinPolyline(const QPoint* pts, int count, bool closed, const PixelMix& mix);
    void noteChange(const QRect& r);
    void noteRegion(const SpanRegion& region);

    QImage* image_;
    SpanRegion outline_;
    SpanRegion interior_;
    std::vector<QRect> changes_;
};
