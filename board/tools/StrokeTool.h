#pragma once
// A tool's stroke on the edit layer: begin at the press, motion at each move, end at the
// release, cancel when the stroke is taken back. One object a kind of stroke (the tool table,
// Tools.h, says which kind a tool is); the stroke engine hands each the layers it draws on and
// the stroke's settings, given anew at every press, so that nothing of a stroke carries over
// to the next but the canvas's own state (its pen mode, by the canvas's rules).

#include "Font.h"
#include "Layer.h"
#include "Stroke.h"
#include "Tools.h"

#include <QPoint>

// What a stroke draws on and with.
struct StrokeTarget {
    TImageLayer& back;          // what the eraser restores
    TImageLayer& edit;          // what the strokes draw on
    const TBitmap* eraseSource; // or the eraser's pixels of one colour (live mode's key)
    const ToolRow& row;         // the tool's entry in the tool table
    Surface surface;            // which of the row's pen modes applies
    int eraserSize = 0;         // the eraser's square
    int highlighterWidth = 8;   // the highlighter's breadth
    int markNumber = 1;         // the numbered mark a press places,
    int markDiameter = 28;      // and its circle's diameter
    double arrowLength = 20;    // how far arrowheads reach back along the shaft
    bool smooth = false;        // the pen and highlighter as smoothed ink (board/ink/)
    double scale = 1;           // the screen's device pixels per logical pixel
    StrokePoint input;          // the pointer's position as it came: pressure and time
    TPenMode mode() const { return row.modeOn(surface); }
    TCanvas& canvas() { return edit.Canvas(); }
};

class StrokeTool {
public:
    virtual ~StrokeTool() = default;
    // The press at `at`; the canvas has the press's font, pen colour and brush already.
    virtual void begin(StrokeTarget& t, QPoint at) = 0;
    // A move from `from` to `to`; pressedWidth: a tablet pen's width for freehand pieces, or 0.
    virtual void motion(StrokeTarget& t, QPoint from, QPoint to, int pressedWidth) = 0;
    // The release at `at`, the last move's point `last`.
    virtual void end(StrokeTarget& t, QPoint last, QPoint at, int pressedWidth) = 0;
    // The stroke stops here, nothing more painted (what it painted is the history's to take
    // back).
    virtual void cancel(StrokeTarget& t) { (void)t; }
};
