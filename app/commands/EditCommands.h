#pragma once
// The commands that edit what was drawn (the selection tool's): select every stroke, delete,
// duplicate, cut, copy and paste the selected strokes, move them by the arrow keys. One QAction
// each, with its key of whiteboard mode (BoardKeys.h) and its entry in the menu's "Edit"
// submenu; the keys reach them through Commands, which also routes the palette, the colour
// and thickness keys, Delete, Ctrl+C and Esc here while strokes are selected.
//
// The strokes copied are kept by the program (they paste onto any page, in whiteboard or live
// mode, while it runs); their picture goes on the clipboard for other programs.

#include "Board.h"
#include "BoardKeys.h"

#include <QObject>
#include <functional>
#include <vector>

class QAction;
class QMenu;

class EditCommands : public QObject {
    Q_OBJECT
public:
    // keyed: each action is handed there with its key, for the key dispatch.
    EditCommands(Board& board, const std::function<void(BoardKeyAction, QAction*)>& keyed,
                 QObject* parent);

    // The "Edit" submenu's entries after the selection tool's and the stroke eraser's, each
    // naming its key.
    std::vector<QAction*> menuEntries() const;
    // Ctrl+C with strokes selected: they are copied (true); without, false (the picture is).
    bool copySelected();
    // Delete with strokes selected: they go (true); without, false (the page is cleared).
    bool deleteSelected();
    // Esc with strokes selected: the selection goes (true), and nothing else happens.
    bool letGo();
    // The whiteboard mode's and live mode's editing on or off (at rest there is nothing).
    void setDrawing(bool on);

private:
    QAction* make(const QString& text, BoardKeyAction key, const std::function<void()>& run);
    void cut();
    void paste();
    void nudge(int way);

    Board& board_;
    std::function<void(BoardKeyAction, QAction*)> keyed_;
    std::vector<QAction*> menu_;
    std::vector<QAction*> all_;
};
