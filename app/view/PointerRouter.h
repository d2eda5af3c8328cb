#pragma once
// Where each pointer sample goes, in one place: a drag of the zoomed picture (ViewPort), or
// the Board (a press, a move, a release on the layers, the selection tool's reach, a palm),
// the text box (opened by a press, taken back with a cancelled touch), the laser's dot and the
// spotlight (Overlays), the pointer's shape. A press holds the events up to its release for the
// target it was on. The pen's pressure and each device's ink go to the Board before the
// press or move they belong to. It is the Target of the fingers' Gestures.

#include "Board.h"
#include "Gestures.h"
#include "PointerSample.h"

#include <QObject>
#include <QPoint>

class Overlays;
class QTimer;
class QWidget;
class TextEntry;
class ViewPort;

class PointerRouter : public QObject, public Gestures::Target {
    Q_OBJECT
public:
    // The selection tool: how near a stroke's ink a click picks it up and how near one of the
    // frame's handles, in logical pixels of the screen.
    static constexpr double pickReach = 4, handleReach = 6;

    PointerRouter(Board& board, ViewPort& viewport, Overlays& overlays, TextEntry& text,
                  QWidget& view);

    // Whiteboard or live mode (true), or rest.
    void setDrawing(bool on) { drawing_ = on; }
    // How a tablet's pen and touch, and the mouse, draw from their next press (Board::setInk).
    void setInk(Board::InkChoice penAndTouch, Board::InkChoice mouse);

    void press(const PointerSample& s);
    void move(const PointerSample& s);
    void release(const PointerSample& s);
    // A double click on a text with the selection tool opens it again in the text box; Enter
    // puts the changed text in its place. Any other double click is a second press.
    void doubleClick(const PointerSample& s);
    // The wheel's notches at a point: the spotlight's size while it is on, else the zoom.
    void wheel(QPointF at, int notches);
    // Shift pressed or let go while a figure is drawn: it snaps (or is free again) at once.
    // False when no figure is being drawn.
    bool shiftChanged(bool held);

    // What the fingers mean (Gestures::Target).
    void fingerDown(QPointF at) override;
    void fingerMove(QPointF at) override;
    void fingerUp(QPointF at) override;
    void strokeCancelled() override;
    void palmDown(QPointF at, qreal across) override;
    void palmMove(QPointF at, qreal across) override;
    void palmUp() override;
    void pinchZoom(QPointF centre, int steps) override;
    void pinchPan(QPointF by) override;

private:
    void imgEditMouseDown(QPoint at);
    void imgEditMouseMove(QPoint at, bool straight);
    void imgEditMouseUp(QPoint at);
    bool drawingFigure() const;
    StrokeKind toolKind() const;
    // The selection tool's reach in the picture's pixels, at any zoom and scale.
    double perPicturePixel() const;
    // The ink of the device that presses now.
    void useInk(const Board::InkChoice& ink);
    // After a move of a stroke being drawn: a shape when the hand has held still long enough,
    // or a check once more when it may have by then (no move comes while the hand rests).
    void watchHold();
    // The view's own pointer over the layers and the bare surface.
    void showPointerOver(Board::Target target);
    PointerSample finger(QPointF at, Qt::MouseButtons buttons) const;

    Board& board_;
    ViewPort& viewport_;
    Overlays& overlays_;
    TextEntry& text_;
    QWidget& view_;
    bool drawing_ = false;
    // The target a press holds the pointer events for, up to its release.
    Board::Target pressed_ = Board::Target::Surface;
    QPoint lastAt_; // the layer pixel of the latest move, for Shift pressed or let go mid-figure
    Board::InkChoice penInk_, mouseInk_;
    bool recognising_ = false;    // the press now recognises shapes held still
    QTimer* holdTimer_ = nullptr; // the check at the end of a hold
    int boxesBeforeTouch_ = 0;    // text boxes opened before the finger's press
};
