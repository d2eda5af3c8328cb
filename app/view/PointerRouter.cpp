#include "PointerRouter.h"

#include "HoldStill.h"
#include "Overlays.h"
#include "ScreenCursor.h"
#include "TextEntry.h"
#include "ViewPort.h"

#include <QTimer>
#include <QWidget>
#include <cmath>

PointerRouter::PointerRouter(Board& board, ViewPort& viewport, Overlays& overlays, TextEntry& text,
                             QWidget& view)
    : QObject(&view), board_(board), viewport_(viewport), overlays_(overlays), text_(text),
      view_(view) {
    holdTimer_ = new QTimer(this);
    holdTimer_->setSingleShot(true);
    // Never early: a coarse timer may fire up to 5 % before its time, when the hand has not yet
    // held still for long enough, and a resting pen sends no event that would ask again.
    holdTimer_->setTimerType(Qt::PreciseTimer);
    connect(holdTimer_, &QTimer::timeout, this,
            [this] { board_.recogniseHeldStroke(Board::clockMs()); });
}

void PointerRouter::setInk(Board::InkChoice penAndTouch, Board::InkChoice mouse) {
    penInk_ = penAndTouch;
    mouseInk_ = mouse;
}

StrokeKind PointerRouter::toolKind() const {
    return toolRow(board_.settings().tool).kind;
}

double PointerRouter::perPicturePixel() const {
    return board_.scale() / viewport_.factor();
}

// A press hands the Board its pressure (a mouse's and a finger's: none, the thickness's width);
// the first button's press, its device's ink.
void PointerRouter::press(const PointerSample& s) {
    board_.setPressure(s.pressure);
    if (s.firstPress()) useInk(s.device == PointerDevice::Mouse ? mouseInk_ : penInk_);
    if (viewport_.pressDrags(s.button, s.buttons, s.position)) return;
    const QPoint at = viewport_.pictureAt(s.position);
    // Every button's press keeps the later events up to its release for the same target.
    if (s.firstPress()) pressed_ = board_.targetAt(at);
    // What the selection tool picks up: within 4 screen pixels of a stroke's ink, a handle
    // within 6, at any zoom and scale (in the picture's pixels).
    board_.setPointerContext({bool(s.modifiers & Qt::ShiftModifier), pickReach * perPicturePixel(),
                              handleReach * perPicturePixel()});
    if (pressed_ == Board::Target::Edit) imgEditMouseDown(at);
}

void PointerRouter::doubleClick(const PointerSample& s) {
    if (drawing_ && picksStrokes(toolKind()) && s.button == Qt::LeftButton) {
        const QPoint at = viewport_.pictureAt(s.position);
        const std::uint64_t id = board_.strokeAt(at, pickReach * perPicturePixel());
        if (id && board_.reopenText(id)) {
            TFont font = board_.strokes().textFont(); // at the screen's scale: the box's is not
            font.Height = static_cast<int>(std::lround(font.Height / board_.scale()));
            text_.reopen(board_.strokes().textPoint(), font, board_.textOf(id));
            return;
        }
    }
    press(s);
}

// A mouse's and a finger's moves leave the pressure as it is; a pen's hand it on.
void PointerRouter::move(const PointerSample& s) {
    if (s.fromTablet()) board_.setPressure(s.pressure);
    if (viewport_.moveDrags(s.position)) return;
    const QPoint at = viewport_.pictureAt(s.position);
    const Board::Target target = s.buttons ? pressed_ : board_.targetAt(at);
    if (!s.buttons) showPointerOver(target);
    if (target == Board::Target::Edit) {
        imgEditMouseMove(at, s.modifiers & Qt::ShiftModifier);
        if (s.buttons) watchHold();
    }
    overlays_.pointerMoved(s.position / board_.scale(), showsLaserDot(toolKind()),
                           target == Board::Target::Edit);
}

