#pragma once
// The drawing settings: the tool, the thickness and the label's font, which is also the
// drawing colour; and what the font dialog hands back on confirmation. Plain data: the Board
// applies the choices, the window shows them.

#include "Font.h"
#include "Tools.h"

struct DrawingSettings {
    Tool tool = Tool::Pen;
    int thickness = 2;
    TFont labelFont = labelFontAtStart();

    int penWidth() const { return PenWidths[static_cast<std::size_t>(thickness)]; }

    // The label "字" at start: red, "新宋体", 27 pixels, GB2312.
    static TFont labelFontAtStart();
};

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
