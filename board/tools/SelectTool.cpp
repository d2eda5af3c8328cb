/*
 * Turns a press, its moves and the release into one selection gesture on the Board. begin settles
 * the mode by a fixed order of tests: handle, stroke, frame, empty page. motion then works from
 * the press point and frame kept by begin, so each transform covers the whole drag so far, not the
 * step since the last move. end and cancel close a drag only if motion opened one, and both return
 * to Mode::None.
 */
#include "SelectTool.h"

#include "Board.h"

#include <algorithm>
#include <cmath>

QPointF SelectTool::handlePoint(const QRect& frame, Handle h) {
    // QRectF takes its right and bottom as left plus width and top plus height, one more than
    // QRect's own: a frame at x 10, 100 wide, has its right handles at 110, not 109.
    const QRectF f(frame);
    switch (h) {
    case Handle::TopLeft:
        return f.topLeft();
    case Handle::Top:
        return {f.center().x(), f.top()};
    case Handle::TopRight:
        return f.topRight();
    case Handle::Right:
        return {f.right(), f.center().y()};
    case Handle::BottomRight:
        return f.bottomRight();
    case Handle::Bottom:
        return {f.center().x(), f.bottom()};
    case Handle::BottomLeft:
        return f.bottomLeft();
    case Handle::Left:
        return {f.left(), f.center().y()};
    case Handle::None:
        break;
    }
    return f.center();
}

SelectTool::Handle SelectTool::handleAt(const QRect& frame, QPointF at, double reach) {
    if (frame.isEmpty()) return Handle::None;
    // The first match wins, so on a small frame, where several handles are within reach, a corner
    // is taken before a side.
    for (Handle h : {Handle::TopLeft, Handle::TopRight, Handle::BottomRight, Handle::BottomLeft,
                     Handle::Top, Handle::Right, Handle::Bottom, Handle::Left}) {
        const QPointF p = handlePoint(frame, h);
        if (std::abs(p.x() - at.x()) <= reach && std::abs(p.y() - at.y()) <= reach) return h;
    }
    return Handle::None;
}

QTransform SelectTool::resizing(const QRect& frame, Handle h, QPointF from, QPointF to,
                                bool proportional) {
    const QRectF f(frame);
    // The side or corner that stays, and which ways the handle scales.
    const bool left = h == Handle::TopLeft || h == Handle::Left || h == Handle::BottomLeft;
    const bool right = h == Handle::TopRight || h == Handle::Right || h == Handle::BottomRight;
    const bool top = h == Handle::TopLeft || h == Handle::Top || h == Handle::TopRight;
    const bool bottom = h == Handle::BottomLeft || h == Handle::Bottom || h == Handle::BottomRight;
    // An axis the handle does not scale is anchored at its centre, so a side handle in proportion
    // grows the other axis evenly both ways.
    const QPointF anchor(left    ? f.right()
                         : right ? f.left()
                                 : f.center().x(),
                         top      ? f.bottom()
                         : bottom ? f.top()
                                  : f.center().y());
    const QPointF d = to - from;
    // At least 1, so that a flat frame never divides by zero.
    const double w = std::max(1.0, f.width()), hgt = std::max(1.0, f.height());
    // Frame 100 wide, pointer 20 to the right: the right handle gives 1.2, the left one 0.8.
    double sx = left ? (w - d.x()) / w : right ? (w + d.x()) / w : 1;
    double sy = top ? (hgt - d.y()) / hgt : bottom ? (hgt + d.y()) / hgt : 1;
    constexpr double smallest = 0.02; // never folded through its anchor or flat
    sx = std::max(sx, smallest);
    sy = std::max(sy, smallest);
    if (proportional) {
        const bool corner = (left || right) && (top || bottom);
        // A side handle uses its own factor: the other is 1, and the larger of the two could never
        // shrink.
        const double s = corner ? std::max(sx, sy) : (left || right ? sx : sy);
        sx = sy = s;
    }
    // The last call acts on a point first: with anchor 10 and factor 1.2, x 110 becomes 100, then
    // 120, then 130.
    QTransform t;
    t.translate(anchor.x(), anchor.y());
    t.scale(sx, sy);
    t.translate(-anchor.x(), -anchor.y());
    return t;
}

void SelectTool::begin(Board& board, QPointF at, bool shift, double tolerance, double reach) {
    from_ = at;
    rubber_ = {};
    dragging_ = false;
    frame_ = board.selectionFrame();
    handle_ = board.selection().empty() ? Handle::None : handleAt(frame_, at, reach);
    if (handle_ != Handle::None) {
        mode_ = Mode::Resize;
        return;
    }
    const std::uint64_t hit = board.strokeAt(at, tolerance);
    const bool inFrame = !board.selection().empty() && QRectF(frame_).contains(at);
    if (shift && hit) {
        std::vector<std::uint64_t> ids = board.selection();
        const auto found = std::find(ids.begin(), ids.end(), hit);
        if (found == ids.end())
            ids.push_back(hit);
        else
            ids.erase(found);
        board.select(ids);
        // No mode, so moves before the release drag nothing.
        mode_ = Mode::None;
        return;
    }
    if (hit && std::find(board.selection().begin(), board.selection().end(), hit) ==
                   board.selection().end()) {
        board.select({hit});
        frame_ = board.selectionFrame();
        mode_ = Mode::Move;
        return;
    }
    // A stroke hit here is already selected, so the whole selection moves with it.
    if (hit || inFrame) {
        mode_ = Mode::Move;
        return;
    }
    if (!shift) board.clearSelection();
    mode_ = Mode::Rubber;
}

void SelectTool::motion(Board& board, QPointF at, bool shift) {
    switch (mode_) {
    case Mode::Rubber:
        rubber_ = QRectF(from_, at).normalized().toAlignedRect();
        return;
    case Mode::Move:
    case Mode::Resize: {
        // Opened at the first move, so a plain click starts no drag; if refused, the next move
        // asks again.
        if (!dragging_) dragging_ = board.beginSelectionDrag();
        if (!dragging_) return;
        QTransform t;
        if (mode_ == Mode::Move) {
            const QPointF d = at - from_;
            // Whole pixels only: an offset of 3.4 moves by 3.
            t.translate(std::round(d.x()), std::round(d.y()));
        } else {
            t = resizing(frame_, handle_, from_, at, shift);
        }
        board.dragSelection(t);
        return;
    }
    case Mode::None:
        return;
    }
}

void SelectTool::end(Board& board, QPointF at, bool shift) {
    if (mode_ == Mode::Rubber) {
        rubber_ = QRectF(from_, at).normalized().toAlignedRect();
        // Shift counts as held at the release, whatever it was at the press.
        std::vector<std::uint64_t> ids = shift ? board.selection() : std::vector<std::uint64_t>{};
        for (std::uint64_t id : board.strokesInside(rubber_))
            if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
        board.select(ids);
    } else if (dragging_) {
        // The release point is not applied: the last motion's transform stands.
        board.endSelectionDrag(true);
    }
    mode_ = Mode::None;
    rubber_ = {};
    dragging_ = false;
}

void SelectTool::cancel(Board& board) {
    // A cancelled rubber band leaves the selection as the press left it, even if cleared.
    if (dragging_) board.endSelectionDrag(false);
    mode_ = Mode::None;
    rubber_ = {};
    dragging_ = false;
}
