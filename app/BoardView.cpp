#include "BoardView.h"

#include "BoardKeys.h"
#include "ClipboardPicture.h"
#include "DevicePixels.h"
#include "FormLayout.h"
#include "KeyCharacter.h"
#include "ScreenCursor.h"
#include "TextBox.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

TBoardView::TBoardView(Board& board, QWidget* window) : QWidget(window), board_(board) {
    setObjectName(QStringLiteral("imgEdit"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void TBoardView::createTextBox() {
    // A child of the window itself, above everything made before it.
    etIn = new TTextBox(parentWidget());
    etIn->setObjectName(QStringLiteral("etIn"));
    etIn->setFrame(false); // a flat box: it draws a one-pixel black border of its own
    etIn->setGeometry(formLayout::etIn);
    etIn->hide();
    etIn->installEventFilter(this);
}

void TBoardView::setWhiteboardMode(bool on) {
    whiteboardMode_ = on;
}

QPoint TBoardView::toDevice(QPointF logical) const {
    return toDevicePixel(logical, board_.scale());
}

void TBoardView::repaintChanges() {
    for (const QRect& r : board_.takeDirty())
        update(logicalCover(r, board_.scale()));
}

// Every device pixel of the layers lands on one device pixel of the window: the composed
// pixels are drawn at the logical rectangle that covers exactly them.
void TBoardView::paintEvent(QPaintEvent* event) {
    if (repaintAfterFirstPaint_) {
        repaintAfterFirstPaint_ = false;
        QTimer::singleShot(0, window(), [w = window()] { w->repaint(); });
    }
    const qreal s = board_.scale();
    const QRect view = deviceCover(rect(), s);
    const CompositeScene scene = board_.scene();
    QPainter painter(this);
    if (const QImage* picture = pictureShownAsIs(scene, view.size())) {
        for (const QRect& r : event->region()) {
            const QRect d = deviceCover(r, s) & view;
            painter.drawImage(logicalRect(d, s), *picture, d);
        }
        return;
    }
    // Composed band by band through a buffer of a few rows: no screen-sized buffer of its own
    // (the backing store already is one).
    for (const QRect& r : event->region())
        bands_.compose(deviceCover(r, s) & view, scene, [&](const QRect& part, const QImage& band) {
            painter.drawImage(logicalRect(part, s), band, QRect(QPoint(0, 0), part.size()));
        });
}

// ---------------------------------------------------------------------------------------
// The pointer on the layers

void TBoardView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = toDevice(event->position());
    // Every button's press keeps the later events up to its release for the same target.
    if (event->buttons() == event->button()) pressed_ = board_.targetAt(at);
    if (pressed_ == Board::Target::Edit) imgEditMouseDown(at);
}

void TBoardView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = toDevice(event->position());
    const Board::Target target = event->buttons() ? pressed_ : board_.targetAt(at);
    if (!event->buttons()) {
        // The view's own pointer: the layers' cross where a layer control lies, the arrow
        // on the bare surface. It shows while no screen cursor is set.
        const bool layer = target == Board::Target::Edit || target == Board::Target::Background;
        const Qt::CursorShape own = layer ? Qt::CrossCursor : Qt::ArrowCursor;
        if (cursor().shape() != own) setCursor(own);
    }
    if (target == Board::Target::Edit) imgEditMouseMove(at);
}

void TBoardView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = toDevice(event->position());
    if (pressed_ == Board::Target::Edit) imgEditMouseUp(at);
    if (!event->buttons()) pressed_ = Board::Target::Surface;
}

void TBoardView::imgEditMouseDown(QPoint at) {
    if (board_.press(at)) openTextBox(at);
    repaintChanges();
}

void TBoardView::imgEditMouseMove(QPoint at) {
    ScreenCursor::SetCursor(board_.move(at) == PointerShape::Hidden ? crNone : crCross);
    repaintChanges();
}

void TBoardView::imgEditMouseUp(QPoint at) {
    board_.release(at);
    repaintChanges();
}

// ---------------------------------------------------------------------------------------
// Keys

// The keys of whiteboard mode (BoardKeys.h). While the text box is open every key is its own
// (its undo, its copy), also those it leaves alone and that come up to the view. While a
// button is held (a stroke being drawn) a key does nothing. Undo, redo and copy act on the
// Board here; what a toolbar control would do goes to the window.
void TBoardView::keyPressEvent(QKeyEvent* event) {
    const BoardKeyAction key = boardKeyOf(event->key(), event->modifiers());
    if (key.kind == BoardKey::None || !whiteboardMode_ || etIn->isVisible() || etIn->hasFocus()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (board_.strokes().isDrawing() || event->isAutoRepeat()) return;
    if (key.kind == BoardKey::Undo)
        board_.undo();
    else if (key.kind == BoardKey::Redo)
        board_.redo();
    else if (key.kind == BoardKey::Copy)
        copyPicture();
    else if (key.kind == BoardKey::Page)
        board_.togglePage(static_cast<Board::Page>(key.arg));
    else
        emit controlKey(key);
    repaintChanges();
}

// The clipboard keeps its own copy of the picture, after "退出" too.
void TBoardView::copyPicture() {
    const TBitmap* picture = board_.picture();
    // While a stroke is being drawn (a button held) the key does nothing, as undo and redo.
    if (!picture || board_.strokes().isDrawing()) return;
    QGuiApplication::clipboard()->setImage(pictureAsSaved(picture->Image(), picture->Format()));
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
    const TFont& font = board_.settings().labelFont;
    etIn->clearForNewText(); // a word still being composed is not carried into the new box
    etIn->move(QPoint(qRound(at.x() / board_.scale()), qRound(at.y() / board_.scale())));
    etIn->setFont(toQFont(font, FontUse::Controls));
    QPalette pal = etIn->palette();
    pal.setColor(QPalette::Text, QColor::fromRgb(pixelFromColor(font.Color)));
    etIn->setPalette(pal);
    // The font's character height (a negative height gives it directly) plus 6.
    const int characterHeight =
        font.Height < 0 ? -font.Height : QFontMetrics(etIn->font()).height();
    etIn->resize(formLayout::etIn.width(), characterHeight + formLayout::etInHeightOverFont);
    etIn->show();
    etIn->raise();
    etIn->setFocus();
    etIn->tellInputMethodWhereItIs(); // its candidates open under the box's new place
}

bool TBoardView::etInKeyPress(QKeyEvent* key) {
    if (!typesCarriageReturn(key->key(), key->modifiers())) return false;
    hideTextBox();
    board_.commitText(etIn->text());
    repaintChanges();
    return true; // consumed: the box never sees it
}

void TBoardView::hideTextBox() {
    if (etIn->isVisible()) etIn->endComposition();
    if (window()->focusWidget() == etIn)
        setFocus(Qt::OtherFocusReason); // a hidden box keeps no keys
    etIn->hide();
}

// ---------------------------------------------------------------------------------------
// The note

void TBoardView::showNote(const QString& text) {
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
