#pragma once
// Lines, arrows, rectangles and ellipses: a rubber band while the button is held, then the
// figure from the press to the last move, in the tool's mode, with its arrowheads and fill.

#include "StrokeTool.h"

struct ArrowBarbs {
    bool painted = false; // false when tail and tip coincide
    QPoint first, second;
};

class FigureTool final : public StrokeTool {
public:
    void begin(StrokeTarget& t, QPoint at) override;
    void motion(StrokeTarget& t, QPoint from, QPoint to, int pressedWidth) override;
    void end(StrokeTarget& t, QPoint last, QPoint at, int pressedWidth) override;
    void cancel(StrokeTarget& t) override;

    static void DrawLine(TCanvas& c, int x1, int y1, int x2, int y2, TPenMode mode);
    // The two barbs of a head at the tip (x2, y2) of the shaft from (x1, y1).
    static void DrawArrowHead(TCanvas& c, int x1, int y1, int x2, int y2, double length);
    // The barbs' ends: length along the shaft, half that across it.
    static ArrowBarbs arrowBarbs(int x1, int y1, int x2, int y2, double length = 20);

private:
    // The figure of a rubber band or a commit, from the press point to end.
    void figure(TCanvas& c, StrokeKind kind, QPoint end) const;
    QPoint startPt_;
    bool bandShown_ = false; // a rubber-band figure of this stroke is on the layer
};
