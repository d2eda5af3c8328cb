#pragma once
// The drawing settings: tool, thickness, the label's font (which is also the drawing
// colour) and the eraser marker, with what choosing each of them does to the data. The
// window shows them; nothing here needs a display.

#include "Font.h"
#include "Layer.h"

#include <QRect>
#include <array>

// Pen width per thickness index 1..4 (there is no entry 0).
constexpr std::array<int, 5> PenWidths = {0, 1, 3, 6, 9};

constexpr int toolEraser = 1;
constexpr int toolPen = 2;
constexpr int toolText = 10;

// The label "字" at start: red, "新宋体", 27 pixels, GB2312.
TFont labelFontAtStart();
// The font dialog's own font before it is first opened.
TFont fontDialogInitialFont();

// What the user confirmed in the font dialog.
struct FontDialogChoice {
    QString face;
    int height = 0;   // negative: character height in pixels
    int weight = 400; // bold above 400
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = DEFAULT_CHARSET; // the script selected when the dialog closed
    bool scriptPicked = false;     // the user selected an entry of the script list
    bool colourPicked = false;     // the user selected an entry of the colour list
    TColor colour = clBlack;
};

// The font the dialog hands back on confirmation, given the font it opened with: face,
// height and styles as chosen; the character set only when the face changed (ignoring
// letter case) or a script was picked; the colour only when one was picked.
TFont fontAfterDialog(const TFont& opened, const FontDialogChoice& choice);

class DrawingSettings {
public:
    int tool = toolPen;
    int thickness = 2;
    TFont labelFont = labelFontAtStart();
    QRect marker{333, 128, 12, 12}; // the eraser marker; its width is the eraser size
    bool markerVisible = false;

    struct ToolEffects {
        bool hidePointer = false; // the eraser hides the pointer at once
        bool hideTextBox = false; // tools 2 to 9 drop the text being typed
    };
    // A tool button was clicked.
    ToolEffects chooseTool(int tag, int screenWidth);
    // A thickness button was clicked: the pen width at once, and the eraser's size.
    void chooseThickness(int tag, TImageLayer& edit);
    // A palette pixel was pressed: the drawing colour and the edit layer's pen colour.
    void pickColour(TColor colour, TImageLayer& edit);

    int eraserSize() const { return marker.width(); }
};
