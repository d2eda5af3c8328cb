#pragma once
// The text tool's box: a one-line edit box that works with input methods (pinyin and the
// like) wherever it opens. It widens with its text (and the word being composed) from its
// first width up to a limit its owner sets, the screen's edge; past that the text scrolls
// inside it, and while a word is being composed the box scrolls to the end of the
// composition, so that what is being typed stays in sight.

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
    // The box's width for its text and composition: at least minWidth, at most maxWidth.
    void fitWidth(int minWidth, int maxWidth);

signals:
    // The text or the composition changed (the box may want another width).
    void contentChanged();

protected:
    // Getting the keyboard selects nothing (a line edit reached by Tab selects all, and the
    // next key would replace the text not yet painted).
    void focusInEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    // The flat frame: a one-pixel black border (drawn here rather than by a style sheet, whose
    // engine the toolbar would otherwise carry from the start).
    void paintEvent(QPaintEvent* event) override;

private:
    QString preedit_; // the word being composed, not yet in text()
};
