#pragma once
// The eraser: restores the background layer's pixels (the frozen screen, a blank page's
// colour) in a square above and left of each position, and along the way between positions.

#include "StrokeTool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

class EraserTool final : public StrokeTool {
public:
    void begin(StrokeTarget& t, QPoint at) override { EraseAt(t, at.x(), at.y(), t.eraserSize); }
    void motion(StrokeTarget& t, QPoint from, QPoint to, int) override {
        EraseAlong(t, from, to, t.eraserSize);
    }
    void end(StrokeTarget& t, QPoint last, QPoint at, int) override {
        EraseAlong(t, last, at, t.eraserSize);
    }

    // Restores from the background layer (or the erase source) the square of the given size
    // whose bottom-right corner touches (x, y) from the upper left, cut at the layer's left and
    // top edges.
    static void EraseAt(StrokeTarget& t, int x, int y, int size);
    // EraseAt at every pixel of the way from one pointer position to the next (from's own
    // square is already restored): a quick drag leaves no strokes standing between squares.
    static void EraseAlong(StrokeTarget& t, QPoint from, QPoint to, int size);
    // The square EraseAt restores.
    static TRect square(int x, int y, int size) {
        TRect r{x - size, y - size, x, y};
        r.Left = std::max(r.Left, 0);
        r.Top = std::max(r.Top, 0);
        return r;
    }
    // The corners EraseAlong restores squares at, in order: visit(QPoint).
    template <typename Visit> static void alongTheWay(QPoint from, QPoint to, Visit&& visit);
};

// The way is walked one pixel at a time along its longer axis, the other coordinate rounded
// half up: every square overlaps the one before, so the restored area has no gaps.
template <typename Visit> void EraserTool::alongTheWay(QPoint from, QPoint to, Visit&& visit) {
    const std::int64_t dx = std::int64_t{to.x()} - from.x(), dy = std::int64_t{to.y()} - from.y();
    const std::int64_t n = std::max(std::abs(dx), std::abs(dy));
    auto along = [n](std::int64_t start, std::int64_t d, std::int64_t i) {
        // start + round(i * d / n), halves rounded up, in exact integers
        const std::int64_t twice = 2 * i * d + n;
        const std::int64_t q = twice >= 0 ? twice / (2 * n) : -((-twice + 2 * n - 1) / (2 * n));
        return static_cast<int>(start + q);
    };
    for (std::int64_t i = 1; i <= n; ++i)
        visit(QPoint(along(from.x(), dx, i), along(from.y(), dy, i)));
}
