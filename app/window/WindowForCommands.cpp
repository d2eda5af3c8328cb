/*
 * Answers the commands' requests by forwarding them to the board view or by running a dialog over
 * the window. The dialog methods return only when the dialog closes, and a ScreenCursor::Suspended
 * lives across each such call. Board, view and window are held by reference, so they must outlive
 * this object.
 */
#include "WindowForCommands.h"

#include "BoardView.h"
#include "ErrorBox.h"
#include "FontDialog.h"
#include "PagesDialog.h"
#include "ScreenCursor.h"
#include "ScreenGeometry.h"
#include "TextEntry.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

void WindowForCommands::note(const QString& text, int hideAfterMs) {
    view_.showNote(text, hideAfterMs);
}

void WindowForCommands::error(const QString& text) {
    showErrorBox(text);
}

std::optional<TFont> WindowForCommands::chooseFont(const TFont& font) {
    // The dialog works on a copy, so the caller's font stays as it was if Execute returns false.
    TFont chosen = font;
    TFontDialog FontDialog1(&window_);
    const ScreenCursor::Suspended ownPointers; // the dialog shows its own
    if (!FontDialog1.Execute(chosen)) return std::nullopt;
    return chosen;
}

QString WindowForCommands::fileToSave(const QString& title, const QString& folder,
                                      const QString& filters, QString* chosenFilter,
                                      Replacing replacing) {
    const ScreenCursor::Suspended ownPointers;
    return QFileDialog::getSaveFileName(&window_, title, folder, filters, chosenFilter,
                                        replacing == Replacing::NeverAsks
                                            ? QFileDialog::DontConfirmOverwrite
                                            : QFileDialog::Options());
}

QStringList WindowForCommands::filesToOpen(const QString& title, const QString& folder,
                                           const QString& filters) {
    const ScreenCursor::Suspended ownPointers;
    return QFileDialog::getOpenFileNames(&window_, title, folder, filters);
}

void WindowForCommands::showPages() {
    PagesDialog dialog(board_, &window_);
    const ScreenCursor::Suspended ownPointers;
    dialog.exec();
}

ViewPort& WindowForCommands::viewport() {
    return view_.viewport();
}

Overlays& WindowForCommands::overlays() {
    return view_.overlays();
}

void WindowForCommands::closeTextBox() {
    view_.textEntry().close();
}

QSize WindowForCommands::screenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the result is QSize(), which is -1 x -1 and invalid, not 0 x 0.
    return screen ? deviceGeometry(screen).size() : QSize();
}

QSize WindowForCommands::screenToFreezeSize() const {
    // Asked anew on each call, so the size follows the monitor chosen at that moment; an empty
    // function would throw here.
    const QScreen* screen = screenToFreeze_();
    return screen ? deviceGeometry(screen).size() : QSize();
}
