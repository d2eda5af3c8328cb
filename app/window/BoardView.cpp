#include "BoardView.h"

#include "BoardKeys.h"
#include "DevicePixels.h"
#include "FormLayout.h"
#include "HoldStill.h"
#include "KeyCharacter.h"
#include "LiveInk.h"
#include "ScreenCursor.h"
#include "TextBox.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <cmath>
#include <QtMath>

TBoardView::TBoardView(Board& board, QWidget* window) : QWidget(window), board_(board) {
    setObjectName(QStringLiteral("imgEdit"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(true);
    setTabletTracking(true); // a pen hovering moves the eraser's marker as the mouse does
    board_.document().addListener(this);
    holdTimer_ = new QTimer(this);
    holdTimer_->setSingleShot(true);
    connect(holdTimer_, &QTimer::timeout, this,
            [this] { board_.recogniseHeldStroke(Board::clockMs()); });
}

TBoardView::~TBoardView() {
    board_.document().removeListener(this);
}

void TBoardView::createTextBox() {
    // A child of the window itself, above everything made before it.
    etIn = new TTextBox(parentWidget());
    etIn->setObjectName(QStringLiteral("etIn"));
    etIn->setFrame(false); // a flat box: it draws a one-pixel black border of its own
    etIn->setGeometry(formLayout::etIn);
    etIn->hide();
    etIn->installEventFilter(this);
    connect(etIn, &TTextBox::contentChanged, this, &TBoardView::fitTextBox);
}

void TBoardView::setWhiteboardMode(bool on) {
    whiteboardMode_ = on;
    std::vector<QRect> gone; // the window is painted anew either way
    laser_.clear(gone);
    spotlight_.setOn(false, {}, rect(), gone);
    if (frames_) frames_->stop();
    if (!on) { // the composers' screen-wide buffers are not kept at rest
        bands_.release();
        zoomed_.release();
        liveBand_ = QImage();
    }
    zoom_.reset(); // each start at 1x
    panning_ = false;
    spaceHeld_ = false;
}

namespace {
// The union of rectangles, in halves: each union costs what both sides hold, so a full-screen
// rubber band's few hundred rectangles are joined in n log n steps, where adding them one at
// a time to the window's update region took n squared.
QRegion unionOf(const QRect* first, std::size_t count) {
    if (count == 0) return {};
    if (count == 1) return QRegion(*first);
    const std::size_t half = count / 2;
    return unionOf(first, half).united(unionOf(first + half, count - half));
}
} // namespace

void TBoardView::areasChanged(const std::vector<QRect>& changed) {
    std::vector<QRect> areas = changed;
    for (QRect& r : areas)
        r = logicalCover(zoom_.toDevice(r), board_.scale());
    if (board_.settings().tool != Tool::Laser) laser_.hideDot(areas); // another tool chosen
    if (!areas.empty()) emit boardChanged();
    updateOverlays(areas);
}

// ---------------------------------------------------------------------------------------
// The laser and the spotlight

long long TBoardView::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void TBoardView::updateOverlays(std::vector<QRect>& areas) {
    if (!areas.empty()) update(unionOf(areas.data(), areas.size()));
    const bool animate = laser_.fading() || spotlight_.isOn();
    if (animate && !frames_) {
        frames_ = new QTimer(this);
        frames_->setInterval(16);
        connect(frames_, &QTimer::timeout, this, &TBoardView::overlayFrame);
    }
    if (animate && !frames_->isActive()) frames_->start();
}

// The trail fades; the spotlight follows the pointer also where no move reaches the window
// (live mode passing through).
void TBoardView::overlayFrame() {
    std::vector<QRect> areas;
    const bool fading = laser_.advance(nowMs(), areas);
    if (spotlight_.isOn()) spotlight_.moveTo(mapFromGlobal(QCursor::pos()), areas);
    if (!fading && !spotlight_.isOn()) frames_->stop();
    if (!areas.empty()) update(unionOf(areas.data(), areas.size()));
}

void TBoardView::toggleSpotlight() {
    if (!whiteboardMode_) return;
    std::vector<QRect> areas;
    spotlight_.setOn(!spotlight_.isOn(), mapFromGlobal(QCursor::pos()), rect(), areas);
    updateOverlays(areas);
}

bool TBoardView::endSpotlight() {
    if (!spotlight_.isOn()) return false;
    toggleSpotlight();
    return true;
}

void TBoardView::leaveEvent(QEvent* event) {
    pointerLeft();
    QWidget::leaveEvent(event);
}

void TBoardView::pointerLeft() {
    std::vector<QRect> areas;
    laser_.hideDot(areas);
    updateOverlays(areas);
}

void TBoardView::setOverlaysHidden(bool hidden) {
    if (hidden == overlaysHidden_) return;
    overlaysHidden_ = hidden;
    if (spotlight_.isOn() || laser_.fading() || laser_.dot()) update();
}

// The selection's frame: the device pixels its box covers, in the window's logical pixels, and
// the eight handles around it; the whole, grown by a handle, is what a repaint takes.
QRect TBoardView::selectionArea() const {
    const QRect frame = board_.selectionFrame();
    const QRect rubber = board_.rubberBand();
    QRect area;
    const int grow = qCeil(handleSide) + 2;
    if (!frame.isEmpty())
        area |= logicalCover(zoom_.toDevice(frame), board_.scale()).adjusted(-grow, -grow, grow, grow);
    if (!rubber.isEmpty())
        area |= logicalCover(zoom_.toDevice(rubber), board_.scale()).adjusted(-2, -2, 2, 2);
    return area;
}

void TBoardView::selectionChanged() {
    const QRect now = selectionArea();
    update(shownSelection_ | now);
    shownSelection_ = now;
}

// A dashed line of black over white, which stands out on any picture; white handles with a
// black border. Never part of the picture: it is not saved, copied or kept.
void TBoardView::paintSelection(QPainter& painter, const QRegion& region) {
    const QRect frame = board_.selectionFrame();
    const QRect rubber = board_.rubberBand();
    if (frame.isEmpty() && rubber.isEmpty()) return;
    painter.save();
    painter.setClipRegion(region);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    auto dashed = [&](const QRectF& r) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(r);
        QPen dash(Qt::black, 1, Qt::DashLine);
        painter.setPen(dash);
        painter.drawRect(r);
    };
    auto shownAt = [&](const QRect& picture) {
        const QRectF r = logicalCover(zoom_.toDevice(picture), board_.scale());
        return r.adjusted(0.5, 0.5, -0.5, -0.5);
    };
    if (!rubber.isEmpty()) dashed(shownAt(rubber));
    if (!frame.isEmpty()) {
        const QRectF f = shownAt(frame);
        dashed(f);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        const QRect box = f.toAlignedRect();
        for (auto h : {SelectTool::Handle::TopLeft, SelectTool::Handle::Top,
                       SelectTool::Handle::TopRight, SelectTool::Handle::Right,
                       SelectTool::Handle::BottomRight, SelectTool::Handle::Bottom,
                       SelectTool::Handle::BottomLeft, SelectTool::Handle::Left}) {
            const QPointF c = SelectTool::handlePoint(box, h);
            painter.drawRect(QRectF(c.x() - handleSide / 2, c.y() - handleSide / 2, handleSide,
                                    handleSide));
        }
    }
    painter.restore();
}

void TBoardView::paintOverlays(QPainter& painter, const QRegion& region) {
    if (overlaysHidden_ || (!spotlight_.isOn() && !laser_.fading() && !laser_.dot())) return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const QRect& r : region)
        spotlight_.paint(painter, r);
    painter.setClipRegion(region);
    laser_.paint(painter, nowMs());
    painter.setClipping(false);
}

