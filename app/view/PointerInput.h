#pragma once
// The view's pointer events as samples (PointerSample.h): the mouse's, a tablet pen's (its
// tip, or its eraser end, which makes the eraser the tool meanwhile), the wheel's notches, and
// the fingers' contacts, whose meaning Gestures works out. Everything goes on to the
// PointerRouter. In whiteboard and live mode the pen and the fingers are the view's; at rest
// they are left alone, and Qt makes mouse events of them for the toolbar's controls.

#include "Gestures.h"
#include "PointerSample.h"

#include <QObject>
#include <QPointF>

class Board;
class PointerRouter;
class QMouseEvent;
class QSinglePointEvent;
class QTabletEvent;
class QTouchEvent;
class QWheelEvent;
class QWidget;
class ViewPort;

class PointerInput : public QObject {
    Q_OBJECT
public:
    PointerInput(const Board& board, ViewPort& viewport, PointerRouter& router, QWidget& view);

    // Whiteboard or live mode (true), or rest.
    void setDrawing(bool on) { drawing_ = on; }

    void mousePress(const QMouseEvent& event);
    void mouseMove(const QMouseEvent& event);
    void mouseRelease(const QMouseEvent& event);
    void mouseDoubleClick(const QMouseEvent& event);
    void tablet(QTabletEvent& event);
    void touch(QTouchEvent& event);
    void wheel(const QWheelEvent& event);

    // The view's device pixel of a point in its window (logical), with its fraction.
    QPointF deviceOf(QPointF inWindow) const;

signals:
    // The pen's eraser end came to the picture (true), or its tip again (false).
    void eraserEnd(bool on);

private:
    PointerSample sampleOf(const QSinglePointEvent& event, PointerDevice device,
                           double pressure) const;

    const Board& board_;
    ViewPort& viewport_;
    PointerRouter& router_;
    QWidget& view_;
    Gestures gestures_;
    bool drawing_ = false;
    bool eraserEnd_ = false; // the pen's eraser end is in use
};
