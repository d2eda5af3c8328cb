// The board view under a tablet's pen and under fingers. The pen draws as the mouse does, its
// pressure setting the freehand pen's and the highlighter's width, its eraser end erasing; one
// finger is the left button; two fingers pinch and drag the frozen picture and never leave ink;
// a palm erases under it.

#include "BoardView.h"

#include "DevicePixels.h"
#include "TextBox.h"

#include <QTabletEvent>
#include <QTouchEvent>
#include <cmath>

// Accepted in whiteboard and live mode, so that Qt makes no mouse events of them; at rest the
// toolbar's controls take the mouse events Qt makes instead.
void TBoardView::tabletEvent(QTabletEvent* event) {
    if (!whiteboardMode_) {
        event->ignore();
        return;
    }
    event->accept();
    const bool eraser = event->pointerType() == QPointingDevice::PointerType::Eraser;
    if (eraser != eraserEnd_) {
        eraserEnd_ = eraser;
        emit eraserEnd(eraser);
    }
    const QPointingDevice* pen = event->pointingDevice();
    const bool hasPressure =
        pen && pen->capabilities().testFlag(QInputDevice::Capability::Pressure);
    board_.setPressure(hasPressure ? event->pressure() : -1);
    const Pointer p = pointerOf(*event);
    switch (event->type()) {
    case QEvent::TabletPress:
        if (p.buttons == p.button) useInk(penInk_);
        pointerPress(p);
        break;
    case QEvent::TabletMove:
        pointerMove(p);
        break;
    case QEvent::TabletRelease:
        pointerRelease(p);
        if (!p.buttons) board_.setPressure(-1);
        break;
    default:
        break;
    }
}

bool TBoardView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        touch(static_cast<QTouchEvent*>(event));
        return event->isAccepted();
    default:
        return QWidget::event(event);
    }
}

TBoardView::Pointer TBoardView::fingerOf(const QEventPoint& point, Qt::MouseButtons buttons) const {
    return {Qt::LeftButton, buttons, point.position(), point.scenePosition(), Qt::NoModifier};
}

qreal TBoardView::contactSize(const QEventPoint& point) const {
    const QSizeF d = point.ellipseDiameters();
    return std::max(d.width(), d.height());
}

void TBoardView::touch(QTouchEvent* event) {
    if (!whiteboardMode_) { // Qt makes mouse events of it for whatever lies under the finger
        event->ignore();
        return;
    }
    event->accept();
    if (event->type() == QEvent::TouchBegin)
        touchBegins(*event);
    else if (event->type() == QEvent::TouchUpdate)
        touchMoves(*event);
    else
        touchEnds(*event);
}

// The first finger: a press of the left button, unless it is a palm, or a palm lifted just now.
void TBoardView::touchBegins(const QTouchEvent& event) {
    board_.setPressure(-1);
    boxesBeforeTouch_ = boxesOpened_;
    const QEventPoint& first = event.points().front();
    if (nowMs() - palmLiftedAt_ < afterPalmMs) {
        touch_ = Touch::Ignored;
    } else if (contactSize(first) >= palmAcross) {
        touch_ = Touch::Palm;
        board_.palmDown(toDevice(fingerOf(first, Qt::LeftButton)),
                        qRound(contactSize(first) * board_.scale()));
    } else if (event.points().size() >= 2) {
        touch_ = Touch::Pinching;
        pinch(event);
    } else {
        touch_ = Touch::Drawing;
        useInk(penInk_);
        pointerPress(fingerOf(first, Qt::LeftButton));
    }
}

void TBoardView::touchMoves(const QTouchEvent& event) {
    const QEventPoint* largest = &event.points().front();
    for (const QEventPoint& p : event.points())
        if (contactSize(p) > contactSize(*largest)) largest = &p;
    const bool palm = contactSize(*largest) >= palmAcross;
    if (touch_ == Touch::Drawing && (palm || event.points().size() >= 2)) {
        // Not a stroke after all: the first finger's start is taken back, and a text box it
        // opened; one open before stays with its text.
        board_.cancelStroke();
        if (boxesOpened_ != boxesBeforeTouch_) hideTextBox();
        pressed_ = Board::Target::Surface;
        touch_ = palm ? Touch::Palm : Touch::Pinching;
        if (palm)
            board_.palmDown(toDevice(fingerOf(*largest, Qt::LeftButton)),
                            qRound(contactSize(*largest) * board_.scale()));
        else
            pinchFrom_ = 0; // the pinch starts from here
    }
    switch (touch_) {
    case Touch::Drawing:
        pointerMove(fingerOf(event.points().front(), Qt::LeftButton));
        break;
    case Touch::Pinching:
        pinch(event);
        break;
    case Touch::Palm:
        board_.palmMove(toDevice(fingerOf(*largest, Qt::LeftButton)),
                        qRound(contactSize(*largest) * board_.scale()));
        break;
    case Touch::None:
    case Touch::Ignored:
        break;
    }
}

void TBoardView::touchEnds(const QTouchEvent& event) {
    if (touch_ == Touch::Drawing) pointerRelease(fingerOf(event.points().front(), Qt::NoButton));
    if (touch_ == Touch::Palm) {
        board_.palmUp();
        palmLiftedAt_ = nowMs();
    }
    touch_ = Touch::None;
    pinchFrom_ = 0;
}

// Two fingers: spread or pinched by a third of their distance, one zoom level in or out around
// their centre; moved together, the zoomed picture follows them.
void TBoardView::pinch(const QTouchEvent& event) {
    if (event.points().size() < 2) return; // one finger left: the pinch waits for every finger
    const QPointF a = event.points()[0].position(), b = event.points()[1].position();
    const QPointF centre = (a + b) / 2;
    const qreal distance = std::hypot(a.x() - b.x(), a.y() - b.y());
    if (pinchFrom_ <= 0) {
        pinchFrom_ = distance;
        pinchCentre_ = centre;
        return;
    }
    if (zoom_.isZoomed() && zoom_.panBy((centre - pinchCentre_) * board_.scale())) viewMoved();
    pinchCentre_ = centre;
    if (distance > pinchFrom_ * 4 / 3) {
        zoomAround(centre, 1);
        pinchFrom_ = distance;
    } else if (distance < pinchFrom_ * 3 / 4) {
        zoomAround(centre, -1);
        pinchFrom_ = distance;
    }
}
