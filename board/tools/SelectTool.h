#pragma once
// The selection tool's gestures, in the page's pixels: a click on a stroke selects it (with
// Shift: adds it or takes it out), a click where there is none lets the selection go; a drag
// from where there is no stroke draws a rubber rectangle and selects every stroke wholly
// inside it; a drag inside the selection's frame (or from a stroke just clicked) moves it; a
// drag of one of the frame's eight handles resizes it (with Shift in proportion). It works
// through the Board's editing calls (Board.h), which keep each change one undo step.

#include <QPointF>
#include <QRect>
#include <QTransform>

class Board;

class SelectTool {
public:
    enum class Handle {
        None,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        BottomLeft,
        Left
    };

    // tolerance: how near a stroke's ink a click picks it up; reach: how near a handle.
    void begin(Board& board, QPointF at, bool shift, double tolerance, double reach);
    void motion(Board& board, QPointF at, bool shift);
    void end(Board& board, QPointF at, bool shift);
    void cancel(Board& board);
    // The rubber rectangle while it is dragged (empty otherwise).
    QRect rubberBand() const { return rubber_; }
    bool active() const { return mode_ != Mode::None; }

    // The handle of the frame within reach of the point (corners first), or None.
    static Handle handleAt(const QRect& frame, QPointF at, double reach);
    // The handles' places: the corners and the middles of the sides.
    static QPointF handlePoint(const QRect& frame, Handle h);
    // The frame's handle dragged from one point to another: the scaling that keeps the
    // opposite side (or corner) where it is; with proportions kept, the larger factor for both.
    static QTransform resizing(const QRect& frame, Handle h, QPointF from, QPointF to,
                               bool proportional);

private:
    enum class Mode { None, Rubber, Move, Resize };
    Mode mode_ = Mode::None;
    Handle handle_ = Handle::None;
    QPointF from_;
    QRect frame_; // at the press
    QRect rubber_;
    bool dragging_ = false;
};
