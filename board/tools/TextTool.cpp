#include "TextTool.h"

// On a clear background, as the text tool's press set it; a press of another tool while the
// box was open (the eraser) may have changed the brush since.
void TextTool::PaintText(TCanvas& c, QPoint at, const TFont& font, const QString& text) {
    const TFont before = c.Font;
    const TBrush brush = c.Brush;
    c.Font = font;
    c.Brush.SetStyle(toolRow(Tool::Text).brush == PressBrush::Clear ? TBrushStyle::bsClear
                                                                    : TBrushStyle::bsSolid);
    c.TextOut(at.x(), at.y(), text);
    c.Font = before;
    c.Brush = brush;
}
