#pragma once
// The stroke engine: what a press, a move and a release on the edit layer draw, for the
// tool's entry in the tool table. The edit layer's pen mode carries over from stroke to
// stroke: pmCopy from the start of whiteboard mode and after a pen stroke, line, arrow or
// double arrow; pmNotXor during a rubber band; pmMask after a rectangle or ellipse on the
// frozen screen, pmCopy after one on a blank page. The pen draws in pmCopy and every
// rubber-band figure in pmNotXor, whatever was in force. The highlighter and the numbered
// marks leave the pen as they found it.

#include "Font.h"
#include "Layer.h"
#include "Tools.h"

#include <QPoint>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

struct ArrowBarbs {
    bool painted = false; // false when tail and tip coincide
    QPoint first, second;
};

class StrokeEngine {
public:
    StrokeEngine(TImageLayer& background, TImageLayer& edit) : back_(background), edit_(edit) {}

    // The press: sets the edit layer's font, pen colour and brush; true when the text box is
    // to open at the press point.
    bool MouseDown(const ToolRow& tool, QPoint at, const TFont& labelFont, int eraserSize);
    void MouseMove(const ToolRow& tool, QPoint at, int eraserSize);
    void MouseUp(const ToolRow& tool, QPoint at, int eraserSize);
    // A stroke that goes on from at without a press of its own (an eraser's record after a
    // text painted in its middle): the moves go on from there.
    void Resume(const ToolRow& tool, QPoint at);
    // Paints the text of the text box where the text tool's press opened it, in that press's
    // font, on a clear background; nothing when no box is open. The box closes.
    void CommitText(const QString& text);
    // The text box closes without painting.
    void CloseText() { textOpen_ = false; }
    bool isTextOpen() const { return textOpen_; }

    // Restores from the background layer the square of the given size whose bottom-right
    // corner touches (x, y) from the upper left, cut at the layer's left and top edges.
    void EraseAt(int x, int y, int size);
    // EraseAt at every pixel of the way from one pointer position to the next (from's own
    // square is already restored): a quick drag leaves no strokes standing between squares.
    void EraseAlong(QPoint from, QPoint to, int size);
    // The square EraseAt restores.
    static TRect eraseSquare(int x, int y, int size);
    // The corners EraseAlong restores squares at, in order: visit(QPoint).
    template <typename Visit> static void alongTheWay(QPoint from, QPoint to, Visit&& visit);
    // Paints a text as the text box's commit does: at its point, in its font, on a clear
    // background; the canvas's font and brush are put back after.
    void PaintText(QPoint at, const TFont& font, const QString& text);
    // Where a text was opened (the text tool's press), to paint it later.
    const TFont& textFont() const { return textFont_; }
    void DrawLine(int x1, int y1, int x2, int y2, TPenMode mode);
    // The two barbs of a head at the tip (x2, y2) of the shaft from (x1, y1).
    void DrawArrowHead(int x1, int y1, int x2, int y2);
    // The barbs' ends: length along the shaft, half that across it.
    static ArrowBarbs arrowBarbs(int x1, int y1, int x2, int y2, double length = 20);

    // Whether a button is held on the edit layer: a stroke is being drawn.
    bool isDrawing() const { return drawing_; }
    // Where the stroke being drawn began.
    QPoint pressPoint() const { return startPt_; }
    // Where the open text box's text goes.
    QPoint textPoint() const { return textPt_; }
    // How far the barbs reach back along the shaft (20 at 100 %, scaled with the screen).
    void setArrowLength(double length) { arrowLength_ = length; }
    // What the strokes are drawn on: each tool paints in its mode for it.
    void setSurface(Surface surface) { surface_ = surface; }
    Surface surface() const { return surface_; }
    // The highlighter's breadth, for the next press.
    void setHighlighterWidth(int width) { highlighterWidth_ = width; }
    // The numbered mark the next press places: its number and its circle's diameter.
    void setNextMark(int number, int diameter) {
        markNumber_ = number;
        markDiameter_ = diameter;
    }
    // The width a tablet pen's pressure gives the freehand pen's or the highlighter's next
    // pieces (pressedWidth), or 0: the tool's own width.
    void setPressedWidth(int width) { pressedWidth_ = width; }
    // The stroke being drawn stops here, nothing more painted: the pen as the press found it.
    // (What it painted is the history's to take back.)
    void Cancel(const ToolRow& tool);
    // A filled circle of the colour centred on centre, with the number in it in black or
    // white, whichever stands out more; the canvas's pen, brush and font are put back after.
    void DrawMark(QPoint centre, int number, int diameter, TColor colour);
    // Where the eraser takes its pixels from: the background layer (nullptr), or a picture of
    // one colour at least as large as the eraser's square (live mode's key, with no background
    // picture of the screen's size to keep).
    void setEraseSource(const TBitmap* plain) { eraseSource_ = plain; }

private:
    // The figure of a rubber band or a commit, from the press point to end.
    void figure(StrokeKind kind, QPoint end);
    void rubberBand(const ToolRow& tool, QPoint prev);
    // The freehand pen's or the highlighter's piece to at, at the pressed width if there is one.
    void pressedLineTo(QPoint at);
    void commitFigure(const ToolRow& tool);
    TPenMode modeFor(const ToolRow& tool) const { return tool.modeOn(surface_); }

    TImageLayer& back_;
    TImageLayer& edit_;
    double arrowLength_ = 20;
    bool drawing_ = false;
    bool bandShown_ = false; // a rubber-band figure of this stroke is on the layer
    Surface surface_ = Surface::Screen;
    int highlighterWidth_ = 8;
    int markNumber_ = 1;
    int markDiameter_ = 28;
    TPen penBefore_; // the pen as the press found it (the highlighter's, a pressed pen's width)
    int pressedWidth_ = 0;
    const TBitmap* eraseSource_ = nullptr;
    QPoint startPt_; // the press point
    QPoint lastPt_;  // the latest move's point (a figure's other corner)
    // The text tool's press that opened the box: its point and font. A press of another tool
    // while the box stays open (the eraser) changes neither.
    bool textOpen_ = false;
    QPoint textPt_;
    TFont textFont_;
};

// The way is walked one pixel at a time along its longer axis, the other coordinate rounded
// half up: every square overlaps the one before, so the restored area has no gaps.
template <typename Visit> void StrokeEngine::alongTheWay(QPoint from, QPoint to, Visit&& visit) {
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
