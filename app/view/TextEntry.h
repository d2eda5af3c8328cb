#pragma once
// The text tool's box over the picture (etIn, a TTextBox) and what it types: opened by a press
// of the text tool (or a double click on a text with the selection tool, to change it), placed
// over its picture point and as large as the zoomed picture shows its font, widened with its
// text; Enter paints the text, Esc drops it, and so does a press elsewhere paint it first. The
// input method's composition ends with the box and never carries into a new one.

#include "Font.h"

#include <QObject>
#include <QPoint>
#include <QString>

class Board;
class QKeyEvent;
class QWidget;
class TTextBox;
class ViewPort;

class TextEntry : public QObject {
    Q_OBJECT
public:
    TextEntry(Board& board, const ViewPort& viewport, QWidget& view);

    // The box is a child of the view's window, made after everything that is to lie below it.
    void createBox();
    TTextBox* box() const { return etIn; }
    bool isOpen() const;
    // Open or holding the keyboard: every key is the box's (its undo, its copy), also those it
    // leaves alone and that come up to the view.
    bool takesKeys() const;

    // Opens the box at a picture point with the text tool's font, or with the font of a text
    // taken up again and its text.
    void open(QPoint at);
    void reopen(QPoint at, const TFont& font, const QString& text);
    // A press elsewhere with the text tool: what was typed is painted first, as Enter paints
    // it (a word still being composed is dropped, as a new box drops it).
    void paintTyped();
    // Hides the box, its text dropped; the keyboard goes back to the view.
    void close();
    // Text boxes opened so far (to tell whether a touch opened one).
    int opened() const { return opened_; }
    // The view zoomed or moved: the box over its picture point, at the zoomed size.
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(QPoint at, const TFont& font);
    void fit();
    // A key typed in the box; true when it was the Enter that paints the text (or Esc).
    bool etInKeyPress(QKeyEvent* key);

    Board& board_;
    const ViewPort& viewport_;
    QWidget& view_;
    TTextBox* etIn = nullptr;
    QPoint textAt_; // the picture point the box belongs to, and its font
    TFont boxFont_;
    int opened_ = 0;
};