// ---------------------------------------------------------------------------------------
// Zoom

void TBoardView::zoomAround(QPointF logical, int steps) {
    if (!whiteboardMode_ || board_.isLive()) return; // zoom belongs to the frozen picture
    if (!zoom_.isZoomed()) zoom_.setPictureSize(board_.layerSize()); // the frozen screen's
    if (zoom_.zoomAround(toDevicePixel(logical, board_.scale()), steps)) viewMoved();
}

void TBoardView::zoomAroundPointer(int steps) {
    if (spotlight_.isOn()) {
        std::vector<QRect> areas;
        spotlight_.resize(steps, areas);
        updateOverlays(areas);
        return;
    }
    zoomAround(mapFromGlobal(QCursor::pos()), steps);
}

void TBoardView::zoomReset() {
    if (!zoom_.isZoomed()) return;
    zoom_.reset();
    viewMoved();
}

void TBoardView::viewMoved() {
    placeTextBox();
    update();
}

void TBoardView::wheelEvent(QWheelEvent* event) {
    wheelAngle_ += event->angleDelta().y();
    const int notches = wheelAngle_ / 120; // a notch is 120; touchpads send less at a time
    wheelAngle_ -= notches * 120;
    if (notches != 0 && spotlight_.isOn()) {
        std::vector<QRect> areas;
        spotlight_.resize(notches, areas);
        updateOverlays(areas);
    } else if (notches != 0 && !board_.strokes().isDrawing())
        zoomAround(event->position(), notches);
    event->accept();
}

