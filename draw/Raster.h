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
#include <memory>
#include <vector>

namespace raster {

std::int64_t floorDiv(std::int64_t a, std::int64_t b);
std::int64_t ceilDiv(std::int64_t a, std::int64_t b);

struct Point64 {
    std::int64_t x, y;
};

// Calls plot(x, y) for the pixels of a one-pixel line from a (painted) to b (not painted)
// that lie inside [0, width) x [0, height).
template <typename Plot> void thinLine(QPoint a, QPoint b, int width, int height, Plot&& plot);

// Even-odd fill of a closed polygon into region (which clips), on rows [rowFrom, rowTo) only.
void fillPolygon(const Point64* pts, int count, SpanRegion& region,
                 std::int64_t rowFrom = INT64_MIN, std::int64_t rowTo = INT64_MAX);

// The elliptic region of the box [left, right) x [top, bottom), cut to region's window: row
// top + k spans [left + x, right - x) with x where the stepping first reaches that row; rows it
// never reaches are empty. A box under 2 pixels either way is whole. Only the rows inside the
// window are stepped, whatever the box's size (up to 2^29).
void ellipseRegion(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                   SpanRegion& region);

// The pen dot of a wide pen (width w): the elliptic region of the box [-(w/2), w - w/2)
// around its centre, row by row. Rows are stepped when asked for, so a dot far wider than
// the bitmap costs only the rows that reach it.
class PenDot {
public:
    explicit PenDot(int width);
    int width() const { return w_; }
    struct Row {
        std::int64_t x0, x1; // columns [x0, x1) relative to the centre; empty when x0 >= x1
    };
    // Rows dy0 .. dy1 (relative to the centre, inside the dot).
    void rows(std::int64_t dy0, std::int64_t dy1, std::vector<Row>& out) const;
    std::int64_t firstRow() const { return lo_; }
    std::int64_t lastRow() const { return lo_ + w_ - 1; }
    // Whether the middle column and middle row hold the whole band of an axis-aligned
    // segment one pixel long, which then adds nothing to the dots at its two ends.
    bool coversUnitSegments() const;
    // Whether its rows are kept in a table (cheap to read) rather than stepped on each call.
    bool tabled() const { return table_ != nullptr; }

private:
    int w_;
    std::int64_t lo_;
    std::shared_ptr<const std::vector<std::int64_t>> table_; // all rows, up to 2^16 wide
    // Wider dots: the insets of the rows asked for last (from row cachedFrom_), as the next
    // call (the next row of an outline) mostly asks for the same rows shifted by one.
    mutable std::vector<std::int64_t> cached_, fresh_;
    mutable std::int64_t cachedFrom_ = 0;
};

// The region covered by a wide pen along polylines (closed: back to the first point), cut to
// the region's window. Dots and segments that cannot reach the window are skipped; once one
// dot covers the whole window the region is the window and the rest is skipped. A pen too
// wide for a table of its dot checks each piece, after the first few, against the window's
// pixels not yet covered: a piece that cannot reach any of them adds nothing and is skipped.
class WidePen {
public:
    WidePen(int width, SpanRegion& region);
    void polyline(const QPoint* pts, int count, bool closed);
    // The dots of every point from a to b on one row, with the segments between them; false
    // when they cannot reach the window (or it is covered already).
    bool run(QPoint a, QPoint b);
    bool full() const { return full_; }
    // The body of one segment, without dots at its ends; false for a zero-length segment.
    bool segment(QPoint p1, QPoint p2);

private:
    void dot(QPoint at);
    // Whether the pen's band along the segment from a to b (pixel centres) misses every pixel
    // left uncovered; also notes the window full when none is left.
    bool addsNothing(double ax, double ay, double bx, double by);
    // The same for a segment's quad: its rows in doubt as [from, to).
    bool settleQuad(const Point64* quad, std::int64_t& from, std::int64_t& to);
    // Whether pieces are checked against the uncovered pixels (looked up afresh when due).
    bool checksUncovered();
    void findUncovered();
    // The rows d0 .. d1 (relative to py) of a run from xs to xe in which an uncovered pixel
    // lies too near the row's end to tell without stepping the dot (the pixels surely inside
    // are added), as s0 .. s1; false when there are none.
    bool settleRows(std::int64_t xs, std::int64_t xe, std::int64_t py, std::int64_t d0,
                    std::int64_t d1, std::int64_t& s0, std::int64_t& s1);
    struct Gap {
        int y, x0, x1; // an uncovered span: its row, first and last pixel
    };
    // As of the last look; pixels only ever get covered, so an older list holds the newer.
    std::vector<Gap> uncovered_;
    bool looked_ = false, added_ = false;
    int pieces_ = 0, checksSinceLook_ = 0;
    PenDot dot_;
    std::vector<PenDot::Row> rows_;
    SpanRegion& region_;
    bool coversUnit_;
    bool full_ = false;
};

// The same in one call.
void widePolyline(const QPoint* pts, int count, bool closed, int penWidth, SpanRegion& region);

// What the outline of an ellipse hands on, in pieces: with a one-pixel pen, every outline
// pixel once per time the closed outline passes it (plot); with a wide pen, runs of points
// along a row (run) and the segments between them (path), whose union with their dots is the
// closed outline's.
class OutlineSink {
public:
    virtual void plot(QPoint p) = 0;
    virtual bool run(QPoint a, QPoint b) = 0; // true where it reached the window
    virtual void path(const QPoint* pts, int count) = 0;
    // The segment between two points whose dots were handed on already (the ends of runs).
    virtual void join(QPoint a, QPoint b) = 0;
    virtual bool done() const = 0; // nothing more can change the result

protected:
    ~OutlineSink() = default;
};

// The outline of the ellipse in the box [left, right) x [top, bottom) (3 .. 2^28 pixels each
// way): Zingl's stepping of the first quadrant, mirrored left-right, then top-bottom, where
// an odd size shares its middle point. Only the part within reach of the window
// [0, width) x [0, height) is handed on; stretches farther off are skipped in strides. A wide
// pen's runs that reach the window are taken exactly up to 8 (width + height) + 4096 of them;
// past that (a pen about as wide as the ellipse, centred near the bitmap, whose dots all
// cover part of it) rows are taken up to sqrt(8 rho) apart along the outline (rho: its least
// radius of curvature), joined by segments of the pen, and the stroke's edges may differ from
// the exact rule by a pixel.
void ellipseOutline(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    int width, int height, std::int64_t reach, bool thin, OutlineSink& sink);

} // namespace raster

#include "Raster.inl"
