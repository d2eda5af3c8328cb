#pragma once
// The part of the picture the view shows: all of it at 1x, or zoomed and moved (ViewZoom).
// Zoom belongs to the frozen picture: whiteboard mode only, never over live ink, and each mode
// starts at 1x; a page of another size than the screen's (a lesson made on another screen)
// starts fitted into it, and so does each such page turned to. The keys' and the wheel's zoom
// steps, a pinch's, and the drags of the zoomed picture (the middle button, or the left one while
// Space is held) all come here. No widget: the view says where the pointer is and hears when what
// it shows moved. Points are the view's device pixels unless said otherwise.

#include "Board.h"
#include "ViewZoom.h"

#include <QPointF>
#include <QRect>
#include <functional>

class ViewPort {
public:
    explicit ViewPort(const Board& board) : board_(board) {}

    // Where the pointer is now (for the zoom keys), and what follows every change of what is
    // shown (a zoom step, a drag, back to 1x).
    void pointerBy(std::function<QPointF()> pointer) { pointer_ = std::move(pointer); }
    void onMoved(std::function<void()> moved) { moved_ = std::move(moved); }

    // A mode starts (or rest): at 1x (or a page too large fitted in), no drag held; zoomable or
    // not from then on.
    void start(bool zoomable);
    // Another page is shown: a page of another size than the one before starts at its first
    // level; the same size keeps the zoom as it was.
    void pageChanged();

    double factor() const { return zoom_.factor(); }
    bool isZoomed() const { return zoom_.isZoomed(); }
    const ViewZoom& zoom() const { return zoom_; }

    // Steps levels in (or out) around a point, or around the pointer; back to 1x.
    void zoomAround(QPointF at, int steps);
    void zoomAroundPointer(int steps);
    void reset();
    // The zoomed picture moved by a drag of delta (it follows the fingers).
    void panBy(QPointF delta);
    // The wheel's angle gathered into notches (120 each; touchpads send less at a time).
    int wheelNotches(int angleDelta);

    // The drag of the zoomed picture by a button. A press that begins one, a move and a
    // release of one: true when the event is the drag's (and nothing else's).
    void setSpaceHeld(bool held) { spaceHeld_ = held; }
    bool pressDrags(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at);
    bool moveDrags(QPointF at);
    bool releaseDrags(Qt::MouseButtons buttons);

    // The picture pixel shown at a point; the view's rectangle (logical) that shows a picture
    // rectangle; the first device pixel that shows a picture pixel.
    QPoint pictureAt(QPointF at) const { return zoom_.toPicture(at.toPoint()); }
    QRect shownArea(const QRect& picture) const;
    QPoint deviceOf(QPoint picture) const { return zoom_.deviceOf(picture); }

private:
    void moved() const;
    // The zoom's sizes set again, at the first level; true when they changed.
    bool fit();

    const Board& board_;
    ViewZoom zoom_;
    bool zoomable_ = false;
    std::function<QPointF()> pointer_;
    std::function<void()> moved_;
    int wheelAngle_ = 0;
    bool dragging_ = false;
    bool spaceHeld_ = false;
    QPointF dragFrom_;
};
