#include "Raster.h"

#include "EllipseSteps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace raster {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t d = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? d - 1 : d;
}

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return -floorDiv(-a, b);
}

// ---------------------------------------------------------------------------------------
// Polygons

void fillPolygon(const Point64* pts, int count, SpanRegion& region, std::int64_t rowFrom,
                 std::int64_t rowTo) {
    if (count < 3) return;
    struct Edge {
        std::int64_t xTop, yTop, yBottom, dx, dy;
    };
    std::array<Edge, 8> small{};
    std::vector<Edge> large;
    Edge* edges = small.data();
    if (count > static_cast<int>(small.size())) {
        large.resize(static_cast<std::size_t>(count));
        edges = large.data();
    }
    int edgeCount = 0;
    std::int64_t yMin = INT64_MAX, yMax = INT64_MIN;
    for (int i = 0; i < count; ++i) {
        const Point64 p = pts[i == 0 ? count - 1 : i - 1];
        const Point64 c = pts[i];
        if (p.y == c.y) continue; // horizontal edges play no part
        const Point64& top = p.y < c.y ? p : c;
        const Point64& bottom = p.y < c.y ? c : p;
        edges[edgeCount++] = {top.x, top.y, bottom.y, bottom.x - top.x, bottom.y - top.y};
        yMin = std::min(yMin, top.y);
        yMax = std::max(yMax, bottom.y);
    }
    if (edgeCount == 0) return;
    yMin = std::max<std::int64_t>({yMin, region.top(), rowFrom});
    yMax = std::min<std::int64_t>({yMax, region.top() + region.rowCount(), rowTo});

    std::array<std::int64_t, 8> crossSmall{};
    std::vector<std::int64_t> crossLarge;
    std::int64_t* cross = crossSmall.data();
    if (edgeCount > static_cast<int>(crossSmall.size())) {
        crossLarge.resize(static_cast<std::size_t>(edgeCount));
        cross = crossLarge.data();
    }
    for (std::int64_t y = yMin; y < yMax; ++y) {
        int n = 0;
        for (int e = 0; e < edgeCount; ++e) {
            const Edge& edge = edges[e];
            if (y < edge.yTop || y >= edge.yBottom) continue;
            const std::int64_t down = y - edge.yTop;
            // 64 bits hold the product for any on-screen figure; 128 only for extreme ones.
            const bool fits = down < (std::int64_t{1} << 31) && edge.dx < (std::int64_t{1} << 31) &&
                              edge.dx > -(std::int64_t{1} << 31);
            cross[n++] =
                edge.xTop +
                (fits ? ceilDiv(down * edge.dx, edge.dy)
                      : static_cast<std::int64_t>(ceilDivWide(Wide{down} * edge.dx, edge.dy)));
        }
        std::sort(cross, cross + n);
        for (int k = 0; k + 1 < n; k += 2)
            region.addSpan(y, cross[k], cross[k + 1]);
    }
}

// ---------------------------------------------------------------------------------------
// Ellipses (Zingl's integer stepping, see EllipseSteps.h)

namespace {

// The insets x of rows [k0, k1) of the elliptic region of an ew x eh box (-1: an empty
// row). Row k of the lower half (k >= eh/2) is row j = k - eh/2 of the stepping, of the
// upper half row j = eh - 1 - eh/2 - k; row j > 0 is reached only where the stepping was
// still running (x <= ew/2) when it left row j - 1, and then starts at its first x.
std::vector<std::int64_t> ellipseInsets(std::int64_t ew, std::int64_t eh, std::int64_t k0,
                                        std::int64_t k1) {
    std::vector<std::int64_t> insets(static_cast<std::size_t>(std::max<std::int64_t>(k1 - k0, 0)),
                                     -1);
    if (insets.empty()) return insets;
    auto rowOf = [&](std::int64_t k) { return k >= eh / 2 ? k - eh / 2 : eh - 1 - eh / 2 - k; };
    std::int64_t jLo = INT64_MAX, jHi = -1;
    for (std::int64_t k : {k0, k1 - 1, std::clamp(eh / 2, k0, k1 - 1)}) {
        jLo = std::min(jLo, rowOf(k));
        jHi = std::max(jHi, rowOf(k));
    }
    if (eh / 2 > k0 && eh / 2 - 1 < k1) jHi = std::max(jHi, rowOf(eh / 2 - 1));
    std::vector<std::int64_t> first(static_cast<std::size_t>(jHi - jLo + 1), -1);
    const std::int64_t xLimit = ew / 2;
    std::int64_t previousEnd = 0;
    EllipseSteps(ew, eh).rows(std::max<std::int64_t>(jLo - 1, 0), jHi, xLimit + 1,
                              [&](std::int64_t j, std::int64_t iFirst, std::int64_t iLast) {
                                  if (j >= jLo && (j == 0 || previousEnd <= xLimit))
                                      first[static_cast<std::size_t>(j - jLo)] = iFirst;
                                  previousEnd = iLast;
                                  return true;
                              });
    for (std::int64_t k = k0; k < k1; ++k)
        insets[static_cast<std::size_t>(k - k0)] = first[static_cast<std::size_t>(rowOf(k) - jLo)];
    return insets;
}

} // namespace

