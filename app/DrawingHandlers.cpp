// The toolbar's drawing settings, the pointer on the edit layer, the text box and saving:
// each handler turns an event into a Board call and repaints what the Board reports.

#include "BoardKeys.h"
#include "ClipboardPicture.h"
#include "ErrorBox.h"
#include "FontDialog.h"
#include "KeyCharacter.h"
#include "NumberedPictures.h"
#include "Palette.h"
#include "PictureFolder.h"
#include "ScreenCursor.h"
#include "UnitMain.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

void TfrmMain::Panel1MouseDown(QMouseEvent* event) {
    QWindow* w = windowHandle();
    if (w && w->startSystemMove()) return;
    // The window system cannot move it: follow the pointer until the button is released.
    manualMove_ = true;
    moveGrab_ = event->globalPosition().toPoint() - pos();
}

void TfrmMain::followManualMove(QPoint pointer) {
    move(keepPanelOnScreen(pointer - moveGrab_));
}

QPoint TfrmMain::keepPanelOnScreen(QPoint windowPos) const {
    const QRect panel = Panel1->geometry().translated(windowPos);
    const QScreen* nearest = nullptr;
    qint64 best = -1;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        // How far the panel's centre lies outside the screen (0 when inside), squared.
        const QPoint c = panel.center();
        const qint64 dx = std::max({0, g.left() - c.x(), c.x() - g.right()});
        const qint64 dy = std::max({0, g.top() - c.y(), c.y() - g.bottom()});
        if (best < 0 || dx * dx + dy * dy < best) {
            best = dx * dx + dy * dy;
            nearest = s;
        }
    }
    if (!nearest) return windowPos;
    const QRect g = nearest->geometry();
    const int x =
        std::clamp(panel.x(), g.left(), std::max(g.left(), g.right() + 1 - panel.width()));
    const int y =
        std::clamp(panel.y(), g.top(), std::max(g.top(), g.bottom() + 1 - panel.height()));
    return windowPos + QPoint(x - panel.x(), y - panel.y());
}

void TfrmMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible() && !manualMove_) moveSettled_->start(); // the check waits for the move's end
}

void TfrmMain::Panel1MouseMove() {
    ScreenCursor::SetCursor(crSizeAll);
}
void TfrmMain::ToolBar1MouseMove() {
    ScreenCursor::SetCursor(crDefault);
}
void TfrmMain::imgColorMouseMove() {
    ScreenCursor::SetCursor(crCross);
}

void TfrmMain::StiftBtnClick(int tag) {
    // The eraser marker waits just beyond the layers' right edge.
    const Board::ToolChoice choice =
        board_.chooseTool(static_cast<Tool>(tag), board_.layerSize().width());
    if (choice.hidePointer) ScreenCursor::SetCursor(crNone);
    if (choice.closeTextBox) hideTextBox();
    repaintChanges();
}

void TfrmMain::Dicke1BtnClick(int tag) {
    board_.chooseThickness(tag);
    repaintChanges();
}

void TfrmMain::imgColorMouseDown(QPoint at) {
    const QImage p = palette::picture();
    if (!p.rect().contains(at)) return;
    board_.pickColour(colorFromPixel(p.pixel(at)));
    showLabelFont();
    repaintChanges();
}

void TfrmMain::showLabelFont() {
    const TFont& f = board_.settings().labelFont;
    lbFont->setFont(toQFont(f, FontUse::Controls));
    QPalette pal = lbFont->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(pixelFromColor(f.Color)));
    lbFont->setPalette(pal);
    lbFont->adjustSize();
    lbFont->move(459 - lbFont->width(),
                 lbFont->y()); // right-justified: the right edge stays at 459
}

void TfrmMain::lbFontClick() {
    TFont font = board_.settings().labelFont;
    TFontDialog FontDialog1(this);
    const ScreenCursor::Suspended ownPointers; // the dialog shows its own
    if (FontDialog1.Execute(font)) {
        board_.setLabelFont(font);
        showLabelFont();
    }
}

