#include "FigureTool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
int truncated(double v) {
    return static_cast<int>(std::trunc(std::clamp(v, double(INT32_MIN), double(INT32_MAX))));
}
} // namespace

void FigureTool::begin(StrokeTarget&, QPoint at) {
    startPt_ = at;
    bandShown_ = false;
}

void FigureTool::figure(TCanvas& c, StrokeKind kind, QPoint end) const {
    c.MoveTo(startPt_.x(), startPt_.y());
    if (kind == StrokeKind::Line)
        c.LineTo(end.x(), end.y());
    else if (kind == StrokeKind::Rectangle)
        c.Rectangle(startPt_.x(), startPt_.y(), end.x(), end.y());
    else
        c.Ellipse(startPt_.x(), startPt_.y(), end.x(), end.y());
}

// The figure to the new point, then the figure to the one before once more, which removes what
// the move before painted: both in pmNotXor, which mixed twice gives back every pixel, so that
// each figure, the first too, goes without a trace. On the first move no figure is there to
// remove. No arrowheads while the button is held.
void FigureTool::motion(StrokeTarget& t, QPoint from, QPoint to, int) {
    TCanvas& c = t.canvas();
    c.Pen.SetMode(TPenMode::pmNotXor);
    figure(c, t.row.kind, to);
    if (bandShown_) figure(c, t.row.kind, from);
    bandShown_ = true;
}

// The figure from the press to the last move over the latest rubber band (the release point
// plays no part), in the tool's mode for the page: lines in pmCopy (through DrawLine) with
// their heads, rectangles and ellipses in pmMask on the frozen screen and pmCopy on the blank
// pages. Over the band's pmNotXor figure both give what they give over the page: pmCopy paints
// the same pixels, and pen AND NOT(pen XOR d) is pen AND d.
void FigureTool::end(StrokeTarget& t, QPoint last, QPoint, int) {
    TCanvas& c = t.canvas();
    if (t.row.kind == StrokeKind::Line) {
        DrawLine(c, startPt_.x(), startPt_.y(), last.x(), last.y(), t.mode());
        if (t.row.arrowHeads >= 1)
            DrawArrowHead(c, startPt_.x(), startPt_.y(), last.x(), last.y(), t.arrowLength);
        if (t.row.arrowHeads >= 2)
            DrawArrowHead(c, last.x(), last.y(), startPt_.x(), startPt_.y(), t.arrowLength);
        return;
    }
    c.Pen.SetMode(t.mode());
    if (t.row.filled) c.Brush.SetColor(c.Pen.Color());
    figure(c, t.row.kind, last);
}

void FigureTool::cancel(StrokeTarget&) {
    bandShown_ = false;
}

void FigureTool::DrawLine(TCanvas& c, int x1, int y1, int x2, int y2, TPenMode mode) {
    c.Pen.SetMode(mode);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
}

// Barbs from the tip to tip + Lu + (L/2)n and tip + Lu - (L/2)n, u the unit vector towards
// the tail, L = 20 at 100%: each value as written in double precision, then cut toward zero.
// The squared length is formed in 64 bits, so tail and tip may lie any distance apart.
ArrowBarbs FigureTool::arrowBarbs(int x1, int y1, int x2, int y2, double length) {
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

void FigureTool::DrawArrowHead(TCanvas& c, int x1, int y1, int x2, int y2, double length) {
    const ArrowBarbs barbs = arrowBarbs(x1, y1, x2, y2, length);
    if (!barbs.painted) return;
    c.MoveTo(x2, y2);
    c.LineTo(barbs.first.x(), barbs.first.y());
    c.MoveTo(x2, y2);
    c.LineTo(barbs.second.x(), barbs.second.y());
}
