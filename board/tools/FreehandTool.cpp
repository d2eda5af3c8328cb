/*
 * Strokes take one of two paths, chosen in begin: with t.smooth an InkPainter gets the canvas's
 * image and the changed rectangles are passed on to the canvas; otherwise LineTo draws each piece.
 * Later calls pick the path by whether ink_ is set.
 */
#include "FreehandTool.h"

void FreehandTool::begin(StrokeTarget& t, QPoint) {
    TCanvas& c = t.canvas();
    if (!highlights(t)) c.Pen.SetMode(t.mode());
    // Saved after the pen's mode is set but before the highlighter's, so restoring it keeps the
    // former and undoes the latter.
    penBefore_ = c.Pen;
    if (highlights(t)) {
        c.Pen.SetMode(t.mode());
        c.Pen.SetWidth(t.highlighterWidth);
    }
    ink_.reset();
    if (!t.smooth) return;
    const InkStyle style{highlights(t) ? t.highlighterWidth : penBefore_.Width(), c.Pen.Color(),
                         inkMixFor(t.row, t.surface), t.scale};
    ink_ = std::make_unique<InkPainter>(c.WritableImage(), style);
    changed_.clear();
    ink_->add(t.input, changed_);
    inked(t, changed_);
}

void FreehandTool::inked(StrokeTarget& t, const std::vector<QRect>& changed) {
    for (const QRect& r : changed)
        t.canvas().NoteChanged(r);
    changed_.clear();
}

void FreehandTool::motion(StrokeTarget& t, QPoint, QPoint to, int pressedWidth) {
    TCanvas& c = t.canvas();
    if (ink_) {
        ink_->add(t.input, changed_);
        inked(t, changed_);
        // The plain path's LineTo moves this position; here it is set by hand.
        c.PenPos = to;
        return;
    }
    if (pressedWidth > 0) c.Pen.SetWidth(pressedWidth);
    c.LineTo(to.x(), to.y());
}

void FreehandTool::end(StrokeTarget& t, QPoint last, QPoint at, int pressedWidth) {
    if (ink_) {
        ink_->add(t.input, changed_);
        ink_->finish(changed_);
        inked(t, changed_);
        ink_.reset();
        t.canvas().PenPos = at;
        if (highlights(t)) t.canvas().Pen = penBefore_;
        return;
    }
    motion(t, last, at, pressedWidth);
    TCanvas& c = t.canvas();
    if (highlights(t))
        c.Pen = penBefore_;
    else if (pressedWidth > 0)
        c.Pen.SetWidth(penBefore_.Width());
}

void FreehandTool::cancel(StrokeTarget& t) {
    if (ink_) {
        ink_->cancel(changed_);
        inked(t, changed_);
        ink_.reset();
    }
    // A pen keeps the tool's mode here, since penBefore_ already holds it.
    t.canvas().Pen = penBefore_;
}
