#include "StrokeEngine.h"

#include "LiveInk.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
int truncated(double v) {
    return static_cast<int>(std::trunc(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}
} // namespace

bool StrokeEngine::MouseDown(const ToolRow& tool, QPoint at, const TFont& labelFont,
                             int eraserSize) {
    startPt_ = at;
    lastPt_ = at;
    TCanvas& c = edit_.Canvas();
    c.Font = labelFont;
    c.Pen.SetColor(labelFont.Color);
    if (tool.brush == PressBrush::Clear) {
        c.Brush.SetStyle(TBrushStyle::bsClear);
    } else {
        c.Brush.SetStyle(TBrushStyle::bsSolid);
        c.Brush.SetColor(c.Pen.Color());
    }
    if (tool.kind == StrokeKind::Text) {
        textOpen_ = true;
        textPt_ = at;
        textFont_ = labelFont;
        return true;
    }
    c.MoveTo(at.x(), at.y());
    if (tool.kind == StrokeKind::Erase) EraseAt(at.x(), at.y(), eraserSize);
    // The pen draws in its colour, whatever the stroke before left in force.
    if (tool.kind == StrokeKind::Freehand) c.Pen.SetMode(modeFor(tool));
    penBefore_ = c.Pen;
    if (tool.kind == StrokeKind::Highlight) {
        c.Pen.SetMode(modeFor(tool));
        c.Pen.SetWidth(highlighterWidth_);
    }
    if (tool.kind == StrokeKind::Mark) DrawMark(at, markNumber_, markDiameter_, labelFont.Color);
    bandShown_ = false;
    drawing_ = true;
    return false;
}

void StrokeEngine::MouseMove(const ToolRow& tool, QPoint at, int eraserSize) {
    if (!drawing_) return;
    const QPoint prev = lastPt_;
    lastPt_ = at;
    if (tool.kind == StrokeKind::Erase)
        EraseAlong(prev, at, eraserSize);
    else if (tool.kind == StrokeKind::Freehand || tool.kind == StrokeKind::Highlight)
        pressedLineTo(at);
    else if (isFigure(tool.kind))
        rubberBand(tool, prev);
}

void StrokeEngine::MouseUp(const ToolRow& tool, QPoint at, int eraserSize) {
    if (!drawing_) return;
    drawing_ = false;
    if (tool.kind == StrokeKind::Erase)
        EraseAlong(lastPt_, at, eraserSize);
    else if (tool.kind == StrokeKind::Freehand) {
        pressedLineTo(at);
        if (pressedWidth_ > 0) edit_.Canvas().Pen.SetWidth(penBefore_.Width());
    } else if (tool.kind == StrokeKind::Highlight) {
        pressedLineTo(at);
        edit_.Canvas().Pen = penBefore_;
    } else if (isFigure(tool.kind))
        commitFigure(tool); // ends at lastPt_, not at the release point
}

// The circle's box is diameter pixels wide from centre - diameter / 2; the digits are bold,
// 0.55 of the diameter high, centred by their advance and cell height. Black digits on a
// colour whose luma (0.299 R + 0.587 G + 0.114 B) is above 140, white ones on darker colours.
void StrokeEngine::DrawMark(QPoint centre, int number, int diameter, TColor colour) {
    TCanvas& c = edit_.Canvas();
    const TPen pen = c.Pen;
    const TBrush brush = c.Brush;
    const TFont font = c.Font;
    c.Pen.SetMode(TPenMode::pmCopy);
    c.Pen.SetStyle(TPenStyle::psSolid);
    c.Pen.SetWidth(1);
    c.Pen.SetColor(colour);
    c.Brush.SetStyle(TBrushStyle::bsSolid);
    c.Brush.SetColor(colour);
    const int left = centre.x() - diameter / 2, top = centre.y() - diameter / 2;
    c.Ellipse(left, top, left + diameter, top + diameter);
    const Pixel p = pixelFromColor(colour);
    const int luma = (299 * int(qRed(p)) + 587 * int(qGreen(p)) + 114 * int(qBlue(p))) / 1000;
    TFont digits;
    digits.Bold = true;
    digits.Height = -std::max(1, diameter * 55 / 100);
    digits.Color = luma > 140 ? clBlack : clWhite;
    if (surface_ == Surface::LiveInk) digits.Color = liveOpaque(digits.Color); // white is the key
    c.Font = digits;
    c.Brush.SetStyle(TBrushStyle::bsClear);
    const QString text = QString::number(number);
    const QFontMetrics metrics(toQFont(digits));
    c.TextOut(centre.x() - metrics.horizontalAdvance(text) / 2, centre.y() - metrics.height() / 2,
              text);
    c.Pen = pen;
    c.Brush = brush;
    c.Font = font;
}

void StrokeEngine::pressedLineTo(QPoint at) {
    TCanvas& c = edit_.Canvas();
    if (pressedWidth_ > 0) c.Pen.SetWidth(pressedWidth_);
    c.LineTo(at.x(), at.y());
}

void StrokeEngine::Cancel(const ToolRow& tool) {
    if (!drawing_) return;
    drawing_ = false;
    bandShown_ = false;
    if (tool.kind == StrokeKind::Freehand || tool.kind == StrokeKind::Highlight)
        edit_.Canvas().Pen = penBefore_;
}

void StrokeEngine::figure(StrokeKind kind, QPoint end) {
    TCanvas& c = edit_.Canvas();
    c.MoveTo(startPt_.x(), startPt_.y());
    if (kind == StrokeKind::Line)
        c.LineTo(end.x(), end.y());
    else if (kind == StrokeKind::Rectangle)
        c.Rectangle(startPt_.x(), startPt_.y(), end.x(), end.y());
    else
        c.Ellipse(startPt_.x(), startPt_.y(), end.x(), end.y());
}

// The figure to lastPt_, then the figure to prev once more, which removes what the move before
// painted: both in pmNotXor, which mixed twice gives back every pixel, so that each figure,
// the first too, goes without a trace. On the first move no figure is there to remove. No
// arrowheads while the button is held.
void StrokeEngine::rubberBand(const ToolRow& tool, QPoint prev) {
    edit_.Canvas().Pen.SetMode(TPenMode::pmNotXor);
    figure(tool.kind, lastPt_);
    if (bandShown_) figure(tool.kind, prev);
    bandShown_ = true;
}

// The figure from startPt_ to lastPt_ over the latest rubber band, in the tool's mode for the
// page: lines in pmCopy (through DrawLine) with their heads, rectangles and ellipses in pmMask
// on the frozen screen and pmCopy on the blank pages. Over the band's pmNotXor figure both
// give what they give over the page: pmCopy paints the same pixels, and pen AND NOT(pen XOR
// d) is pen AND d.
void StrokeEngine::commitFigure(const ToolRow& tool) {
    TCanvas& c = edit_.Canvas();
    if (tool.kind == StrokeKind::Line) {
        DrawLine(startPt_.x(), startPt_.y(), lastPt_.x(), lastPt_.y(), modeFor(tool));
        if (tool.arrowHeads >= 1)
            DrawArrowHead(startPt_.x(), startPt_.y(), lastPt_.x(), lastPt_.y());
        if (tool.arrowHeads >= 2)
            DrawArrowHead(lastPt_.x(), lastPt_.y(), startPt_.x(), startPt_.y());
        return;
    }
    c.Pen.SetMode(modeFor(tool));
    if (tool.filled) c.Brush.SetColor(c.Pen.Color());
    figure(tool.kind, lastPt_);
}

void StrokeEngine::EraseAt(int x, int y, int size) {
    TRect r{x - size, y - size, x, y};
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    if (eraseSource_) { // its top-left corner, the square's size: pixels of one colour
        const TRect from{0, 0, r.Right - r.Left, r.Bottom - r.Top};
        edit_.Canvas().CopyRect(r, eraseSource_->Canvas(), from);
        return;
    }
    TCanvas& source = back_.Canvas();
    edit_.Canvas().CopyRect(r, source, r);
}

// The way is walked one pixel at a time along its longer axis, the other coordinate rounded
// half up: every square overlaps the one before, so the restored area has no gaps.
void StrokeEngine::EraseAlong(QPoint from, QPoint to, int size) {
    const std::int64_t dx = std::int64_t{to.x()} - from.x(), dy = std::int64_t{to.y()} - from.y();
    const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
    auto along = [n](std::int64_t start, std::int64_t d, std::int64_t i) {
        // start + round(i * d / n), halves rounded up, in exact integers
        const std::int64_t twice = 2 * i * d + n;
        const std::int64_t q = twice >= 0 ? twice / (2 * n) : -((-twice + 2 * n - 1) / (2 * n));
        return static_cast<int>(start + q);
    };
    for (std::int64_t i = 1; i <= n; ++i)
        EraseAt(along(from.x(), dx, i), along(from.y(), dy, i), size);
}

void StrokeEngine::DrawLine(int x1, int y1, int x2, int y2, TPenMode mode) {
    TCanvas& c = edit_.Canvas();
    c.Pen.SetMode(mode);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// Barbs from the tip to tip + Lu + (L/2)n and tip + Lu - (L/2)n, u the unit vector towards
// the tail, L = 20 at 100%: each value as written in double precision, then cut toward zero.
// The squared length is formed in 64 bits, so tail and tip may lie any distance apart.
ArrowBarbs StrokeEngine::arrowBarbs(int x1, int y1, int x2, int y2, double length) {
    const std::int64_t a = x1, b = y1, c = x2, d = y2;
    const std::int64_t s = (c - a) * (c - a) + (d - b) * (d - b);
    const double len = std::sqrt(static_cast<double>(s));
    if (!(len > 0)) return {};
    const double ac = static_cast<double>(a - c), bd = static_cast<double>(b - d);
    const double p1x = static_cast<double>(c) + (ac + bd / 2) * length / len;
    const double p1y = static_cast<double>(d) + (bd - ac / 2) * length / len;
    const double p2x = static_cast<double>(c) + (ac - bd / 2) * length / len;
    const double p2y = static_cast<double>(d) + (bd + ac / 2) * length / len;
    return {true, QPoint(truncated(p1x), truncated(p1y)), QPoint(truncated(p2x), truncated(p2y))};
}

void StrokeEngine::DrawArrowHead(int x1, int y1, int x2, int y2) {
    const ArrowBarbs barbs = arrowBarbs(x1, y1, x2, y2, arrowLength_);
    if (!barbs.painted) return;
    TCanvas& c = edit_.Canvas();
    c.MoveTo(x2, y2);
    c.LineTo(barbs.first.x(), barbs.first.y());
    c.MoveTo(x2, y2);
    c.LineTo(barbs.second.x(), barbs.second.y());
}

// The canvas's font and brush are put back afterwards: a held eraser's stroke goes on as it was.
void StrokeEngine::CommitText(const QString& text) {
    if (!textOpen_) return;
    textOpen_ = false;
    TCanvas& c = edit_.Canvas();
    const TFont font = c.Font;
    const TBrush brush = c.Brush;
    c.Font = textFont_;
    // On a clear background, as the text tool's press set it; a press of another tool while
    // the box was open (the eraser) may have changed the brush since.
    c.Brush.SetStyle(toolRow(Tool::Text).brush == PressBrush::Clear ? TBrushStyle::bsClear
                                                                    : TBrushStyle::bsSolid);
    c.TextOut(textPt_.x(), textPt_.y(), text);
    c.Font = font;
    c.Brush = brush;
}
