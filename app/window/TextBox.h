#pragma once
// The text tool's box: a one-line edit box that works with input methods (pinyin and the
// like) wherever it opens. Its width stays fixed and long text scrolls inside it; while a
// word is being composed the box scrolls to the end of the composition, so that what is
// being typed stays in sight.

#include <QLineEdit>

class TTextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TTextBox(QWidget* parent = nullptr);

    // Ends any composition first, whatever holds the keyboard (an input method may hand what
    // was composed to the box, which is then dropped), and empties the box.
    void clearForNewText();
    // Ends any composition, whatever holds the keyboard, and the box's own.
    void endComposition();
    // Tells the input method where the box now is, so that its candidates open under it.
    void tellInputMethodWhereItIs();

protected:
    // Getting the keyboard selects nothing (a line edit reached by Tab selects all, and the
    // next key would replace the text not yet painted).
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The flat frame: a one-pixel black border (drawn here rather than by a style sheet, whose
    // engine the toolbar would otherwise carry from the start).
    void paintEvent(QPaintEvent* event) override;
};