void TBoardView::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) spaceHeld_ = false;
    if (event->key() == Qt::Key_Shift && drawingFigure())
        imgEditMouseMove(lastAt_, false); // free again at once
    QWidget::keyReleaseEvent(event);
}

// The middle button, or the left one while Space is held, drags the zoomed picture.
bool TBoardView::startsPan(Qt::MouseButton button) const {
    return zoom_.isZoomed() &&
           (button == Qt::MiddleButton || (button == Qt::LeftButton && spaceHeld_));
}

// Every device pixel of the layers lands on one device pixel of the window: the composed
// pixels are drawn at the logical rectangle that covers exactly them.
void TBoardView::paintEvent(QPaintEvent* event) {
    if (repaintAfterFirstPaint_) {
        repaintAfterFirstPaint_ = false;
        QTimer::singleShot(0, window(), [w = window()] { w->repaint(); });
    }
    QPainter painter(this);
    paintPicture(painter, event->region());
    if (!overlaysHidden_) paintSelection(painter, event->region());
    paintOverlays(painter, event->region());
}

void TBoardView::paintPicture(QPainter& painter, const QRegion& region) {
    const qreal s = board_.scale();
    const QRect view = deviceCover(rect(), s);
    const CompositeScene scene = board_.scene();
    if (board_.isLive()) {
        paintLive(painter, region, scene);
        return;
    }
    if (const QImage* picture = zoom_.isZoomed() ? nullptr : pictureShownAsIs(scene, view.size())) {
        for (const QRect& r : region) {
            const QRect d = deviceCover(r, s) & view;
            painter.drawImage(logicalRect(d, s), *picture, d);
        }
        return;
    }
    if (zoom_.isZoomed()) {
        for (const QRect& r : region)
            zoomed_.compose(
                deviceCover(r, s) & view, scene, zoom_, [&](const QRect& part, const QImage& band) {
                    painter.drawImage(logicalRect(part, s), band, QRect(QPoint(0, 0), part.size()));
                });
        return;
    }
    // Composed band by band through a buffer of a few rows: no screen-sized buffer of its own
    // (the backing store already is one).
    for (const QRect& r : region)
        bands_.compose(deviceCover(r, s) & view, scene, [&](const QRect& part, const QImage& band) {
            painter.drawImage(logicalRect(part, s), band, QRect(QPoint(0, 0), part.size()));
        });
}

// Live ink: the composed pixels with the key made transparent (LiveInk.h), written over the
// window's pixels as they are (the compositor blends them over the screen below).
void TBoardView::paintLive(QPainter& painter, const QRegion& region, const CompositeScene& scene) {
    const qreal s = board_.scale();
    const QRect view = deviceCover(rect(), s);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region)
        bands_.compose(deviceCover(r, s) & view, scene, [&](const QRect& part, const QImage& band) {
            keyOutLive(band, QRect(QPoint(0, 0), part.size()), liveBand_);
            painter.drawImage(logicalRect(part, s), liveBand_);
        });
}