void TfrmMain::btnSaveClick() {
    const TBitmap* picture = board_.picture();
    const SaveResult result =
        saveNextPicture(pictureFolder(), picture ? &picture->Image() : nullptr,
                        picture ? picture->Format() : PixelFormat::trueColour());
    if (result.status == SaveResult::Failed) showErrorBox(result.message);
}

// Ctrl+C: the clipboard keeps its own copy of the picture, after "退出" too.
void TfrmMain::copyPicture() {
    const TBitmap* picture = board_.picture();
    // While a stroke is being drawn (a button held) the key does nothing, as undo and redo.
    if (!picture || board_.strokes().drawing != 0) return;
    QGuiApplication::clipboard()->setImage(pictureAsSaved(picture->Image(), picture->Format()));
}

// Undo, redo and copy in whiteboard mode. While the text box has the keyboard these keys are
// its own (its undo, its copy), also those it leaves alone and that come up to the window.
void TfrmMain::keyPressEvent(QKeyEvent* event) {
    const BoardKey key = boardKeyOf(event->key(), event->modifiers());
    if (key == BoardKey::None || btnStartTag == 0 || etIn->hasFocus()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (key == BoardKey::Undo)
        board_.undo();
    else if (key == BoardKey::Redo)
        board_.redo();
    else
        copyPicture();
    repaintChanges();
}

// ---------------------------------------------------------------------------------------
// The edit layer

void TfrmMain::mousePressEvent(QMouseEvent* event) {
    const QPoint at = toDevice(event->position());
    // Every button's press keeps the later events up to its release for the same target.
    if (event->buttons() == event->button()) pressed_ = board_.targetAt(at);
    if (pressed_ == Board::Target::Edit) imgEditMouseDown(at);
}

void TfrmMain::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = toDevice(event->position());
    const Board::Target target = event->buttons() ? pressed_ : board_.targetAt(at);
    if (!event->buttons()) {
        // The window's own pointer: the layers' cross where a layer control lies, the arrow
        // on the bare surface and the eraser marker. It shows while no screen cursor is set.
        const bool layer = target == Board::Target::Edit || target == Board::Target::Background;
        const Qt::CursorShape own = layer ? Qt::CrossCursor : Qt::ArrowCursor;
        if (cursor().shape() != own) setCursor(own);
    }
    if (target == Board::Target::Edit) imgEditMouseMove(at);
}

void TfrmMain::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = toDevice(event->position());
    if (pressed_ == Board::Target::Edit) imgEditMouseUp(at);
    if (!event->buttons()) pressed_ = Board::Target::Surface;
}

void TfrmMain::imgEditMouseDown(QPoint at) {
    if (board_.press(at)) openTextBox(at);
    repaintChanges();
}

void TfrmMain::imgEditMouseMove(QPoint at) {
    ScreenCursor::SetCursor(board_.move(at) == PointerShape::Hidden ? crNone : crCross);
    repaintChanges();
}

void TfrmMain::imgEditMouseUp(QPoint at) {
    board_.release(at);
    repaintChanges();
}

// ---------------------------------------------------------------------------------------
// The text box

void TfrmMain::openTextBox(QPoint at) {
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
    etIn->resize(137, characterHeight + 6);
    etIn->show();
    etIn->raise();
    etIn->setFocus();
    etIn->tellInputMethodWhereItIs(); // its candidates open under the box's new place
}

bool TfrmMain::etInKeyPress(QKeyEvent* key) {
    if (!typesCarriageReturn(key->key(), key->modifiers())) return false;
    hideTextBox();
    board_.commitText(etIn->text());
    repaintChanges();
    return true; // consumed: the box never sees it
}

void TfrmMain::hideTextBox() {
    if (etIn->isVisible()) etIn->endComposition();
    if (focusWidget() == etIn) setFocus(Qt::OtherFocusReason); // a hidden box keeps no keys
    etIn->hide();
}
