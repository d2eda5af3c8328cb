#pragma once
// What the commands ask of the window (CommandsHost.h), done with its widgets: the board
// view's note, zoom, overlays and text box; the error box; the font dialog, the file dialogs
// and the pages dialog over the window, each showing its own pointers while it is open.

#include "CommandsHost.h"

#include <functional>

class Board;
class QScreen;
class QWidget;
class TBoardView;

class WindowForCommands final : public CommandsHost {
public:
    // screenToFreeze: the monitor "开始" freezes now (nullptr: none to be had).
    WindowForCommands(Board& board, TBoardView& view, QWidget& window,
                      std::function<QScreen*()> screenToFreeze)
        : board_(board), view_(view), window_(window), screenToFreeze_(std::move(screenToFreeze)) {}

    void note(const QString& text, int hideAfterMs) override;
    void error(const QString& text) override;
    std::optional<TFont> chooseFont(const TFont& font) override;
    QString fileToSave(const QString& title, const QString& folder, const QString& filters,
                       QString* chosenFilter, Replacing replacing) override;
    QStringList filesToOpen(const QString& title, const QString& folder,
                            const QString& filters) override;
    void showPages() override;
    ViewPort& viewport() override;
    Overlays& overlays() override;
    void closeTextBox() override;
    QSize screenSize() const override;
    QSize screenToFreezeSize() const override;

private:
    Board& board_;
    TBoardView& view_;
    QWidget& window_;
    std::function<QScreen*()> screenToFreeze_;
};