void ellipseRegion(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                   SpanRegion& region) {
    const std::int64_t ew = right - left, eh = bottom - top;
    if (ew < 2 || eh < 2) {
        region.addRect(left, top, right, bottom);
        return;
    }
    const std::int64_t y0 = std::max<std::int64_t>(top, region.top());
    const std::int64_t y1 = std::min<std::int64_t>(bottom, region.top() + region.rowCount());
    if (y0 >= y1) return;
    const std::vector<std::int64_t> insets = ellipseInsets(ew, eh, y0 - top, y1 - top);
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t x = insets[static_cast<std::size_t>(y - y0)];
        if (x >= 0) region.addSpan(y, left + x, right - x);
    }
}

// ---------------------------------------------------------------------------------------
// Wide pens

namespace {

// Dots up to this width keep all their rows (at most 512 KiB), shared between figures; the
// last few widths are kept.
constexpr int tabledDotWidth = 1 << 16;
constexpr std::size_t keptDotTables = 8;

std::shared_ptr<const std::vector<std::int64_t>> dotTable(int w) {
    static std::mutex lock;
    static std::array<std::pair<int, std::shared_ptr<const std::vector<std::int64_t>>>,
                      keptDotTables>
        tables;
    static std::size_t next = 0;
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& [width, table] : tables)
        if (table && width == w) return table;
    auto& slot = tables[next];
    next = (next + 1) % keptDotTables;
    slot.first = w;
    slot.second = std::make_shared<const std::vector<std::int64_t>>(ellipseInsets(w, w, 0, w));
    return slot.second;
}

} // namespace

PenDot::PenDot(int width) : w_(width), lo_(-(width / 2)) {
    if (w_ <= tabledDotWidth) table_ = dotTable(w_);
}

void PenDot::rows(std::int64_t dy0, std::int64_t dy1, std::vector<Row>& out) const {
    out.clear();
    if (dy0 > dy1) return;
    if (!table_) {
        // Rows shared with the last call are copied, the others stepped (before and after).
        const std::int64_t c0 = cachedFrom_, c1 = cachedFrom_ + std::int64_t(cached_.size()) - 1;
        const std::int64_t s0 = std::max(dy0, c0), s1 = std::min(dy1, c1);
        fresh_.clear();
        auto step = [&](std::int64_t from, std::int64_t to) {
            if (from > to) return;
            const std::vector<std::int64_t> part = ellipseInsets(w_, w_, from - lo_, to - lo_ + 1);
            fresh_.insert(fresh_.end(), part.begin(), part.end());
        };
        if (s0 > s1) {
            step(dy0, dy1);
        } else {
            step(dy0, s0 - 1);
            fresh_.insert(fresh_.end(), cached_.begin() + (s0 - c0),
                          cached_.begin() + (s1 - c0 + 1));
            step(s1 + 1, dy1);
        }
        cached_.swap(fresh_);
        cachedFrom_ = dy0;
    }
    for (std::int64_t dy = dy0; dy <= dy1; ++dy) {
        const std::int64_t x = table_ ? (*table_)[static_cast<std::size_t>(dy - lo_)]
                                      : cached_[static_cast<std::size_t>(dy - dy0)];
        out.push_back(x < 0 ? Row{0, 0} : Row{lo_ + x, lo_ + w_ - x});
    }
}

