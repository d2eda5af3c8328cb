#include "ViewPort.h"

#include "DevicePixels.h"

void ViewPort::start(bool zoomable) {
    zoomable_ = zoomable;
    zoom_.reset();
    fit();
    dragging_ = false;
    spaceHeld_ = false;
}

QSize ViewPort::viewSize() const {
    return viewSize_ ? viewSize_() : board_.layerSize();
}

// Over live ink and at rest the view is always 1x (the layers are the screen's). A page that
// fits in the view is zoomed as the frozen screen is, over its own size (from the view's
// top-left corner, the window's colour beyond it, as before); only a larger one is fitted in.
bool ViewPort::fit() {
    const QSize page = board_.layerSize();
    const QSize shown = viewSize();
    const bool larger = page.width() > shown.width() || page.height() > shown.height();
    const QSize view = zoomable_ && larger ? shown : page;
    if (page == zoom_.pictureSize() && view == zoom_.viewSize()) return false;
    const bool wasZoomed = zoom_.isZoomed();
    zoom_.setSizes(page, view);
    return wasZoomed || zoom_.isZoomed();
}

void ViewPort::pageOrViewChanged() {
    if (fit()) moved();
}

void ViewPort::moved() const {
    if (moved_) moved_();
}

void ViewPort::zoomAround(QPointF at, int steps) {
    if (!zoomable_) return;
    fit();
    if (zoom_.zoomAround(at.toPoint(), steps)) moved();
}

void ViewPort::zoomAroundPointer(int steps) {
    if (pointer_) zoomAround(pointer_(), steps);
}

void ViewPort::reset() {
    if (!zoom_.isZoomedIn()) return;
    zoom_.reset();
    moved();
}

void ViewPort::panBy(QPointF delta) {
    if (zoom_.panBy(delta)) moved();
}

int ViewPort::wheelNotches(int angleDelta) {
    wheelAngle_ += angleDelta;
    const int notches = wheelAngle_ / 120;
    wheelAngle_ -= notches * 120;
    return notches;
}

// The middle button, or the left one while Space is held, drags the zoomed picture; the other
// buttons' presses meanwhile are the drag's too.
bool ViewPort::pressDrags(Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) {
    const bool starts = zoom_.isZoomedIn() &&
                        (button == Qt::MiddleButton || (button == Qt::LeftButton && spaceHeld_));
    if (buttons == button && starts) {
        dragging_ = true;
        dragFrom_ = at;
        return true;
    }
    return dragging_;
}

bool ViewPort::moveDrags(QPointF at) {
    if (!dragging_) return false;
    const QPointF by = at - dragFrom_;
    dragFrom_ = at;
    panBy(by);
    return true;
}

bool ViewPort::releaseDrags(Qt::MouseButtons buttons) {
    if (!dragging_) return false;
    if (!buttons) dragging_ = false;
    return true;
}

QRect ViewPort::shownArea(const QRect& picture) const {
    return logicalCover(zoom_.toDevice(picture), board_.scale());
}
