#include "ViewPort.h"

#include "DevicePixels.h"

void ViewPort::start(bool zoomable) {
    zoomable_ = zoomable;
    zoom_.reset();
    fit();
    dragging_ = false;
    spaceHeld_ = false;
}

// Over live ink and at rest the view is always 1x, and so is a page of the screen's size (the
// frozen screen, its blank pages, what was opened fitted to it): its layers cover the view
// exactly. A page of another size (a lesson made on another screen) is fitted into the screen.
bool ViewPort::fit() {
    const QSize page = board_.pageSize();
    const QSize screen = board_.screenLayerSize();
    const bool fitted = zoomable_ && !screen.isEmpty() && !page.isEmpty() && page != screen;
    const QSize picture = fitted ? page : board_.layerSize();
    const QSize view = fitted ? screen : picture;
    if (picture == zoom_.pictureSize() && view == zoom_.viewSize()) return false;
    const bool wasZoomed = zoom_.isZoomed();
    zoom_.setSizes(picture, view);
    return wasZoomed || zoom_.isZoomed();
}

void ViewPort::pageChanged() {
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
