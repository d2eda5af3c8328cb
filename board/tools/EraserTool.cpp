/*
 * Erasing copies a square from a background onto the stroke's canvas; a drag repeats that copy at
 * each step.
 */
#include "EraserTool.h"

void EraserTool::EraseAt(StrokeTarget& t, int x, int y, int size) {
    const TRect r = square(x, y, size);
    if (t.eraseSource) { // its top-left corner, the square's size: pixels of one colour
        // Measured from the clipped square: x = 5 with size 20 copies 5 columns.
        const TRect from{0, 0, r.Right - r.Left, r.Bottom - r.Top};
        t.canvas().CopyRect(r, t.eraseSource->Canvas(), from);
        return;
    }
    TCanvas& source = t.back.Canvas();
    t.canvas().CopyRect(r, source, r);
}

void EraserTool::EraseAlong(StrokeTarget& t, QPoint from, QPoint to, int size) {
    alongTheWay(from, to, [&](QPoint p) { EraseAt(t, p.x(), p.y(), size); });
}
