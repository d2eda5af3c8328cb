#pragma once
// "Pages…" (页面…): every page of the lesson as a small picture, in order. A click goes to that
// page; a drag puts a page elsewhere in the order (one undo step, as Ctrl+PageUp and
// Ctrl+PageDown). The pictures are drawn when the dialog opens, from each page's record.

#include <QDialog>

class Board;
class QListWidget;

class PagesDialog : public QDialog {
    Q_OBJECT
public:
    PagesDialog(Board& board, QWidget* parent);

    // A page's small picture: at most this many pixels across.
    static constexpr int thumbnailWidth = 192;

private:
    void fill();
    void moved();

    Board& board_;
    QListWidget* list_;
};