bool PenDot::coversUnitSegments() const {
    // Rows narrow away from the middle, so the first and last rows decide the column.
    std::vector<Row> r;
    for (std::int64_t dy : {firstRow(), lastRow(), std::int64_t{0}}) {
        rows(dy, dy, r);
        const bool holds =
            dy == 0 ? r[0].x0 <= lo_ && r[0].x1 >= lo_ + w_ : r[0].x0 <= 0 && 0 < r[0].x1;
        if (!holds) return false;
    }
    return true;
}

WidePen::WidePen(int width, SpanRegion& region)
    : dot_(width), region_(region), coversUnit_(dot_.coversUnitSegments()) {}

namespace {

// The squared distance from (px, py) to the segment a-b.
double squaredToSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return ex * ex + ey * ey;
}

} // namespace

void WidePen::findUncovered() {
    region_.normalize();
    uncovered_.clear();
    const int wl = region_.left(), wr = region_.right();
    for (int y = region_.top(); y < region_.top() + region_.rowCount(); ++y) {
        int x = wl;
        for (const Span& s : region_.row(y)) {
            if (s.x0 > x) uncovered_.push_back({y, x, s.x0 - 1});
            x = std::max(x, s.x1);
        }
        if (x < wr) uncovered_.push_back({y, x, wr - 1});
    }
    looked_ = true;
    added_ = false;
    checksSinceLook_ = 0;
}

bool WidePen::checksUncovered() {
    // Tabled dots cost less to add than to check; and a short polyline is not worth a look.
    if (dot_.tabled() || ++pieces_ <= 16) return false;
    // The list is looked up again once something was added and a few pieces have passed.
    if (!looked_ || (added_ && ++checksSinceLook_ >= 8)) findUncovered();
    if (uncovered_.empty()) full_ = true;
    return true;
}

bool WidePen::addsNothing(double ax, double ay, double bx, double by) {
    if (!checksUncovered()) return false;
    if (full_) return true;
    // Every pixel of a dot, of a run of dots or of a segment's band lies within half the
    // pen's width and a pixel (the stepped circle, the rounded quad) of the line between
    // the centres; three pixels leave room for rounding.
    const double reach = dot_.width() / 2.0 + 3, reach2 = reach * reach;
    for (const Gap& gap : uncovered_) {
        const double gy = gap.y + 0.5, gx0 = gap.x0 + 0.5, gx1 = gap.x1 + 0.5;
        double d2 = std::min(
            {squaredToSegment(ax, ay, gx0, gy, gx1, gy), squaredToSegment(bx, by, gx0, gy, gx1, gy),
             squaredToSegment(gx0, gy, ax, ay, bx, by), squaredToSegment(gx1, gy, ax, ay, bx, by)});
        // A segment crossing the span's row between its ends meets it.
        if ((ay - gy) * (by - gy) <= 0 && ay != by) {
            const double x = ax + (gy - ay) / (by - ay) * (bx - ax);
            if (x >= gx0 && x <= gx1) d2 = 0;
        }
        if (d2 <= reach2) {
            added_ = true;
            return false;
        }
    }
    return true;
}

void WidePen::dot(QPoint at) {
    if (full_) return;
    const std::int64_t px = at.x(), py = at.y();
    const std::int64_t wl = region_.left(), wr = region_.right();
    const std::int64_t wt = region_.top(), wb = region_.top() + region_.rowCount();
    const std::int64_t d0 = std::max(dot_.firstRow(), wt - py);
    const std::int64_t d1 = std::min(dot_.lastRow(), wb - 1 - py);
    if (d0 > d1 || px + dot_.firstRow() + dot_.width() <= wl || px + dot_.firstRow() >= wr) return;
    const double centre = double(dot_.firstRow()) + dot_.width() / 2.0;
    if (addsNothing(double(px) + centre, double(py) + centre, double(px) + centre,
                    double(py) + centre))
        return;
    dot_.rows(d0, d1, rows_);
    // A dot holding the window's top and bottom rows holds every row between (rows narrow away
    // from the middle): the window is covered, and nothing more can be added.
    if (d0 == wt - py && d1 == wb - 1 - py && wl < wr) {
        const PenDot::Row& a = rows_.front();
        const PenDot::Row& b = rows_.back();
        if (px + std::max(a.x0, b.x0) <= wl && px + std::min(a.x1, b.x1) >= wr) {
            region_.addRect(wl, wt, wr, wb);
            full_ = true;
            return;
        }
    }
    for (std::int64_t d = d0; d <= d1; ++d) {
        const PenDot::Row& r = rows_[static_cast<std::size_t>(d - d0)];
        region_.addSpan(py + d, px + r.x0, px + r.x1);
    }
}

