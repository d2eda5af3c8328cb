#pragma once
// The stroke engine: what a press, a move and a release on the edit layer draw, for every
// tool. It takes plain data (the tool number, points, the label's font, the eraser's size)
// and draws on the layers; the window turns pointer events into these calls and repaints
// what the layers report as changed.
//
// Tools: 1 eraser, 2 pen, 3 line, 4 rectangle, 5 filled rectangle, 6 ellipse, 7 filled
// ellipse, 8 arrow, 9 double arrow, 10 text.
//
// The edit layer's pen mode carries over from stroke to stroke: pmCopy from the start of
// whiteboard mode and after a line, arrow or double arrow; pmNotXor during a rubber band;
// pmMask after a rectangle or ellipse. The pen and the first rubber-band figure of a stroke
// draw in whatever mode is in force.

#include "Font.h"
#include "Layer.h"

#include <QPoint>
#include <QString>

struct ArrowBarbs {
    bool painted = false; // false when tail and tip coincide
    QPoint first, second;
};

class StrokeEngine {
public:
    StrokeEngine(TImageLayer& background, TImageLayer& edit) : back_(background), edit_(edit) {}

    // The press; true when the text box is to open at the press point (tool 10).
    bool MouseDown(int tool, QPoint at, const TFont& labelFont, int eraserSize);
    void MouseMove(int tool, QPoint at, int eraserSize);
    void MouseUp(int tool, QPoint at, int eraserSize);
    // Paints the text of the text box at the latest press point.
    void CommitText(const QString& text);

    // Restores from the background layer the square of the given size whose bottom-right
    // corner touches (x, y) from the upper left, cut at the layer's left and top edges.
    void EraseAt(int x, int y, int size);
    void DrawLine(int x1, int y1, int x2, int y2, TPenMode mode);
    // The two barbs of a head at the tip (x2, y2) of the shaft from (x1, y1).
    void DrawArrowHead(int x1, int y1, int x2, int y2);
    static ArrowBarbs arrowBarbs(int x1, int y1, int x2, int y2);

    int drawing = 0;
    QPoint startPt;
    QPoint lastPt;

private:
    void rubberBand(int tool, QPoint prev);
    void commitFigure(int tool);

    TImageLayer& back_;
    TImageLayer& edit_;
};