// After a pen's last button, the mouse draws at the thickness's width again.
void PointerRouter::release(const PointerSample& s) {
    if (s.fromTablet()) board_.setPressure(s.pressure);
    if (!viewport_.releaseDrags(s.buttons)) {
        const QPoint at = viewport_.pictureAt(s.position);
        holdTimer_->stop();
        if (pressed_ == Board::Target::Edit) imgEditMouseUp(at);
        if (!s.buttons) pressed_ = Board::Target::Surface;
    }
    if (s.fromTablet() && !s.buttons) board_.setPressure(-1);
}

void PointerRouter::wheel(QPointF at, int notches) {
    if (notches == 0 || overlays_.resizeSpotlight(notches)) return;
    if (!board_.strokes().isDrawing()) viewport_.zoomAround(at, notches);
}

bool PointerRouter::shiftChanged(bool held) {
    if (!drawingFigure()) return false;
    imgEditMouseMove(lastAt_, held);
    return true;
}

// The view's own pointer: the layers' cross where a layer control lies, the arrow on the bare
// surface. It shows while no screen cursor is set.
void PointerRouter::showPointerOver(Board::Target target) {
    const bool layer = target == Board::Target::Edit || target == Board::Target::Background;
    const Qt::CursorShape own = layer ? Qt::CrossCursor : Qt::ArrowCursor;
    if (view_.cursor().shape() != own) view_.setCursor(own);
}

void PointerRouter::useInk(const Board::InkChoice& ink) {
    board_.setInk(ink);
    recognising_ = ink.recognise;
}

// The board tells whether the hand has held still for hold::ms; when no move comes, the timer
// asks once more just after that time.
void PointerRouter::watchHold() {
    if (!recognising_ || !board_.strokes().isDrawing()) return;
    if (board_.recogniseHeldStroke(Board::clockMs()))
        holdTimer_->stop();
    else
        holdTimer_->start(static_cast<int>(hold::ms) + 10);
}

void PointerRouter::imgEditMouseDown(QPoint at) {
    // A press elsewhere with the text tool: what was typed is painted first, and a new box
    // opens.
    if (typesText(toolKind())) text_.paintTyped();
    if (board_.press(at)) text_.open(at);
}

bool PointerRouter::drawingFigure() const {
    return board_.strokes().isDrawing() && isFigure(toolKind());
}

void PointerRouter::imgEditMouseMove(QPoint at, bool straight) {
    lastAt_ = at;
    ScreenCursor::SetCursor(board_.move(at, straight) == PointerShape::Hidden ? crNone : crCross);
}

void PointerRouter::imgEditMouseUp(QPoint at) {
    board_.release(at);
}

// ---------------------------------------------------------------------------------------
// Fingers: the first is the left button; the pressure is none, as at the touch's start.

PointerSample PointerRouter::finger(QPointF at, Qt::MouseButtons buttons) const {
    return {at, -1, PointerDevice::Finger, Qt::LeftButton, buttons, Qt::NoModifier};
}

void PointerRouter::fingerDown(QPointF at) {
    boxesBeforeTouch_ = text_.opened();
    press(finger(at, Qt::LeftButton));
}

void PointerRouter::fingerMove(QPointF at) {
    move(finger(at, Qt::LeftButton));
}

void PointerRouter::fingerUp(QPointF at) {
    release(finger(at, Qt::NoButton));
}

// The first finger's start is taken back, and a text box it opened; one open before stays with
// its text.
void PointerRouter::strokeCancelled() {
    board_.cancelStroke();
    if (text_.opened() != boxesBeforeTouch_) text_.close();
    pressed_ = Board::Target::Surface;
}

void PointerRouter::palmDown(QPointF at, qreal across) {
    board_.setPressure(-1);
    board_.palmDown(viewport_.pictureAt(at), qRound(across * board_.scale()));
}

void PointerRouter::palmMove(QPointF at, qreal across) {
    board_.palmMove(viewport_.pictureAt(at), qRound(across * board_.scale()));
}

void PointerRouter::palmUp() {
    board_.palmUp();
}

void PointerRouter::pinchZoom(QPointF centre, int steps) {
    viewport_.zoomAround(centre, steps);
}

void PointerRouter::pinchPan(QPointF by) {
    viewport_.panBy(by);
}