bool WidePen::settleRows(std::int64_t xs, std::int64_t xe, std::int64_t py, std::int64_t d0,
                         std::int64_t d1, std::int64_t& s0, std::int64_t& s1) {
    // Row k of the stepped dot ends within 0.71 of the circle of diameter w through the row's
    // middle (checked for pens of 2^16 .. 2^27); two pixels leave room for rounding.
    const double r = dot_.width() / 2.0, slack = 2;
    const std::int64_t lo = dot_.firstRow();
    s0 = INT64_MAX;
    s1 = INT64_MIN;
    for (const Gap& gap : uncovered_) {
        const std::int64_t d = gap.y - py;
        if (d < d0 || d > d1) continue;
        const double yc = double(d - lo) + 0.5 - r, h2 = r * r - yc * yc;
        const double h = h2 > 0 ? std::sqrt(h2) : 0;
        // The run's row is about [a, b) in pixel edges.
        const double a = double(xs + lo) + (r - h), b = double(xe + lo) + r + h;
        const std::int64_t reachFirst = static_cast<std::int64_t>(std::ceil(a - slack));
        const std::int64_t reachLast = static_cast<std::int64_t>(std::ceil(b + slack)) - 1;
        const std::int64_t first = std::max<std::int64_t>(gap.x0, reachFirst);
        const std::int64_t last = std::min<std::int64_t>(gap.x1, reachLast);
        if (first > last) continue; // the gap lies clearly beside the row
        std::int64_t inFirst = INT64_MAX, inLast = INT64_MIN;
        if (h >= slack) {
            inFirst = std::max(first, static_cast<std::int64_t>(std::ceil(a + slack)));
            inLast = std::min(last, static_cast<std::int64_t>(std::floor(b - slack)) - 1);
            if (inFirst <= inLast) {
                region_.addSpan(gap.y, inFirst, inLast + 1);
                added_ = true;
            }
        }
        if (inFirst > inLast || first < inFirst || last > inLast) {
            s0 = std::min(s0, d);
            s1 = std::max(s1, d);
        }
    }
    if (s0 > s1) return false;
    added_ = true;
    return true;
}

bool WidePen::settleQuad(const Point64* quad, std::int64_t& from, std::int64_t& to) {
    // A row of the quad holds the pixels p with c0 <= p < c1, c0 and c1 where the row's top
    // crosses its two edges (as fillPolygon rounds them). In doubles they are off by far less
    // than a pixel; two pixels leave room.
    constexpr double slack = 2;
    struct Edge {
        std::int64_t yTop, yBottom;
        double xTop, slope;
    };
    Edge edges[4];
    int edgeCount = 0;
    for (int i = 0; i < 4; ++i) {
        const Point64& p = quad[i == 0 ? 3 : i - 1];
        const Point64& c = quad[i];
        if (p.y == c.y) continue;
        const Point64& top = p.y < c.y ? p : c;
        const Point64& bottom = p.y < c.y ? c : p;
        edges[edgeCount++] = {top.y, bottom.y, double(top.x),
                              double(bottom.x - top.x) / double(bottom.y - top.y)};
    }
    from = INT64_MAX;
    to = INT64_MIN;
    for (const Gap& gap : uncovered_) {
        const std::int64_t y = gap.y;
        double cross[4];
        int n = 0;
        for (int e = 0; e < edgeCount; ++e)
            if (y >= edges[e].yTop && y < edges[e].yBottom)
                cross[n++] = edges[e].xTop + double(y - edges[e].yTop) * edges[e].slope;
        if (n == 0) continue; // the quad has no pixels on this row
        bool doubt = n != 2;
        if (!doubt) {
            const double c0 = std::min(cross[0], cross[1]), c1 = std::max(cross[0], cross[1]);
            const std::int64_t first =
                std::max<std::int64_t>(gap.x0, static_cast<std::int64_t>(std::ceil(c0 - slack)));
            const std::int64_t last = std::min<std::int64_t>(
                gap.x1, static_cast<std::int64_t>(std::ceil(c1 + slack)) - 1);
            if (first > last) continue; // the gap lies clearly beside the row
            const std::int64_t inFirst =
                std::max(first, static_cast<std::int64_t>(std::ceil(c0 + slack)));
            const std::int64_t inLast =
                std::min(last, static_cast<std::int64_t>(std::floor(c1 - slack)));
            if (inFirst <= inLast) {
                region_.addSpan(y, inFirst, inLast + 1);
                added_ = true;
            }
            doubt = inFirst > inLast || first < inFirst || last > inLast;
        }
        if (doubt) {
            from = std::min(from, y);
            to = std::max(to, y + 1);
        }
    }
    if (from >= to) return false;
    added_ = true;
    return true;
}