// ---------------------------------------------------------------------------------------
// The pointer on the layers

// Mouse, pen and finger alike: where the pointer is and which buttons it holds.
TBoardView::Pointer TBoardView::pointerOf(const QSinglePointEvent& event) const {
    return {event.button(), event.buttons(), event.position(), event.scenePosition(),
            event.modifiers()};
}

QPoint TBoardView::toDevice(const Pointer& p) const {
    const QPoint inWindow = mapTo(window(), QPoint(0, 0));
    return zoom_.toPicture(toDevicePixel(p.scenePosition - QPointF(inWindow), board_.scale()));
}

void TBoardView::mousePressEvent(QMouseEvent* event) {
    board_.setPressure(-1); // a mouse: the thickness's width
    if (event->buttons() == event->button()) useInk(mouseInk_);
    pointerPress(pointerOf(*event));
}

void TBoardView::setInk(Board::InkChoice penAndTouch, Board::InkChoice mouse) {
    penInk_ = penAndTouch;
    mouseInk_ = mouse;
}

void TBoardView::useInk(const Board::InkChoice& ink) {
    board_.setInk(ink);
    recognising_ = ink.recognise;
}

// The board tells whether the hand has held still for hold::ms; when no move comes, the timer
// asks once more just after that time.
void TBoardView::watchHold() {
    if (!recognising_ || !board_.strokes().isDrawing()) return;
    if (board_.recogniseHeldStroke(Board::clockMs()))
        holdTimer_->stop();
    else
        holdTimer_->start(static_cast<int>(hold::ms) + 10);
}

void TBoardView::mouseMoveEvent(QMouseEvent* event) {
    pointerMove(pointerOf(*event));
}

void TBoardView::mouseReleaseEvent(QMouseEvent* event) {
    pointerRelease(pointerOf(*event));
}

void TBoardView::pointerPress(const Pointer& p) {
    if (whiteboardMode_ && p.buttons == p.button && startsPan(p.button)) {
        panning_ = true;
        panFrom_ = p.scenePosition;
        return;
    }
    if (panning_) return;
    const QPoint at = toDevice(p);
    // Every button's press keeps the later events up to its release for the same target.
    if (p.buttons == p.button) pressed_ = board_.targetAt(at);
    // What the selection tool picks up: within 4 screen pixels of a stroke's ink, a handle
    // within 6, at any zoom and scale (in the picture's pixels).
    const double perPicturePixel = board_.scale() / zoom_.factor();
    board_.setPointerContext({bool(p.modifiers & Qt::ShiftModifier), pickReach * perPicturePixel,
                              handleReach * perPicturePixel});
    if (pressed_ == Board::Target::Edit) imgEditMouseDown(at);
}

// A double click on a text with the selection tool opens it again in the text box; Enter puts
// the changed text in its place. Any other double click is a second press.
void TBoardView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (whiteboardMode_ && board_.settings().tool == Tool::Select &&
        event->button() == Qt::LeftButton) {
        const QPoint at = toDevice(pointerOf(*event));
        const double perPicturePixel = board_.scale() / zoom_.factor();
        const std::uint64_t id = board_.strokeAt(at, pickReach * perPicturePixel);
        if (id && board_.reopenText(id)) {
            const QString text = board_.textOf(id);
            TFont font = board_.strokes().textFont(); // at the screen's scale: the box's is not
            font.Height = static_cast<int>(std::lround(font.Height / board_.scale()));
            openTextBox(board_.strokes().textPoint(), font);
            etIn->setText(text);
            return;
        }
    }
    mousePressEvent(event);
}

