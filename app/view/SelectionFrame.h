#pragma once
// The selection tool's frame over the picture: a dashed line of black over white around the
// strokes picked up, which stands out on any picture, with eight white handles with a black
// border; and the rubber rectangle while it is dragged. Never part of the picture: it is not
// saved, copied or kept.

#include <QRect>
#include <QRegion>
#include <QtGlobal>

class Board;
class QPainter;
class ViewPort;

class SelectionFrame {
public:
    static constexpr qreal handleSide = 7; // a handle's side, in logical pixels of the screen

    SelectionFrame(const Board& board, const ViewPort& viewport)
        : board_(board), viewport_(viewport) {}

    // The selection changed: the view's area to repaint (where the frame was, and is now).
    QRect changed();
    void paint(QPainter& painter, const QRegion& region) const;

private:
    // The device pixels the frame's box covers, in the view's logical pixels, and the handles
    // around it; the whole, grown by a handle.
    QRect area() const;

    const Board& board_;
    const ViewPort& viewport_;
    QRect shown_; // where the frame was painted last
};