bool WidePen::run(QPoint a, QPoint b) {
    if (full_) return false;
    const std::int64_t xs = std::min(a.x(), b.x()), xe = std::max(a.x(), b.x()), py = a.y();
    const std::int64_t wl = region_.left(), wr = region_.right();
    const std::int64_t wt = region_.top(), wb = region_.top() + region_.rowCount();
    const std::int64_t d0 = std::max(dot_.firstRow(), wt - py);
    const std::int64_t d1 = std::min(dot_.lastRow(), wb - 1 - py);
    if (d0 > d1 || xe + dot_.firstRow() + dot_.width() <= wl || xs + dot_.firstRow() >= wr)
        return false;
    std::int64_t s0 = d0, s1 = d1;
    if (!coversUnit_) {
        const double centre = double(dot_.firstRow()) + dot_.width() / 2.0;
        if (addsNothing(double(xs) + centre, double(py) + centre, double(xe) + centre,
                        double(py) + centre))
            return true;
    } else if (checksUncovered() && (full_ || !settleRows(xs, xe, py, d0, d1, s0, s1))) {
        return true;
    }
    dot_.rows(s0, s1, rows_);
    // Dots one pixel apart overlap on every row they have, so the run's row is one span.
    if (s0 == wt - py && s1 == wb - 1 - py && wl < wr) {
        const PenDot::Row& top = rows_.front();
        const PenDot::Row& bottom = rows_.back();
        if (top.x0 < top.x1 && bottom.x0 < bottom.x1 && xs + std::max(top.x0, bottom.x0) <= wl &&
            xe + std::min(top.x1, bottom.x1) >= wr) {
            region_.addRect(wl, wt, wr, wb);
            full_ = true;
            return true;
        }
    }
    for (std::int64_t d = s0; d <= s1; ++d) {
        const PenDot::Row& r = rows_[static_cast<std::size_t>(d - s0)];
        if (r.x0 < r.x1) region_.addSpan(py + d, xs + r.x0, xe + r.x1);
    }
    // The one-pixel segments between the dots, where the dots leave part of their band.
    if (!coversUnit_ && xs < xe) {
        const std::int64_t t = py - dot_.width() / 2;
        region_.addRect(xs, t, xe, t + dot_.width());
    }
    return true;
}

namespace {

// Rounds half away from zero, then cuts toward zero, as the integer points take it.
std::int64_t roundAway(double f) {
    return static_cast<std::int64_t>(f > 0 ? f + 0.5 : f - 0.5);
}

} // namespace

