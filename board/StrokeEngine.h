#pragma once
// The stroke engine: what a press, a move and a release on the edit layer draw, for the
// tool's entry in the tool table. It hands each stroke to the tool object of its kind
// (tools/*Tool.h) with the layers and the stroke's settings.
//
// The edit layer's pen mode carries over from stroke to stroke, by the canvas's rules: pmCopy
// from the start of whiteboard mode and after a pen stroke, line, arrow or double arrow;
// pmNotXor during a rubber band; pmMask after a rectangle or ellipse on the frozen screen,
// pmCopy after one on a blank page. The pen draws in pmCopy and every rubber-band figure in
// pmNotXor, whatever was in force. The highlighter and the numbered marks leave the pen as they
// found it.

#include "EraserTool.h"
#include "FigureTool.h"
#include "FreehandTool.h"
#include "LaserTool.h"
#include "Layer.h"
#include "MarkTool.h"
#include "TextTool.h"
#include "Tools.h"

#include <QPoint>
#include <QString>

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
    void Resume(const ToolRow& tool, QPoint at, int eraserSize);
    // Paints the text of the text box where the text tool's press opened it, in that press's
    // font, on a clear background; nothing when no box is open. The box closes.
    void CommitText(const QString& text);
    // The text box opens at a point with a font (a text picked up again to be changed).
    void OpenText(QPoint at, const TFont& font) { text_.open(at, font); }
    // The text box closes without painting.
    void CloseText() { text_.close(); }
    bool isTextOpen() const { return text_.isOpen(); }
    // Paints a text as the text box's commit does (TextTool::PaintText).
    void PaintText(QPoint at, const TFont& font, const QString& text);
    // The font an open text box paints in.
    const TFont& textFont() const { return text_.font(); }

    // The eraser's square at (x, y), and along the way from one position to the next
    // (EraserTool).
    void EraseAt(int x, int y, int size);
    void EraseAlong(QPoint from, QPoint to, int size);
    static ArrowBarbs arrowBarbs(int x1, int y1, int x2, int y2, double length = 20) {
        return FigureTool::arrowBarbs(x1, y1, x2, y2, length);
    }

    // Whether a button is held on the edit layer: a stroke is being drawn.
    bool isDrawing() const { return drawing_; }
    // Where the stroke being drawn began.
    QPoint pressPoint() const { return startPt_; }
    // Where the open text box's text goes.
    QPoint textPoint() const { return text_.point(); }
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
    // pieces, or 0: the tool's own width.
    void setPressedWidth(int width) { pressedWidth_ = width; }
    // The pointer's next position as it came (its pressure and time), for smoothed ink.
    void setInput(const StrokePoint& point) { input_ = point; }
    // Whether the next pen or highlighter stroke is smoothed ink, at the screen's scale.
    void setSmooth(bool smooth) { smooth_ = smooth; }
    void setScale(double scale) { scale_ = scale; }
    // The stroke being drawn stops here, nothing more painted: the pen as the press found it.
    // (What it painted is the history's to take back.)
    void Cancel(const ToolRow& tool);
    // Where the eraser takes its pixels from: the background layer (nullptr), or a picture of
    // one colour at least as large as the eraser's square (live mode's key, with no background
    // picture of the screen's size to keep).
    void setEraseSource(const TBitmap* plain) { eraseSource_ = plain; }

private:
    // The tool object of the kind, and what it draws on for this stroke.
    StrokeTool& toolFor(StrokeKind kind);
    StrokeTarget target(const ToolRow& tool, int eraserSize);

    TImageLayer& back_;
    TImageLayer& edit_;
    double arrowLength_ = 20;
    bool drawing_ = false;
    Surface surface_ = Surface::Screen;
    int highlighterWidth_ = 8;
    int markNumber_ = 1;
    int markDiameter_ = 28;
    int pressedWidth_ = 0;
    StrokePoint input_;
    bool smooth_ = false;
    double scale_ = 1;
    const TBitmap* eraseSource_ = nullptr;
    QPoint startPt_; // the press point
    QPoint lastPt_;  // the latest move's point (a figure's other corner)

    EraserTool eraser_;
    FreehandTool freehand_;
    FigureTool figure_;
    TextTool text_;
    MarkTool mark_;
    LaserTool laser_;
};
