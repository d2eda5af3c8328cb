#pragma once
// The smoothed stroke in forms other than the picture's pixels.
//
// For the PDF and SVG exports, its outline as a vector path: the same round cones the picture
// is drawn from (InkCoverage.h), each as a disc at every node and, between neighbours, the
// four-sided piece of the hull between their discs' common tangents. All go round the same
// way and the path fills by the nonzero rule, so the path covers their union: filled once
// (one fill in PDF, one <path> in SVG, fill-rule nonzero, the default of both), with the
// viewer's antialiasing, overlaps are not covered twice, as on the picture. The nodes
// themselves (centre and width, fitInk) are the stroke as a point list with widths.
//
// For live mode's window, or any layer of its own: the stroke alone as premultiplied alpha over
// transparent.

#include "InkCurve.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <vector>

QPainterPath inkOutline(const std::vector<InkNode>& nodes);

// The stroke's coverage as colour at that opacity (of 255), premultiplied, over transparent,
// in a Format_ARGB32_Premultiplied picture of the stroke's size; origin gets where its
// top-left pixel lies in the page's pixels. Full coverage is (opacity, colour at opacity);
// none is 0.
QImage inkPremultiplied(const std::vector<InkNode>& nodes, TColor colour, int opacity,
                        QPoint& origin);
