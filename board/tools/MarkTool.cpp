#include "MarkTool.h"

#include "LiveInk.h"

#include <QFontMetrics>
#include <algorithm>

// The circle's box is diameter pixels wide from centre - diameter / 2; the digits are bold,
// 0.55 of the diameter high, centred by their advance and cell height. Black digits on a
// colour whose luma (0.299 R + 0.587 G + 0.114 B) is above 140, white ones on darker colours.
void MarkTool::DrawMark(TCanvas& c, QPoint centre, int number, int diameter, TColor colour,
                        bool overLiveInk) {
    const TPen pen = c.Pen;
    const TBrush brush = c.Brush;
    const TFont font = c.Font;
    c.Pen.SetMode(TPenMode::pmCopy);
    c.Pen.SetStyle(TPenStyle::psSolid);
    c.Pen.SetWidth(1);
    c.Pen.SetColor(colour);
    c.Brush.SetStyle(TBrushStyle::bsSolid);
    c.Brush.SetColor(colour);
    const int left = centre.x() - diameter / 2, top = centre.y() - diameter / 2;
    c.Ellipse(left, top, left + diameter, top + diameter);
    const Pixel p = pixelFromColor(colour);
    const int luma = (299 * int(qRed(p)) + 587 * int(qGreen(p)) + 114 * int(qBlue(p))) / 1000;
    TFont digits;
    digits.Bold = true;
    digits.Height = -std::max(1, diameter * 55 / 100);
    digits.Color = luma > 140 ? clBlack : clWhite;
    if (overLiveInk) digits.Color = liveOpaque(digits.Color); // white is the key
    c.Font = digits;
    c.Brush.SetStyle(TBrushStyle::bsClear);
    const QString text = QString::number(number);
    const QFontMetrics metrics(toQFont(digits));
    c.TextOut(centre.x() - metrics.horizontalAdvance(text) / 2, centre.y() - metrics.height() / 2,
              text);
    c.Pen = pen;
    c.Brush = brush;
    c.Font = font;
}
