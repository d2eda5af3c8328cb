// The toolbar's drawing settings, the pointer on the edit layer, the text box and saving:
// each handler turns an event into calls of the drawing engine and repaints what changed.

#include "UnitMain.h"

#include "FontDialog.h"
#include "NumberedPictures.h"
#include "ScreenCursor.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QWindow>
#include <stdexcept>

void TfrmMain::Panel1MouseDown(QMouseEvent* event) {
    QWindow* w = windowHandle();
    if (w && w->startSystemMove()) return;
    // The window system cannot move it: follow the pointer until the button is released.
    manualMove_ = true;
    moveGrab_ = event->globalPosition().toPoint() - pos();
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
    const DrawingSettings::ToolEffects effects = settings.chooseTool(tag, primaryScreen().width());
    if (effects.hidePointer) ScreenCursor::SetCursor(crNone);
    if (effects.hideTextBox) etIn->hide();
    update();
}

void TfrmMain::Dicke1BtnClick(int tag) {
    const QRect before = settings.marker;
    settings.chooseThickness(tag, imgEdit);
    update(before);
    update(settings.marker);
    repaintLayerChanges();
}

void TfrmMain::imgColorMouseDown(QPoint at) {
    const QImage& p = imgColor->pixmap().toImage();
    if (!p.rect().contains(at)) return;
    settings.pickColour(colorFromPixel(p.pixel(at)), imgEdit);
    showLabelFont();
    repaintLayerChanges();
}

void TfrmMain::showLabelFont() {
    const TFont& f = settings.labelFont;
    lbFont->setFont(toQFont(f));
    QPalette pal = lbFont->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgb(pixelFromColor(f.Color)));
    lbFont->setPalette(pal);
    lbFont->adjustSize();
    lbFont->move(459 - lbFont->width(), lbFont->y()); // the right edge stays at 459
}

void TfrmMain::lbFontClick() {
    fontDialogFont = settings.labelFont;
    TFontDialog FontDialog1(this);
    if (FontDialog1.Execute(fontDialogFont)) {
        settings.labelFont = fontDialogFont;
        showLabelFont();
    }
}

void TfrmMain::btnSaveClick() {
    const QImage* picture = imgEdit.HasPicture() ? &imgEdit.Picture()->Image() : nullptr;
    const int depth = imgEdit.HasPicture() ? imgEdit.Picture()->BitsPerPixel() : 32;
    const SaveResult result = saveNextPicture(saveFolderBesideProgram(), picture, depth);
    if (result.status == SaveResult::Failed) throw std::runtime_error(result.message.toStdString());
}

// ---------------------------------------------------------------------------------------
// The edit layer

TfrmMain::Target TfrmMain::targetAt(QPoint p) const {
    if (settings.markerVisible && settings.marker.contains(p)) return Target::Marker;
    if (QRect(0, 0, imgEdit.Width(), imgEdit.Height()).contains(p)) return Target::Edit;
    return Target::Surface;
}

void TfrmMain::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Every button's press keeps the later events up to its release for the same control.
    if (event->buttons() == event->button()) pressed_ = targetAt(at);
    if (pressed_ == Target::Edit) imgEditMouseDown(at);
}

void TfrmMain::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const Target target = event->buttons() ? pressed_ : targetAt(at);
    if (target == Target::Edit) imgEditMouseMove(at);
}

void TfrmMain::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (pressed_ == Target::Edit) imgEditMouseUp(at);
    if (!event->buttons()) pressed_ = Target::Surface;
}

void TfrmMain::imgEditMouseDown(QPoint at) {
    if (engine.MouseDown(settings.tool, at, settings.labelFont, settings.eraserSize()))
        openTextBox(at);
    repaintLayerChanges();
}

void TfrmMain::imgEditMouseMove(QPoint at) {
    if (settings.tool == toolEraser) {
        const QRect before = settings.marker;
        setMarker(QRect(at.x() - settings.marker.width(), at.y() - settings.marker.height(),
                        settings.marker.width(), settings.marker.height()),
                  settings.markerVisible);
        update(before);
        ScreenCursor::SetCursor(crNone);
    } else {
        ScreenCursor::SetCursor(crCross);
    }
    engine.MouseMove(settings.tool, at, settings.eraserSize());
    repaintLayerChanges();
}

void TfrmMain::imgEditMouseUp(QPoint at) {
    engine.MouseUp(settings.tool, at, settings.eraserSize());
    repaintLayerChanges();
}

void TfrmMain::setMarker(const QRect& rect, bool visible) {
    settings.marker = rect;
    settings.markerVisible = visible;
    update(rect);
}

// ---------------------------------------------------------------------------------------
// The text box

void TfrmMain::openTextBox(QPoint at) {
    etIn->move(at);
    etIn->clear();
    etIn->setFont(toQFont(settings.labelFont));
    QPalette pal = etIn->palette();
    pal.setColor(QPalette::Text, QColor::fromRgb(pixelFromColor(settings.labelFont.Color)));
    etIn->setPalette(pal);
    // The font's character height (a negative height gives it directly) plus 6.
    const int characterHeight = settings.labelFont.Height < 0 ? -settings.labelFont.Height
                                                              : QFontMetrics(etIn->font()).height();
    etIn->resize(137, characterHeight + 6);
    etIn->show();
    etIn->raise();
    etIn->setFocus();
}

void TfrmMain::etInKeyPress() {
    etIn->hide();
    engine.CommitText(etIn->text());
    repaintLayerChanges();
}
