#pragma once
// A stroke: the record of what one piece of drawing on a page was made from, complete enough
// that drawing it again through the stroke engine gives the same pixels (Replay.h). What the
// user did, not the paint it left: the tool, its colour, width and font, the pen mode in force
// when it began, the points the pointer gave (with the pen's pressure and the time each came)
// and, for a text, the text.
//
// Pages hold their strokes as shared, unchanging records: a page handed to another thread, or
// kept for undo, shares them.

#include "Canvas.h"
#include "Font.h"
#include "Tools.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <memory>
#include <vector>

// The edit canvas's pen, brush, font and position: what a stroke's press finds (and, for a page,
// what its last stroke left). The pen's mode carries over from stroke to stroke by the canvas's
// rules (StrokeEngine.h), so a stroke keeps the state it began in.
struct CanvasState {
    TPen pen;
    TBrush brush;
    TFont font;
    QPoint penPos;

    static CanvasState of(const TCanvas& canvas) {
        return {canvas.Pen, canvas.Brush, canvas.Font, canvas.PenPos};
    }
    void applyTo(TCanvas& canvas) const {
        canvas.Pen = pen;
        canvas.Brush = brush;
        canvas.Font = font;
        canvas.PenPos = penPos;
    }
};

// One position the pointer gave: where (in the page's pixels, after Shift's snapping), the
// pen's pressure (negative: none reported), when it came (ms of a steady clock), and the size it
// was drawn with: the pressed width of a freehand piece (0: the tool's own), or a palm's square.
struct StrokePoint {
    QPoint at;
    float pressure = -1;
    std::int64_t timeMs = 0;
    int size = 0;
};

// What kind of record: a stroke of a tool, or one of the page's own operations.
enum class StrokeType {
    Tool,  // a press, moves and a release of the tool in `tool`
    Text,  // a text painted from the text box
    Palm,  // a palm's erasing, each point with its square's size
    Clear, // the page cleared: every stroke before it is hidden
    Shape, // a freehand stroke held still at its end, recognised as the shape it drew
};

// An eraser (or a palm) and what it took: the strokes before it whose paint its squares may
// have touched. What it takes from a stroke belongs to that stroke: when the stroke is drawn
// again, the pixels under the eraser's squares are given back as they were before the stroke,
// with the squares carried from where the stroke was placed then (`placed`, the stroke's
// placement at the erasing) to where it is placed now (its placement, Stroke::placement): a
// stroke moved or resized keeps its erased parts. What it takes from the base is nothing: the
// base is never painted on, and where every stroke under a square gives its pixels back, the
// base shows, as the eraser left it.
//
// This is the chosen form: the eraser's path is kept once, in its own record, and each stroke
// it touched is named here. A mask per stroke would cost a picture per stroke; the squares
// are recomputed from the path when needed (Replay.cpp, forEachSquare).
struct Erasure {
    std::uint64_t stroke = 0; // the id of a stroke this eraser took from
    QTransform placed;        // that stroke's placement then
};

struct Stroke {
    std::uint64_t id = 0; // unique in the document
    StrokeType type = StrokeType::Tool;
    Tool tool = Tool::Pen;
    Surface surface = Surface::Screen; // which pen mode of the tool applies
    CanvasState before;                // the canvas as the press found it
    TFont font;                        // the press's font; its colour is the drawing colour
    int eraserSize = 0;                // the eraser's square
    int highlighterWidth = 0;
    int markNumber = 0;
    int markDiameter = 0;
    double arrowLength = 20;
    double scale = 1; // the screen's device pixels per logical pixel, as it was drawn
    // A stroke whose press was drawn as part of the record before it: an eraser stroke that
    // goes on after a text was painted in its middle. Its first point is only a position.
    bool continued = false;
    std::vector<StrokePoint> points; // the press first; the release last
    bool released = false;           // the last point is the release
    // A pen's or highlighter's stroke drawn as smoothed ink (board/ink/): a smooth curve with
    // round ends and soft edges, fitted through its points; otherwise the canvas's polyline.
    bool smoothed = false;
    // A shape (StrokeType::Shape): the centre lines that draw it (ShapeLines.h), each a
    // polyline, in the tool's colour and width (the pen's in its colour over the page, the
    // highlighter's by its rule), soft when smoothed.
    std::vector<std::vector<QPointF>> shape;
    // Text: where and in which font (the text tool's press), and what.
    QPoint textAt;
    QString text;
    // Where the stroke's paint may lie: the union of the areas the canvas reported as it drew
    // (after an edit, a box known to hold them).
    QRect bounds;
    // How the record's points were moved or scaled since it was drawn (by the selection tool):
    // the erasures of it travel by it. The points themselves are where it lies now.
    QTransform placement;
    // An eraser or palm: the strokes it took from.
    std::vector<Erasure> erased;

    bool erases() const {
        return type == StrokeType::Palm ||
               (type == StrokeType::Tool && toolRow(tool).kind == StrokeKind::Erase);
    }
    // What was drawn: everything but erasing and clearing.
    bool isDrawn() const { return !erases() && type != StrokeType::Clear; }
};

using StrokeRef = std::shared_ptr<const Stroke>;
