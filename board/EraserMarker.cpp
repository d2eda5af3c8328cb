/*
 * Routes marker changes through one setter that queues the old and new visible areas for
 * repainting.
 */
#include "EraserMarker.h"

void EraserMarker::set(QRect rect, bool visible) {
    if (rect == rect_ && visible == visible_) return;
    if (visible_) changes_.push_back(rect_);
    if (visible) changes_.push_back(rect);
    rect_ = rect;
    visible_ = visible;
}

void EraserMarker::park(int x) {
    set(QRect(QPoint(x, 0), rect_.size()), true);
}

void EraserMarker::hide() {
    set(rect_, false);
}

void EraserMarker::resize(int size) {
    set(QRect(rect_.topLeft(), QSize(size, size)), visible_);
}

// A 12-pixel marker with the pointer at (100, 50) covers (88, 38) to (99, 49), leaving out the
// pointer's pixel.
void EraserMarker::follow(QPoint pointer) {
    set(QRect(pointer - QPoint(rect_.width(), rect_.height()), rect_.size()), visible_);
}

void EraserMarker::takeChanges(std::vector<QRect>& out) {
    out.insert(out.end(), changes_.begin(), changes_.end());
    changes_.clear();
}
