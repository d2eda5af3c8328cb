#pragma once
// What the commands ask of the window (CommandsHost.h), done with its widgets: the board
// view's note, zoom, overlays and text box; the error box; the font dialog, the file dialogs
// and the pages dialog over the window, each showing its own pointers while it is open.

#include "CommandsHost.h"

class Board;
class QWidget;
class TBoardView;

class WindowForCommands final : public CommandsHost {
public:
    WindowForCommands(Board& board, TBoardView& view, QWidget& window)
        : board_(board), view_(view), window_(window) {}

    void note(const QString& text, int hideAfterMs) override;
    void error(const QString& text) override;
    std::optional<TFont> chooseFont(const TFont& font) override;
    QString fileToSave(const QString& title, const QString& folder, const QString& filters,
                       QString* chosenFilter) override;
    QStringList filesToOpen(const QString& title, const QString& folder,
                            const QString& filters) override;
    void showPages() override;
    ViewPort& viewport() override;
    Overlays& overlays() override;
    void closeTextBox() override;
    QSize screenSize() const override;

private:
    Board& board_;
    TBoardView& view_;
    QWidget& window_;
};