void TBoardView::pointerMove(const Pointer& p) {
    if (panning_) {
        const QPointF by = (p.scenePosition - panFrom_) * board_.scale();
        panFrom_ = p.scenePosition;
        if (zoom_.panBy(by)) viewMoved();
        return;
    }
    const QPoint at = toDevice(p);
    const Board::Target target = p.buttons ? pressed_ : board_.targetAt(at);
    if (!p.buttons) {
        // The view's own pointer: the layers' cross where a layer control lies, the arrow
        // on the bare surface. It shows while no screen cursor is set.
        const bool layer = target == Board::Target::Edit || target == Board::Target::Background;
        const Qt::CursorShape own = layer ? Qt::CrossCursor : Qt::ArrowCursor;
        if (cursor().shape() != own) setCursor(own);
    }
    if (target == Board::Target::Edit) {
        imgEditMouseMove(at, p.modifiers & Qt::ShiftModifier);
        if (p.buttons) watchHold();
    }
    if (whiteboardMode_ && (board_.settings().tool == Tool::Laser || spotlight_.isOn())) {
        std::vector<QRect> areas;
        if (board_.settings().tool == Tool::Laser && target == Board::Target::Edit)
            laser_.moveTo(p.position, nowMs(), areas);
        spotlight_.moveTo(p.position, areas);
        updateOverlays(areas);
    }
}

void TBoardView::pointerRelease(const Pointer& p) {
    if (panning_) {
        if (!p.buttons) panning_ = false;
        return;
    }
    const QPoint at = toDevice(p);
    holdTimer_->stop();
    if (pressed_ == Board::Target::Edit) imgEditMouseUp(at);
    if (!p.buttons) pressed_ = Board::Target::Surface;
}

void TBoardView::imgEditMouseDown(QPoint at) {
    // A press elsewhere with the text tool: what was typed is painted first, as Enter paints
    // it, and a new box opens.
    // A word still being composed is dropped, as a new box drops it.
    if (etIn->isVisible() && board_.settings().tool == Tool::Text) {
        const QString typed = etIn->text(); // without the composition
        hideTextBox();
        board_.commitText(typed);
    }
    if (board_.press(at)) openTextBox(at);
}

bool TBoardView::drawingFigure() const {
    return board_.strokes().isDrawing() && isFigure(toolRow(board_.settings().tool).kind);
}

void TBoardView::imgEditMouseMove(QPoint at, bool straight) {
    lastAt_ = at;
    ScreenCursor::SetCursor(board_.move(at, straight) == PointerShape::Hidden ? crNone : crCross);
}

void TBoardView::imgEditMouseUp(QPoint at) {
    board_.release(at);
}

// ---------------------------------------------------------------------------------------
// Keys

// The keys of whiteboard mode (BoardKeys.h). While the text box is open every key is its own
// (its undo, its copy), also those it leaves alone and that come up to the view. While a
// button is held (a stroke being drawn) a key does nothing, and so does a held key's repeat.
void TBoardView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift && drawingFigure()) {
        imgEditMouseMove(lastAt_, true); // the figure snaps at once
        return;
    }
    if (event->key() == Qt::Key_Space && whiteboardMode_ && !etIn->isVisible()) {
        spaceHeld_ = true; // with the left button: a drag of the zoomed picture
        return;
    }
    const BoardKeyAction key = boardKeyOf(event->key(), event->modifiers());
    if (key.kind == BoardKey::None || !whiteboardMode_ || etIn->isVisible() || etIn->hasFocus()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (board_.strokes().isDrawing() || event->isAutoRepeat()) return;
    emit boardKey(key);
}

// ---------------------------------------------------------------------------------------
// The text box

bool TBoardView::eventFilter(QObject* watched, QEvent* event) {
    // No pointer handler: over the box the pointer stays as it was.
    if (watched == etIn && event->type() == QEvent::KeyPress)
        return etInKeyPress(static_cast<QKeyEvent*>(event));
    return false;
}

void TBoardView::openTextBox(QPoint at) {
    openTextBox(at, board_.settings().labelFont);
}

