#include "FreehandTool.h"

void FreehandTool::begin(StrokeTarget& t, QPoint) {
    TCanvas& c = t.canvas();
    if (!highlights(t)) c.Pen.SetMode(t.mode());
    penBefore_ = c.Pen;
    if (highlights(t)) {
        c.Pen.SetMode(t.mode());
        c.Pen.SetWidth(t.highlighterWidth);
    }
}

void FreehandTool::motion(StrokeTarget& t, QPoint, QPoint to, int pressedWidth) {
    TCanvas& c = t.canvas();
    if (pressedWidth > 0) c.Pen.SetWidth(pressedWidth);
    c.LineTo(to.x(), to.y());
}

void FreehandTool::end(StrokeTarget& t, QPoint last, QPoint at, int pressedWidth) {
    motion(t, last, at, pressedWidth);
    TCanvas& c = t.canvas();
    if (highlights(t))
        c.Pen = penBefore_;
    else if (pressedWidth > 0)
        c.Pen.SetWidth(penBefore_.Width());
}

void FreehandTool::cancel(StrokeTarget& t) {
    t.canvas().Pen = penBefore_;
}
