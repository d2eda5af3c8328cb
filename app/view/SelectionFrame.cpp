/*
 * Draws the selection's dashed frame with its handles, and the rubber band, over the picture. Both
 * rectangles come from the board in picture pixels and are mapped through the viewport at each
 * call, so they follow the zoom.
 */
#include "SelectionFrame.h"

#include "Board.h"
#include "ViewPort.h"

#include <QPainter>
#include <QtMath>

QRect SelectionFrame::area() const {
    const QRect frame = board_.selectionFrame();
    const QRect rubber = board_.rubberBand();
    QRect area;
    // Handles are centred on the frame's edge and stick out by half their side, which this margin
    // more than covers.
    const int grow = qCeil(handleSide) + 2;
    if (!frame.isEmpty()) area |= viewport_.shownArea(frame).adjusted(-grow, -grow, grow, grow);
    if (!rubber.isEmpty()) area |= viewport_.shownArea(rubber).adjusted(-2, -2, 2, 2);
    return area;
}

QRect SelectionFrame::changed() {
    const QRect now = area();
    // The old place is joined in so that a frame moved or gone is wiped. Each call overwrites
    // shown_, so the result must be repainted.
    const QRect repaint = shown_ | now;
    shown_ = now;
    return repaint;
}

void SelectionFrame::paint(QPainter& painter, const QRegion& region) const {
    const QRect frame = board_.selectionFrame();
    const QRect rubber = board_.rubberBand();
    if (frame.isEmpty() && rubber.isEmpty()) return;
    painter.save();
    painter.setClipRegion(region);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    auto dashed = [&](const QRectF& r) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(r);
        // Black dashes over a solid white line show on dark and light pictures alike.
        QPen dash(Qt::black, 1, Qt::DashLine);
        painter.setPen(dash);
        painter.drawRect(r);
    };
    auto shownAt = [&](const QRect& picture) {
        const QRectF r = viewport_.shownArea(picture);
        // A pen 1 wide is centred on its line: 10 to 30 becomes 10.5 to 29.5, inked from 10 to 30
        // exactly.
        return r.adjusted(0.5, 0.5, -0.5, -0.5);
    };
    if (!rubber.isEmpty()) dashed(shownAt(rubber));
    if (!frame.isEmpty()) {
        const QRectF f = shownAt(frame);
        dashed(f);
        painter.setPen(QPen(Qt::black, 1));
        // Set after dashed(), which leaves no brush and a dashed pen.
        painter.setBrush(Qt::white);
        const QRect box = f.toAlignedRect();
        for (auto h : {SelectTool::Handle::TopLeft, SelectTool::Handle::Top,
                       SelectTool::Handle::TopRight, SelectTool::Handle::Right,
                       SelectTool::Handle::BottomRight, SelectTool::Handle::Bottom,
                       SelectTool::Handle::BottomLeft, SelectTool::Handle::Left}) {
            const QPointF c = SelectTool::handlePoint(box, h);
            painter.drawRect(
                QRectF(c.x() - handleSide / 2, c.y() - handleSide / 2, handleSide, handleSide));
        }
    }
    painter.restore();
}