void TBoardView::openTextBox(QPoint at, const TFont& font) {
    etIn->clearForNewText(); // a word still being composed is not carried into the new box
    ++boxesOpened_;
    textAt_ = at;
    boxFont_ = font;
    QPalette pal = etIn->palette();
    pal.setColor(QPalette::Text, QColor::fromRgb(pixelFromColor(font.Color)));
    etIn->setPalette(pal);
    placeTextBox();
    etIn->show();
    etIn->raise();
    etIn->setFocus();
    etIn->tellInputMethodWhereItIs(); // its candidates open under the box's new place
}

// At 1x the box lies at its picture point with the font's own size; zoomed, where that point
// is shown, and its text as large as the zoomed picture will show it.
void TBoardView::placeTextBox() {
    const double z = zoom_.factor();
    const QPoint device = zoom_.deviceOf(textAt_);
    etIn->move(QPoint(qRound(device.x() / board_.scale()), qRound(device.y() / board_.scale())));
    QFont shown = toQFont(boxFont_, FontUse::Controls);
    if (zoom_.isZoomed() && shown.pixelSize() > 0)
        shown.setPixelSize(qRound(shown.pixelSize() * z));
    etIn->setFont(shown);
    // The font's character height (a negative height gives it directly) plus 6.
    const int characterHeight =
        boxFont_.Height < 0 ? qRound(-boxFont_.Height * z) : QFontMetrics(etIn->font()).height();
    etIn->resize(etIn->width(), characterHeight + formLayout::etInHeightOverFont);
    fitTextBox();
    if (etIn->isVisible()) etIn->tellInputMethodWhereItIs();
}

// The box widens with its text up to the view's right edge; what is painted does not depend
// on it.
void TBoardView::fitTextBox() {
    etIn->fitWidth(formLayout::etIn.width(),
                   std::max(formLayout::etIn.width(), width() - etIn->x()));
}

bool TBoardView::etInKeyPress(QKeyEvent* key) {
    // Esc drops the box and its text, as it cancels elsewhere.
    if (key->key() == Qt::Key_Escape && !(key->modifiers() & ~Qt::KeypadModifier)) {
        hideTextBox();
        return true;
    }
    if (!typesCarriageReturn(key->key(), key->modifiers())) return false;
    commitTextBox();
    return true; // consumed: the box never sees it
}

void TBoardView::commitTextBox() {
    hideTextBox();
    board_.commitText(etIn->text());
}

void TBoardView::hideTextBox() {
    if (etIn->isVisible()) etIn->endComposition();
    if (window()->focusWidget() == etIn)
        setFocus(Qt::OtherFocusReason); // a hidden box keeps no keys
    etIn->hide();
}

// ---------------------------------------------------------------------------------------
// The note

void TBoardView::showNote(const QString& text, int hideAfterMs) {
    if (noteTimer_) noteTimer_->stop();
    if (hideAfterMs > 0) {
        if (!noteTimer_) {
            noteTimer_ = new QTimer(this);
            noteTimer_->setSingleShot(true);
            connect(noteTimer_, &QTimer::timeout, this, [this] { showNote({}); });
        }
        noteTimer_->start(hideAfterMs);
    }
    if (text.isEmpty()) {
        if (note_) note_->hide();
        return;
    }
    if (!note_) {
        note_ = new QLabel(this);
        note_->setObjectName(QStringLiteral("note"));
        note_->setAttribute(Qt::WA_TransparentForMouseEvents);
        note_->setAutoFillBackground(true);
        QPalette pal = note_->palette();
        pal.setColor(QPalette::Window, QColor(32, 32, 32));
        pal.setColor(QPalette::WindowText, Qt::white);
        note_->setPalette(pal);
        note_->setMargin(12);
        QFont big = note_->font();
        big.setPixelSize(20); // read from across a room
        note_->setFont(big);
    }
    note_->setText(text);
    note_->adjustSize();
    // Bottom left, away from the toolbar in the top-right corner.
    note_->move(16, height() - note_->height() - 16);
    note_->show();
    note_->raise();
}
