/*
 * Applies tool, thickness, palette and font-dialog choices to the drawing state. Thickness and
 * colour reach the edit layer's pen at once, while a tool choice returns effects for the caller to
 * carry out. fontAfterDialog only builds a font; storing it is left to the caller.
 */
#include "DrawingSettings.h"

TFont labelFontAtStart() {
    TFont f;
    f.Name = QStringLiteral("新宋体");
    f.Height = -27;
    f.Charset = GB2312_CHARSET;
    f.Color = clRed;
    return f;
}

TFont fontDialogInitialFont() {
    TFont f;
    f.Name = QStringLiteral("Tahoma");
    f.Height = -11;
    f.Charset = DEFAULT_CHARSET;
    f.Color = clWindowText;
    return f;
}

TFont fontAfterDialog(const TFont& opened, const FontDialogChoice& choice) {
    TFont f = opened;
    f.Name = choice.face;
    f.Height = choice.height;
    f.Bold = choice.weight > 400;
    f.Italic = choice.italic;
    f.Underline = choice.underline;
    f.StrikeOut = choice.strikeOut;
    // With the same face and no script picked, the opened charset stays, so GB2312 survives a
    // change of size.
    if (choice.face.compare(opened.Name, Qt::CaseInsensitive) != 0 || choice.scriptPicked)
        f.Charset = choice.charset;
    if (choice.colourPicked) f.Color = choice.colour;
    return f;
}

DrawingSettings::ToolEffects DrawingSettings::chooseTool(int tag, int screenWidth) {
    tool = tag;
    ToolEffects effects;
    if (tool == toolEraser) {
        effects.hidePointer = true;
        marker.moveTo(screenWidth, 0); // waits outside the visible area
        markerVisible = true;
    } else {
        markerVisible = false;
        // Choosing the eraser never gets here, so it leaves the text box alone.
        effects.hideTextBox = tool != toolText;
    }
    return effects;
}

void DrawingSettings::chooseThickness(int tag, TImageLayer& edit) {
    thickness = tag;
    // The tag is the array index, so it must be 1 to 4; 3 gives pen width 6 and marker size 36.
    edit.Canvas().Pen.SetWidth(PenWidths[static_cast<std::size_t>(thickness)]);
    const int size = 6 * PenWidths[static_cast<std::size_t>(thickness)];
    marker.setSize(QSize(size, size)); // keeps its top-left corner
}

void DrawingSettings::pickColour(TColor colour, TImageLayer& edit) {
    labelFont.Color = colour;
    edit.Canvas().Pen.SetColor(labelFont.Color);
}
