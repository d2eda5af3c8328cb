#pragma once
// Numbered marks: the press places the page's next number in a filled circle of the drawing
// colour; moves and the release do nothing. The canvas's pen, brush and font are as before.

#include "StrokeTool.h"

class MarkTool final : public StrokeTool {
public:
    void begin(StrokeTarget& t, QPoint at) override {
        DrawMark(t.canvas(), at, t.markNumber, t.markDiameter, t.canvas().Font.Color,
                 t.surface == Surface::LiveInk);
    }
    void motion(StrokeTarget&, QPoint, QPoint, int) override {}
    void end(StrokeTarget&, QPoint, QPoint, int) override {}

    // A filled circle of the colour centred on centre, with the number in it in black or
    // white, whichever stands out more; the canvas's pen, brush and font are put back after.
    // Over live ink the digits are kept out of the key (white is the key there).
    static void DrawMark(TCanvas& c, QPoint centre, int number, int diameter, TColor colour,
                         bool overLiveInk = false);
};
