#pragma once
// Text: the press opens the text box at its point; what is typed there is painted at that
// point, in that press's font, on a clear background, when the box commits. A press of another
// tool while the box stays open (the eraser) changes neither. Moves and the release do nothing.

#include "StrokeTool.h"

#include <QString>

class TextTool final : public StrokeTool {
public:
    void begin(StrokeTarget& t, QPoint at) override {
        open_ = true;
        at_ = at;
        font_ = t.canvas().Font;
    }
    void motion(StrokeTarget&, QPoint, QPoint, int) override {}
    void end(StrokeTarget&, QPoint, QPoint, int) override {}

    bool isOpen() const { return open_; }
    QPoint point() const { return at_; }
    const TFont& font() const { return font_; }
    void close() { open_ = false; }
    void open(QPoint at, const TFont& font) {
        open_ = true;
        at_ = at;
        font_ = font;
    }
    // Paints a text at its point, in its font, on a clear background; the canvas's font and
    // brush are put back after (a held eraser's stroke goes on as it was).
    static void PaintText(TCanvas& c, QPoint at, const TFont& font, const QString& text);

private:
    bool open_ = false;
    QPoint at_;
    TFont font_;
};
