#pragma once
// Pixel rules of the canvas figures, written down beside the code that follows them.
//
// One-pixel lines: the start pixel is painted, the end pixel never (max(|dx|,|dy|)
// pixels). Along the major axis each step takes the nearest pixel on the minor axis,
// y = ceil(y0 + dy*(x - x0)/dx - 1/2): an exact half-way tie goes to the smaller value.
// Clipping never changes which pixels a line paints.
//
// Wide pens (width w > 1) paint a region, so that every covered pixel is mixed once:
//   - a round pen dot at every end point and every corner: the elliptic region of the
//     box (-(w/2), -(w/2)) .. ((w+1)/2, (w+1)/2) around the point;
//   - axis-aligned segments: the band of w rows (or columns) starting w/2 before the line,
//     from the lower end point up to, not including, the higher one;
//   - sloped segments: a quadrilateral around the line whose half widths across the line
//     are rounded to whole pixels (the narrow side rounds w*|dy|/len/2, the wide side
//     (w*|dy|/len + 1)/2), filled by the polygon rule below.
//
// Polygons are filled even-odd per row: an edge from (xa, ya) down to (xb, yb) crosses rows
// ya .. yb-1 at x = xa + ceil((y - ya)*(xb - xa)/(yb - ya)); pixels from a left crossing up
// to, not including, the next crossing are inside. Horizontal edges play no part.
//
// Ellipses follow Zingl's integer ellipse stepping from the right end of the middle row
// through the first quadrant, mirrored to the other three; the elliptic region takes the
// same stepping row by row.

#include "SpanRegion.h"

#include <QPoint>
#include <cstdint>
#include <vector>

namespace raster {

std::int64_t floorDiv(std::int64_t a, std::int64_t b);
std::int64_t ceilDiv(std::int64_t a, std::int64_t b);

// Calls plot(x, y) for the pixels of a one-pixel line from a (painted) to b (not painted)
// that lie inside [0, width) x [0, height).
template <typename Plot> void thinLine(QPoint a, QPoint b, int width, int height, Plot&& plot);

// Even-odd fill of a closed polygon into region (which clips).
void fillPolygon(const QPoint* pts, int count, SpanRegion& region);

// The region of a rectangle with rounded corners: box [left, right) x [top, bottom) where the
// region leaves out the last column and row, corners of the given ellipse size.
void roundRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                     SpanRegion& region);

// The outline points of an ellipse in the box [left, right) x [top, bottom), in drawing order.
std::vector<QPoint> ellipseOutline(int left, int top, int right, int bottom);

// The pen dot of a wide pen, at the origin.
const SpanRegion& penDot(int penWidth);

// The region covered by a wide pen along the polyline pts (closed: back to the first point).
void widePolyline(const QPoint* pts, int count, bool closed, int penWidth, SpanRegion& region);

} // namespace raster

#include "Raster.inl"
