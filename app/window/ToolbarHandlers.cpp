// What the toolbar's controls do: the drawing settings, the font dialog and saving. Each
// handler changes the Board and has the view repaint what the Board reports.

#include "BoardView.h"
#include "ErrorBox.h"
#include "FontDialog.h"
#include "KeptOptions.h"
#include "NumberedPictures.h"
#include "Palette.h"
#include "PictureFolder.h"
#include "ScreenCursor.h"
#include "ScreenGeometry.h"
#include "ToolbarPanel.h"
#include "UnitMain.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

void TfrmMain::StiftBtnClick(int tag) {
    // The eraser marker waits out of view, beyond the screen's right edge (and the layers').
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? deviceGeometry(screen).width() : 0;
    const Board::ToolChoice choice = board_.chooseTool(
        static_cast<Tool>(tag), std::max(screenWidth, board_.layerSize().width()));
    if (choice.hidePointer) ScreenCursor::SetCursor(crNone);
    if (choice.closeTextBox) view_->hideTextBox();
    view_->repaintChanges();
}

void TfrmMain::Dicke1BtnClick(int tag) {
    board_.chooseThickness(tag);
    view_->repaintChanges();
}

void TfrmMain::imgColorMouseDown(QPoint at) {
    const QImage p = palette::picture();
    if (!p.rect().contains(at)) return;
    pickColour(colorFromPixel(p.pixel(at)));
}

void TfrmMain::pickColour(TColor colour) {
    board_.pickColour(colour);
    Panel1->showLabelFont(board_.settings().labelFont);
    view_->repaintChanges();
}

void TfrmMain::lbFontClick() {
    TFont font = board_.settings().labelFont;
    TFontDialog FontDialog1(this);
    const ScreenCursor::Suspended ownPointers; // the dialog shows its own
    if (FontDialog1.Execute(font)) {
        board_.setLabelFont(font);
        Panel1->showLabelFont(font);
    }
}

void TfrmMain::btnSaveClick() {
    const TBitmap* picture = board_.picture();
    const SaveResult result = saveNextPicture(
        pictureFolder(options().folder), picture ? &picture->Image() : nullptr,
        picture ? picture->Format() : PixelFormat::trueColour(),
        options().format == QLatin1String("png") ? PictureFileFormat::Png : PictureFileFormat::Bmp);
    if (result.status == SaveResult::Failed)
        showErrorBox(result.message);
    else if (result.status == SaveResult::Saved)
        board_.markSaved();
}
