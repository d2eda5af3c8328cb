#pragma once
// A recognised shape (ShapeRecognizer.h) as the centre lines that draw it as ink: each a
// polyline to draw as one stroke (inkThrough, then InkPainter::paintNodes), its corners kept
// sharp by the curve's corner rule.
//   - a line: its two ends;
//   - an arrow: its shaft from tail to tip, then its head from one barb through the tip to the
//     other, the barbs where the arrow tool puts them (FigureTool::arrowBarbs: arrowLength back
//     along the shaft and half that to each side), unrounded;
//   - a triangle or a rectangle: its corners, round to the first again;
//   - an ellipse: points round it, one every 2 pixels of its outline (at least 72), round to the
//     first again.

#include "ShapeRecognizer.h"

#include <QPointF>
#include <vector>

std::vector<std::vector<QPointF>> shapeLines(const RecognizedShape& shape, double arrowLength);