// Adds the body of one segment (without end caps); false for a zero-length segment.
bool WidePen::segment(QPoint p1, QPoint p2) {
    const std::int64_t dx = std::int64_t{p2.x()} - p1.x(), dy = std::int64_t{p2.y()} - p1.y();
    if (dx == 0 && dy == 0) return false;
    // Every end of a segment gets a dot (an end cap or a round join), so a segment one pixel
    // long along an axis can be left out where the dot covers its band.
    const bool unitAxis = (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
    if (full_ || (unitAxis && coversUnit_)) return true;
    const int w = dot_.width();
    // Nothing of a segment lies farther than w from its line's box.
    const std::int64_t reach = w;
    if (std::max(p1.x(), p2.x()) + reach < region_.left() ||
        std::min(p1.x(), p2.x()) - reach >= region_.right() ||
        std::max(p1.y(), p2.y()) + reach < region_.top() ||
        std::min(p1.y(), p2.y()) - reach >= region_.top() + region_.rowCount())
        return true;
    if ((dx == 0 || dy == 0) && addsNothing(p1.x() + 0.5, p1.y() + 0.5, p2.x() + 0.5, p2.y() + 0.5))
        return true;
    if (dy == 0) {
        const std::int64_t t = std::int64_t{p1.y()} - w / 2;
        region_.addRect(std::min(p1.x(), p2.x()), t, std::max(p1.x(), p2.x()), t + w);
        return true;
    }
    if (dx == 0) {
        const std::int64_t l = std::int64_t{p1.x()} - w / 2;
        region_.addRect(l, std::min(p1.y(), p2.y()), l + w, std::max(p1.y(), p2.y()));
        return true;
    }
    const double len = std::hypot(double(dx), double(dy));
    const double widthX = w * std::abs(double(dy)) / len;
    const double widthY = w * std::abs(double(dx)) / len;
    Point64 narrow{roundAway(widthX / 2), roundAway(widthY / 2)};
    Point64 wide{roundAway((widthX + 1) / 2), roundAway((widthY + 1) / 2)};
    if (dx < 0) {
        wide.y = -wide.y;
        narrow.y = -narrow.y;
    }
    if (dy < 0) {
        std::swap(narrow, wide);
        wide.x = -wide.x;
        narrow.x = -narrow.x;
    }
    const Point64 quad[4] = {
        {p1.x() - narrow.x, p1.y() + narrow.y},
        {p1.x() + wide.x, p1.y() - wide.y},
        {p2.x() + wide.x, p2.y() - wide.y},
        {p2.x() - narrow.x, p2.y() + narrow.y},
    };
    std::int64_t from = INT64_MIN, to = INT64_MAX;
    if (checksUncovered() && (full_ || !settleQuad(quad, from, to))) return true;
    fillPolygon(quad, 4, region_, from, to);
    return true;
}

void WidePen::polyline(const QPoint* pts, int count, bool closed) {
    if (count < 2 || full_) return;
    // Zero-length segments at either end are dropped.
    while (count > 2 && pts[0] == pts[1]) {
        ++pts;
        --count;
    }
    while (count > 2 && pts[count - 1] == pts[count - 2])
        --count;

    const int num = count;
    const int segments = closed ? num : num - 1;
    const QPoint first = pts[0];
    const QPoint last = closed ? pts[0] : pts[num - 1];
    auto at = [&](int i) { return pts[i % num]; };
    if (!closed) {
        dot(first);
        dot(last);
    }
    if (segments == 1) {
        segment(first, last);
        return;
    }
    segment(first, at(1));
    for (int i = 1; i < segments - 1; ++i)
        if (segment(at(i), at(i + 1))) dot(at(i));
    segment(at(segments - 1), last);
    dot(at(segments - 1));
    if (closed) dot(last);
}

void widePolyline(const QPoint* pts, int count, bool closed, int w, SpanRegion& region) {
    WidePen(w, region).polyline(pts, count, closed);
}

// ---------------------------------------------------------------------------------------
// Ellipse outlines

namespace {

// Distance from the box spanned by a and b to the window [0, width) x [0, height).
double distanceToWindow(QPoint a, QPoint b, int width, int height) {
    auto gap = [](std::int64_t lo, std::int64_t hi, std::int64_t size) {
        return lo >= size ? lo - size + 1 : hi < 0 ? -hi : 0;
    };
    const double dx = double(gap(std::min(a.x(), b.x()), std::max(a.x(), b.x()), width));
    const double dy = double(gap(std::min(a.y(), b.y()), std::max(a.y(), b.y()), height));
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

void ellipseOutline(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    int width, int height, std::int64_t reach, bool thin, OutlineSink& sink) {
    const std::int64_t ew = right - left, eh = bottom - top;
    const EllipseSteps steps(ew, eh);
    // The first quadrant's stepping: i steps in x from the right end of the middle row, j in
    // y; it runs while x >= ew/2, i.e. i <= iLimit.
    const std::int64_t iLimit = ew - 1 - ew / 2;
    const std::int64_t yMid = top + eh - 1 - eh / 2; // its row for j = 0
    const std::int64_t yMidBelow = top + bottom - 1 - yMid;
    // Its last point (iLimit, jEnd): the last row the stepping reaches.
    std::int64_t jLo = 0, jHi = eh; // reached(jLo), !reached(jHi)
    while (jHi - jLo > 1) {
        const std::int64_t mid = jLo + (jHi - jLo) / 2;
        (steps.rowFirst(mid, iLimit) <= iLimit ? jLo : jHi) = mid;
    }
    const std::int64_t jEnd = jLo;

    // The outline is the first quadrant (A, from the middle row's right end up to the top),
    // its left-right mirror (B, backwards), the mirror of both top-bottom (C then D). An odd
    // width shares the top and bottom middle points between A and B and between C and D, an
    // odd height the middle row's ends between B and C and between D and A: those pixels are
    // passed once. The ends of the four pieces meet their neighbours one pixel apart or on
    // the same pixel.
    struct Piece {
        bool mirrorX, mirrorY;
    };
    const Piece pieces[4] = {{false, false}, {true, false}, {true, true}, {false, true}};
    auto place = [&](const Piece& p, std::int64_t i, std::int64_t j) {
        const std::int64_t x = p.mirrorX ? left + i : right - 1 - i;
        const std::int64_t y = p.mirrorY ? yMidBelow + j : yMid - j;
        return QPoint(static_cast<int>(x), static_cast<int>(y));
    };
    const double within = double(reach);
    auto isNear = [&](QPoint q) { return distanceToWindow(q, q, width, height) <= within; };
    const bool oddWidth = ew % 2 != 0, oddHeight = eh % 2 != 0;
    // Rows whose wide-pen run reached the window, and how many are taken exactly: beyond the
    // budget (only a pen about as wide as the ellipse, centred near the bitmap, gets there)
    // rows are taken as far apart as a chord of the outline may run, joined by segments of the
    // pen. A chord of sqrt(8 rho) strays at most a pixel from an arc whose radius of curvature
    // is at least rho.
    const std::int64_t budget = 8 * (std::int64_t{width} + height) + 4096;
    const double halfMin = double(std::min(ew, eh)) / 2, halfMax = double(std::max(ew, eh)) / 2;
    const double longestChord = std::sqrt(8 * halfMin * halfMin / halfMax);
    std::int64_t partial = 0, stepRows = 1;
    bool sampled = false;

    for (int n = 0; n < 4 && !sink.done(); ++n) {
        const Piece& p = pieces[n];
        // The piece's part in the window's box grown by reach, as a box of (i, j).
        const std::int64_t nx0 = -reach, nx1 = width - 1 + reach;
        const std::int64_t ny0 = -reach, ny1 = height - 1 + reach;
        const std::int64_t i0 = std::max<std::int64_t>(p.mirrorX ? nx0 - left : right - 1 - nx1, 0);
        const std::int64_t i1 = std::min(p.mirrorX ? nx1 - left : right - 1 - nx0, iLimit);
        std::int64_t j0 = std::max<std::int64_t>(p.mirrorY ? ny0 - yMidBelow : yMid - ny1, 0);
        const std::int64_t j1 = std::min(p.mirrorY ? ny1 - yMidBelow : yMid - ny0, jEnd);
        if (i0 > i1 || j0 > j1) continue;
        // Rows whose run ends before i0 lie wholly beside the box: start after them.
        for (std::int64_t lo = j0 - 1, hi = j1; hi - lo > 1;) {
            const std::int64_t mid = lo + (hi - lo) / 2; // does row mid reach i0?
            (mid + 1 > jEnd || steps.rowFirst(mid + 1, iLimit) >= i0 ? hi : lo) = mid;
            j0 = hi;
        }
        // Shared pixels are passed with A and with D.
        const bool skipLast = oddWidth && (n == 1 || n == 2);
        const bool skipFirst = oddHeight && (n == 2 || n == 3);
        bool linked = false;   // prev is the last point of the row before, within the box
        bool touching = false; // the last row taken reached the window: no stride from here
        QPoint prev, here;
        std::int64_t j = j0;
        std::int64_t lastStride = 0; // the stride just taken, 0 after rows taken one by one
        while (j <= j1 && !sink.done()) {
            // Far from the window, stride over rows whose points (lying in the box spanned by
            // the first points of the stride's two ends, the walk being monotone) stay out of
            // reach. The gap allows gap / 2 rows at once; an outline running along the edge of
            // the reach (a pen that only just reaches the bitmap) keeps a small gap for a long
            // way, so a stride that held is tried twice as long next time: the box test, not
            // the gap, is what makes a stride safe.
            std::int64_t stride = 0;
            if (!touching) {
                const std::int64_t iHere = steps.rowFirst(j, iLimit);
                if (iHere > i1) break;
                here = place(p, std::max(iHere, i0), j);
                const double gap = distanceToWindow(here, here, width, height) - within;
                if (gap > 0)
                    stride =
                        std::max(gap > 8 ? static_cast<std::int64_t>(gap / 2) : 0, 2 * lastStride);
            }
            lastStride = 0;
            while (stride >= 4) {
                const std::int64_t to = std::min(j + stride, j1 + 1);
                const std::int64_t iThere = std::min(steps.rowFirst(to, iLimit), i1);
                if (distanceToWindow(here, place(p, iThere, std::min(to, j1)), width, height) >
                    within)
                    break;
                stride /= 2;
            }
            if (stride >= 4) {
                j = std::min(j + stride, j1 + 1);
                lastStride = stride;
                linked = false;
                continue;
            }
            // Near: the next rows one by one (or, past the budget, every so many).
            auto visit = [&](std::int64_t row, std::int64_t iFirst, std::int64_t iLast) {
                j = row + 1;
                if (iFirst > i1) {
                    j = j1 + 1;
                    return false;
                }
                const std::int64_t from = std::max(iFirst, i0), to = std::min(iLast, i1);
                if (from > to) {
                    linked = touching = false;
                    return true;
                }
                if (thin) {
                    for (std::int64_t i = from; i <= to; ++i)
                        if (!((skipFirst && i == 0 && row == 0) ||
                              (skipLast && i == iLimit && row == jEnd)))
                            sink.plot(place(p, i, row));
                    return true;
                }
                const QPoint first = place(p, from, row), last = place(p, to, row);
                touching = sink.run(first, last);
                if (touching && ++partial > budget) sampled = longestChord >= 4;
                if (linked && (from == iFirst || sampled)) sink.join(prev, first);
                linked = to == iLast || sampled;
                prev = last;
                return !sink.done();
            };
            if (!sampled) {
                const std::int64_t batchEnd = std::min(j1, j + 63);
                steps.rows(j, batchEnd, iLimit, visit);
                if (j <= batchEnd) break; // the walk ended
                continue;
            }
            const std::int64_t at = j;
            steps.rows(at, at, iLimit, visit);
            if (j == at) break; // the walk ended
            if (j > j1 || !linked) continue;
            // The next row taken: as far on as the chord from this row's end stays short.
            std::int64_t k = stepRows * 2;
            for (; k > 1; k /= 2) {
                const std::int64_t to = std::min(at + k, j1);
                const QPoint there = place(p, std::min(steps.rowFirst(to, iLimit), i1), to);
                const double cx = double(there.x() - prev.x()), cy = double(there.y() - prev.y());
                if (std::sqrt(cx * cx + cy * cy) <= longestChord) break;
            }
            stepRows = std::max<std::int64_t>(k, 1);
            j = std::max(std::min(at + stepRows, j1), at + 1);
        }
    }
    if (thin || sink.done()) return;
    // Where the pieces meet one pixel apart, the segment between them.
    const QPoint top0 = place(pieces[0], iLimit, jEnd), top1 = place(pieces[1], iLimit, jEnd);
    const QPoint bottom0 = place(pieces[3], iLimit, jEnd), bottom1 = place(pieces[2], iLimit, jEnd);
    const QPoint mid[4] = {place(pieces[1], 0, 0), place(pieces[2], 0, 0), place(pieces[3], 0, 0),
                           place(pieces[0], 0, 0)};
    const QPoint joins[4][2] = {
        {top0, top1}, {mid[0], mid[1]}, {bottom1, bottom0}, {mid[2], mid[3]}};
    for (const auto& join : joins)
        if (join[0] != join[1] && isNear(join[0]) && isNear(join[1])) sink.path(join, 2);
}

} // namespace raster
