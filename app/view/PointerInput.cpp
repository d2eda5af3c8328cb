// The pen draws as the mouse does, its pressure setting the freehand pen's and the
// highlighter's width, its eraser end erasing; the fingers as Gestures says.

#include "PointerInput.h"

#include "Board.h"
#include "PointerRouter.h"
#include "ViewPort.h"

#include <QMouseEvent>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>
#include <QWidget>

PointerInput::PointerInput(const Board& board, ViewPort& viewport, PointerRouter& router,
                           QWidget& view)
    : QObject(&view), board_(board), viewport_(viewport), router_(router), view_(view),
      gestures_(router) {}

// Qt 6.4 hands a widget the pointer in whole logical pixels, up to one device pixel off at
// 125 %, 150 % or 175 %; the event's position in the window keeps the fraction (the device
// position divided by the scale), so the pixel is taken from that (DevicePixels.h).
QPointF PointerInput::deviceOf(QPointF inWindow) const {
    const QPointF viewInWindow = view_.mapTo(view_.window(), QPoint(0, 0));
    return (inWindow - viewInWindow) * board_.scale();
}

PointerSample PointerInput::sampleOf(const QSinglePointEvent& event, PointerDevice device,
                                     double pressure) const {
    return {deviceOf(event.scenePosition()),
            pressure,
            device,
            event.button(),
            event.buttons(),
            event.modifiers()};
}

void PointerInput::mousePress(const QMouseEvent& event) {
    router_.press(sampleOf(event, PointerDevice::Mouse, -1));
}

void PointerInput::mouseMove(const QMouseEvent& event) {
    router_.move(sampleOf(event, PointerDevice::Mouse, -1));
}

void PointerInput::mouseRelease(const QMouseEvent& event) {
    router_.release(sampleOf(event, PointerDevice::Mouse, -1));
}

void PointerInput::mouseDoubleClick(const QMouseEvent& event) {
    router_.doubleClick(sampleOf(event, PointerDevice::Mouse, -1));
}

void PointerInput::wheel(const QWheelEvent& event) {
    const int notches = viewport_.wheelNotches(event.angleDelta().y());
    router_.wheel(deviceOf(event.scenePosition()), notches);
}

// Accepted in whiteboard and live mode, so that Qt makes no mouse events of them.
void PointerInput::tablet(QTabletEvent& event) {
    if (!drawing_) {
        event.ignore();
        return;
    }
    event.accept();
    const bool eraser = event.pointerType() == QPointingDevice::PointerType::Eraser;
    if (eraser != eraserEnd_) {
        eraserEnd_ = eraser;
        emit eraserEnd(eraser); // the eraser is the tool before the sample reaches the board
    }
    const QPointingDevice* pen = event.pointingDevice();
    const bool hasPressure =
        pen && pen->capabilities().testFlag(QInputDevice::Capability::Pressure);
    const PointerSample s = sampleOf(event, eraser ? PointerDevice::Eraser : PointerDevice::Pen,
                                     hasPressure ? event.pressure() : -1);
    switch (event.type()) {
    case QEvent::TabletPress:
        router_.press(s);
        break;
    case QEvent::TabletMove:
        router_.move(s);
        break;
    case QEvent::TabletRelease:
        router_.release(s);
        break;
    default:
        break;
    }
}

// Accepted in whiteboard and live mode; at rest Qt makes mouse events of them for whatever
// lies under the finger.
void PointerInput::touch(QTouchEvent& event) {
    if (!drawing_) {
        event.ignore();
        return;
    }
    event.accept();
    std::vector<TouchContact> contacts;
    contacts.reserve(event.points().size());
    for (const QEventPoint& p : event.points()) {
        const QSizeF d = p.ellipseDiameters();
        contacts.push_back({deviceOf(p.scenePosition()), std::max(d.width(), d.height())});
    }
    if (event.type() == QEvent::TouchBegin)
        gestures_.begin(contacts, Board::clockMs());
    else if (event.type() == QEvent::TouchUpdate)
        gestures_.update(contacts);
    else
        gestures_.end(contacts, Board::clockMs());
}
