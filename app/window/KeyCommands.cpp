// What keys and commands from outside the window do: the keys of whiteboard mode that stand
// for a toolbar control, and the toggle (Esc, the global shortcut, --toggle) that starts or
// ends whiteboard mode without ever dropping an unsaved drawing on one press.

#include "BoardView.h"
#include "Palette.h"
#include "ToolbarPanel.h"
#include "UnitMain.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

namespace {
// How long the note waits for the second press.
constexpr int secondPressMs = 3000;
} // namespace

// A key does what a click on its control does: the same handler, the same button checked.
void TfrmMain::controlKey(BoardKeyAction key) {
    switch (key.kind) {
    case BoardKey::Tool:
        if (QAbstractButton* b = toolButtons()->button(key.arg)) b->click();
        break;
    case BoardKey::Thickness:
        if (QAbstractButton* b = thicknessButtons()->button(key.arg)) b->click();
        break;
    case BoardKey::Colour:
        pickColour(colorFromRgbHex(palette::cellRgb(1, key.arg)));
        break;
    case BoardKey::Save:
        btnSaveClick();
        break;
    case BoardKey::End:
        toggleWhiteboardMode();
        break;
    default:
        break;
    }
}

void TfrmMain::toggleWhiteboardMode() {
    if (btnStartTag == Mode::Rest) {
        endArmed_ = false;
        btnStartClick();
        return;
    }
    if (board_.strokes().isDrawing()) return; // a stroke is being drawn: after its release
    if (board_.hasUnsavedDrawing() && !endArmed_) {
        endArmed_ = true;
        view_->showNote(QCoreApplication::translate(
            "KeyCommands", "Press again to end; the unsaved drawing will be dropped"));
        if (!noteTimer_) {
            noteTimer_ = new QTimer(this);
            noteTimer_->setSingleShot(true);
            connect(noteTimer_, &QTimer::timeout, this, [this] {
                endArmed_ = false;
                view_->showNote({});
            });
        }
        noteTimer_->start(secondPressMs);
        return;
    }
    endArmed_ = false;
    if (noteTimer_) noteTimer_->stop();
    view_->showNote({});
    btnStartClick();
}

void TfrmMain::comeForward() {
    show();
    raise();
    activateWindow();
}
