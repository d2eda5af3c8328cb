#include "BoardView.h"

#include "DevicePixels.h"
#include "ModePolicy.h"
#include "Note.h"
#include "Overlays.h"
#include "PointerInput.h"
#include "PointerRouter.h"
#include "TextEntry.h"

#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QTouchEvent>

TBoardView::TBoardView(Board& board, QWidget* window)
    : QWidget(window), board_(board), viewport_(board), selection_(board, viewport_),
      zoomed_(viewport_.zoom()) {
    setObjectName(QStringLiteral("imgEdit"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setTabletTracking(true); // a pen hovering moves the eraser's marker as the mouse does
    overlays_ = new Overlays({[this] { return QPointF(mapFromGlobal(QCursor::pos())); },
                              [this] { return rect(); }, [this](const QRegion& r) { update(r); }},
                             this);
    viewport_.pointerBy([this] { return QPointF(mapFromGlobal(QCursor::pos())) * board_.scale(); });
    viewport_.onMoved([this] { viewMoved(); });
    text_ = new TextEntry(board_, viewport_, *this);
    note_ = new Note(*this);
    router_ = new PointerRouter(board_, viewport_, *overlays_, *text_, *this);
    input_ = new PointerInput(board_, viewport_, *router_, *this);
    connect(input_, &PointerInput::eraserEnd, this, &TBoardView::eraserEnd);
    board_.document().addListener(this);
}

TBoardView::~TBoardView() {
    board_.document().removeListener(this);
}

void TBoardView::createTextBox() {
    text_->createBox();
}

TTextBox* TBoardView::textBox() const {
    return text_->box();
}

const Spotlight& TBoardView::spotlight() const {
    return overlays_->spotlight();
}

const LaserTrail& TBoardView::laser() const {
    return overlays_->laser();
}

void TBoardView::showMode(const ModePolicy& mode) {
    const bool on = mode.drawing;
    drawing_ = on;
    overlays_->start(on);
    router_->setDrawing(on);
    input_->setDrawing(on);
    if (!on) { // the presenters' screen-wide buffers are not kept at rest
        frozen_.release();
        zoomed_.release();
        live_.release();
    }
    viewport_.start(mode.zoom); // each start at 1x; zoom belongs to the frozen picture
    modePresenter_ =
        mode.presenter == ModePresenter::LiveInk ? static_cast<Presenter*>(&live_) : &frozen_;
    choosePresenter();
}

void TBoardView::choosePresenter() {
    presenter_ = viewport_.isZoomed() ? &zoomed_ : modePresenter_;
}

// After a zoom, a reset or a drag of the picture, the presenter, the view and the text box
// follow.
void TBoardView::viewMoved() {
    choosePresenter();
    text_->place();
    update();
}

void TBoardView::hideTextBox() {
    text_->close();
}

void TBoardView::showNote(const QString& text, int hideAfterMs) {
    note_->show(text, hideAfterMs);
}

void TBoardView::setInk(Board::InkChoice penAndTouch, Board::InkChoice mouse) {
    router_->setInk(penAndTouch, mouse);
}

void TBoardView::pointerLeft() {
    overlays_->pointerLeft();
}

void TBoardView::setOverlaysHidden(bool hidden) {
    overlays_->setHidden(hidden);
}

// ---------------------------------------------------------------------------------------
// Painting

void TBoardView::areasChanged(const std::vector<QRect>& changed) {
    std::vector<QRect> areas = changed;
    for (QRect& r : areas)
        r = viewport_.shownArea(r);
    if (!showsLaserDot(toolRow(board_.settings().tool).kind))
        overlays_->hideLaserDot(areas); // another tool chosen
    if (!areas.empty()) emit boardChanged();
    overlays_->repaint(areas);
}

void TBoardView::selectionChanged() {
    update(selection_.changed());
}

void TBoardView::paintEvent(QPaintEvent* event) {
    if (repaintAfterFirstPaint_) {
        repaintAfterFirstPaint_ = false;
        QTimer::singleShot(0, window(), [w = window()] { w->repaint(); });
    }
    QPainter painter(this);
    const qreal s = board_.scale();
    presenter_->paint(painter, event->region(), board_.scene(), deviceCover(rect(), s), s);
    if (!overlays_->hidden()) selection_.paint(painter, event->region());
    overlays_->paint(painter, event->region());
}

// ---------------------------------------------------------------------------------------
// Events, handed on

void TBoardView::mousePressEvent(QMouseEvent* event) {
    input_->mousePress(*event);
}

void TBoardView::mouseMoveEvent(QMouseEvent* event) {
    input_->mouseMove(*event);
}

void TBoardView::mouseReleaseEvent(QMouseEvent* event) {
    input_->mouseRelease(*event);
}

void TBoardView::mouseDoubleClickEvent(QMouseEvent* event) {
    input_->mouseDoubleClick(*event);
}

void TBoardView::wheelEvent(QWheelEvent* event) {
    input_->wheel(*event);
    event->accept();
}

void TBoardView::tabletEvent(QTabletEvent* event) {
    input_->tablet(*event);
}

bool TBoardView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        input_->touch(*static_cast<QTouchEvent*>(event));
        return event->isAccepted();
    default:
        return QWidget::event(event);
    }
}

void TBoardView::leaveEvent(QEvent* event) {
    overlays_->pointerLeft();
    QWidget::leaveEvent(event);
}

// The keys of whiteboard mode (BoardKeys.h). While the text box is open every key is its own
// (its undo, its copy), also those it leaves alone and that come up to the view. While a
// button is held (a stroke being drawn) a key does nothing, and so does a held key's repeat.
void TBoardView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift && router_->shiftChanged(true)) return; // snaps at once
    if (event->key() == Qt::Key_Space && drawing_ && !text_->isOpen()) {
        viewport_.setSpaceHeld(true); // with the left button: a drag of the zoomed picture
        return;
    }
    const BoardKeyAction key = boardKeyOf(event->key(), event->modifiers());
    if (key.kind == BoardKey::None || !drawing_ || text_->takesKeys()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (board_.strokes().isDrawing() || event->isAutoRepeat()) return;
    emit boardKey(key);
}

void TBoardView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) viewport_.setSpaceHeld(false);
    if (event->key() == Qt::Key_Shift) router_->shiftChanged(false); // free again at once
    QWidget::keyReleaseEvent(event);
}
