/*
 * Builds the label's starting font and merges a confirmed dialog choice into the font it opened
 * with.
 */
#include "DrawingSettings.h"

TFont DrawingSettings::labelFontAtStart() {
    TFont f;
    f.Name = QStringLiteral("新宋体");
    f.Height = -27;
    f.Charset = GB2312_CHARSET;
    f.Color = clRed;
    return f;
}

TFont fontAfterDialog(const TFont& opened, const FontDialogChoice& choice) {
    // Starting from the opened font keeps its charset and colour when neither condition below
    // replaces them.
    TFont f = opened;
    f.Name = choice.face;
    f.Height = choice.height;
    f.Bold = choice.weight > 400;
    f.Italic = choice.italic;
    f.Underline = choice.underline;
    f.StrikeOut = choice.strikeOut;
    if (choice.face.compare(opened.Name, Qt::CaseInsensitive) != 0 || choice.scriptPicked)
        f.Charset = choice.charset;
    if (choice.colourPicked) f.Color = choice.colour;
    return f;
}
