#include "Raster.h"

#include "EllipseSteps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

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

// The outline is the first quadrant (A, from the middle row's right end up to the top), its
// left-right mirror (B, backwards), the mirror of both top-bottom (C then D). An odd width
// shares the top and bottom middle points between A and B and between C and D, an odd height
// the middle row's ends between B and C and between D and A: those pixels are passed once. The
// ends of the four pieces meet their neighbours one pixel apart or on the same pixel.
struct OutlinePiece {
    bool mirrorX, mirrorY;
};
constexpr OutlinePiece outlinePieces[4] = {
    {false, false}, {true, false}, {true, true}, {false, true}};

// Walks the first quadrant's stepping for each of the four pieces, handing on only the rows
// within reach of the window: far off it strides over rows, near it takes them one by one or,
// past the budget of a wide pen's rows, every so many.
class OutlineWalker {
public:
    OutlineWalker(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                  int width, int height, std::int64_t reach, bool thin, OutlineSink& sink);
    void walk();

private:
    QPoint place(const OutlinePiece& p, std::int64_t i, std::int64_t j) const;
    bool isNear(QPoint q) const { return distanceToWindow(q, q, width_, height_) <= within_; }
    std::int64_t lastRowOfWalk() const;
    bool enterPiece(int n);
    void walkPiece();
    std::optional<std::int64_t> strideGuess();
    std::int64_t safeStride(std::int64_t stride) const;
    bool takeExactRows();
    bool takeSampledRow();
    void stepRows(std::int64_t from, std::int64_t to);
    std::int64_t sampledStep(std::int64_t at) const;
    bool visitRow(std::int64_t row, std::int64_t iFirst, std::int64_t iLast);
    void plotRow(std::int64_t row, std::int64_t from, std::int64_t to);
    bool runRow(std::int64_t row, std::int64_t from, std::int64_t to, std::int64_t iFirst,
                std::int64_t iLast);
    void joinPieces();

    static double longestChordOf(std::int64_t ew, std::int64_t eh);

    // The ellipse and the window.
    const std::int64_t left_, right_, ew_, eh_;
    const int width_, height_;
    const std::int64_t reach_;
    const double within_;
    const bool thin_;
    OutlineSink& sink_;
    const EllipseSteps steps_;
    // The first quadrant's stepping: i steps in x from the right end of the middle row, j in
    // y; it runs while x >= ew/2, i.e. i <= iLimit_, and ends on row jEnd_.
    const std::int64_t iLimit_;
    const std::int64_t yMid_;      // its row for j = 0
    const std::int64_t yMidBelow_; // the same row mirrored top-bottom
    const std::int64_t jEnd_;
    const bool oddWidth_, oddHeight_;
    // Rows whose wide-pen run reached the window, and how many are taken exactly: beyond the
    // budget (only a pen about as wide as the ellipse, centred near the bitmap, gets there)
    // rows are taken as far apart as a chord of the outline may run, joined by segments of the
    // pen. A chord of sqrt(8 rho) strays at most a pixel from an arc whose radius of curvature
    // is at least rho.
    const std::int64_t budget_;
    const double longestChord_;
    std::int64_t partial_ = 0, stepRows_ = 1;
    bool sampled_ = false;

    // The piece being walked, and its part in the window's box grown by reach as a box of
    // (i, j): columns i0_ .. i1_, rows up to j1_.
    const OutlinePiece* piece_ = nullptr;
    std::int64_t i0_ = 0, i1_ = 0, j1_ = 0;
    bool skipFirst_ = false, skipLast_ = false; // shared pixels passed with another piece
    std::int64_t j_ = 0;                        // the next row to take
    bool linked_ = false;         // prev_ is the last point of the row before, within the box
    bool touching_ = false;       // the last row taken reached the window: no stride from here
    QPoint prev_, here_;          // here_: the first point of row j_ in the box
    std::int64_t lastStride_ = 0; // the stride just taken, 0 after rows taken one by one
};

OutlineWalker::OutlineWalker(std::int64_t left, std::int64_t top, std::int64_t right,
                             std::int64_t bottom, int width, int height, std::int64_t reach,
                             bool thin, OutlineSink& sink)
    : left_(left), right_(right), ew_(right - left), eh_(bottom - top), width_(width),
      height_(height), reach_(reach), within_(double(reach)), thin_(thin), sink_(sink),
      steps_(ew_, eh_), iLimit_(ew_ - 1 - ew_ / 2), yMid_(top + eh_ - 1 - eh_ / 2),
      yMidBelow_(top + bottom - 1 - yMid_), jEnd_(lastRowOfWalk()), oddWidth_(ew_ % 2 != 0),
      oddHeight_(eh_ % 2 != 0), budget_(8 * (std::int64_t{width} + height) + 4096),
      longestChord_(longestChordOf(ew_, eh_)) {}

double OutlineWalker::longestChordOf(std::int64_t ew, std::int64_t eh) {
    const double halfMin = double(std::min(ew, eh)) / 2, halfMax = double(std::max(ew, eh)) / 2;
    return std::sqrt(8 * halfMin * halfMin / halfMax);
}

QPoint OutlineWalker::place(const OutlinePiece& p, std::int64_t i, std::int64_t j) const {
    const std::int64_t x = p.mirrorX ? left_ + i : right_ - 1 - i;
    const std::int64_t y = p.mirrorY ? yMidBelow_ + j : yMid_ - j;
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// The last row the stepping reaches (its last point is (iLimit_, jEnd_)), found by halving:
// rows can number up to 2^28.
std::int64_t OutlineWalker::lastRowOfWalk() const {
    std::int64_t jLo = 0, jHi = eh_; // reached(jLo), !reached(jHi)
    while (jHi - jLo > 1) {
        const std::int64_t mid = jLo + (jHi - jLo) / 2;
        (steps_.rowFirst(mid, iLimit_) <= iLimit_ ? jLo : jHi) = mid;
    }
    return jLo;
}

void OutlineWalker::walk() {
    for (int n = 0; n < 4 && !sink_.done(); ++n)
        if (enterPiece(n)) walkPiece();
    if (thin_ || sink_.done()) return;
    joinPieces();
}

// Sets up piece n's walk; false when none of it is within reach.
bool OutlineWalker::enterPiece(int n) {
    const OutlinePiece& p = outlinePieces[n];
    const std::int64_t nx0 = -reach_, nx1 = width_ - 1 + reach_;
    const std::int64_t ny0 = -reach_, ny1 = height_ - 1 + reach_;
    i0_ = std::max<std::int64_t>(p.mirrorX ? nx0 - left_ : right_ - 1 - nx1, 0);
    i1_ = std::min(p.mirrorX ? nx1 - left_ : right_ - 1 - nx0, iLimit_);
    const std::int64_t j0 = std::max<std::int64_t>(p.mirrorY ? ny0 - yMidBelow_ : yMid_ - ny1, 0);
    j1_ = std::min(p.mirrorY ? ny1 - yMidBelow_ : yMid_ - ny0, jEnd_);
    if (i0_ > i1_ || j0 > j1_) return false;
    // Rows whose run ends before i0 lie wholly beside the box: start after them.
    std::int64_t lo = j0 - 1, hi = j1_;
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2; // does row mid reach i0?
        (mid + 1 > jEnd_ || steps_.rowFirst(mid + 1, iLimit_) >= i0_ ? hi : lo) = mid;
    }
    j_ = hi;
    piece_ = &p;
    // Shared pixels are passed with A and with D.
    skipLast_ = oddWidth_ && (n == 1 || n == 2);
    skipFirst_ = oddHeight_ && (n == 2 || n == 3);
    linked_ = touching_ = false;
    lastStride_ = 0;
    return true;
}

void OutlineWalker::walkPiece() {
    while (j_ <= j1_ && !sink_.done()) {
        const std::optional<std::int64_t> guess = strideGuess();
        if (!guess) break; // the walk has left the box
        lastStride_ = 0;
        const std::int64_t stride = safeStride(*guess);
        if (stride >= 4) {
            j_ = std::min(j_ + stride, j1_ + 1);
            lastStride_ = stride;
            linked_ = false;
            continue;
        }
        // Near: the next rows one by one (or, past the budget, every so many).
        if (!(sampled_ ? takeSampledRow() : takeExactRows())) break;
    }
}

// Far from the window, how many rows to stride over; nothing once the walk has left the box.
// The gap allows gap / 2 rows at once; an outline running along the edge of the reach (a pen
// that only just reaches the bitmap) keeps a small gap for a long way, so a stride that held
// is tried twice as long next time: the box test (safeStride), not the gap, is what makes a
// stride safe.
std::optional<std::int64_t> OutlineWalker::strideGuess() {
    if (touching_) return 0;
    const std::int64_t iHere = steps_.rowFirst(j_, iLimit_);
    if (iHere > i1_) return std::nullopt;
    here_ = place(*piece_, std::max(iHere, i0_), j_);
    const double gap = distanceToWindow(here_, here_, width_, height_) - within_;
    if (!(gap > 0)) return 0;
    return std::max(gap > 8 ? static_cast<std::int64_t>(gap / 2) : 0, 2 * lastStride_);
}

// The stride halved until the rows it passes over stay out of reach: they lie in the box
// spanned by the first points of its two ends, the walk being monotone. Under 4: none.
std::int64_t OutlineWalker::safeStride(std::int64_t stride) const {
    while (stride >= 4) {
        const std::int64_t to = std::min(j_ + stride, j1_ + 1);
        const std::int64_t iThere = std::min(steps_.rowFirst(to, iLimit_), i1_);
        if (distanceToWindow(here_, place(*piece_, iThere, std::min(to, j1_)), width_, height_) >
            within_)
            break;
        stride /= 2;
    }
    return stride;
}

// The next rows one by one, a batch at a time (so that the stride test comes back when the
// outline leaves the window); false when the walk ended.
bool OutlineWalker::takeExactRows() {
    const std::int64_t batchEnd = std::min(j1_, j_ + 63);
    stepRows(j_, batchEnd);
    return j_ > batchEnd;
}

// Past the budget: this row, then the next one taken as far on as the chord from this row's
// end stays short; false when the walk ended.
bool OutlineWalker::takeSampledRow() {
    const std::int64_t at = j_;
    stepRows(at, at);
    if (j_ == at) return false;
    if (j_ > j1_ || !linked_) return true;
    stepRows_ = sampledStep(at);
    j_ = std::max(std::min(at + stepRows_, j1_), at + 1);
    return true;
}

// Rows from to to of the stepping, each handed to visitRow (which moves j_ past it).
void OutlineWalker::stepRows(std::int64_t from, std::int64_t to) {
    steps_.rows(from, to, iLimit_,
                [this](std::int64_t row, std::int64_t iFirst, std::int64_t iLast) {
                    return visitRow(row, iFirst, iLast);
                });
}

// Rows from at to the next row taken: up to twice the last step, halved until the chord from
// prev_ is short enough.
std::int64_t OutlineWalker::sampledStep(std::int64_t at) const {
    std::int64_t k = stepRows_ * 2;
    for (; k > 1; k /= 2) {
        const std::int64_t to = std::min(at + k, j1_);
        const QPoint there = place(*piece_, std::min(steps_.rowFirst(to, iLimit_), i1_), to);
        const double cx = double(there.x() - prev_.x()), cy = double(there.y() - prev_.y());
        if (std::sqrt(cx * cx + cy * cy) <= longestChord_) break;
    }
    return std::max<std::int64_t>(k, 1);
}

// One row of the stepping, cut to the box; false to stop (the walk has left the box or the
// sink is done).
bool OutlineWalker::visitRow(std::int64_t row, std::int64_t iFirst, std::int64_t iLast) {
    j_ = row + 1;
    if (iFirst > i1_) {
        j_ = j1_ + 1;
        return false;
    }
    const std::int64_t from = std::max(iFirst, i0_), to = std::min(iLast, i1_);
    if (from > to) {
        linked_ = touching_ = false;
        return true;
    }
    if (thin_) {
        plotRow(row, from, to);
        return true;
    }
    return runRow(row, from, to, iFirst, iLast);
}

// A one-pixel pen: each point once, the pixels shared with A and D being passed with them.
void OutlineWalker::plotRow(std::int64_t row, std::int64_t from, std::int64_t to) {
    for (std::int64_t i = from; i <= to; ++i)
        if (!((skipFirst_ && i == 0 && row == 0) || (skipLast_ && i == iLimit_ && row == jEnd_)))
            sink_.plot(place(*piece_, i, row));
}

// A wide pen's run along the row. Runs of neighbouring rows meet one pixel apart, except where
// the box cut them or rows were left out (sampled): there a segment joins them.
bool OutlineWalker::runRow(std::int64_t row, std::int64_t from, std::int64_t to,
                           std::int64_t iFirst, std::int64_t iLast) {
    const QPoint first = place(*piece_, from, row), last = place(*piece_, to, row);
    touching_ = sink_.run(first, last);
    if (touching_ && ++partial_ > budget_) sampled_ = longestChord_ >= 4;
    if (linked_ && (from == iFirst || sampled_)) sink_.join(prev_, first);
    linked_ = to == iLast || sampled_;
    prev_ = last;
    return !sink_.done();
}

// Where the pieces meet one pixel apart, the segment between them.
void OutlineWalker::joinPieces() {
    const OutlinePiece* p = outlinePieces;
    const QPoint top0 = place(p[0], iLimit_, jEnd_), top1 = place(p[1], iLimit_, jEnd_);
    const QPoint bottom0 = place(p[3], iLimit_, jEnd_), bottom1 = place(p[2], iLimit_, jEnd_);
    const QPoint mid[4] = {place(p[1], 0, 0), place(p[2], 0, 0), place(p[3], 0, 0),
                           place(p[0], 0, 0)};
    const QPoint joins[4][2] = {
        {top0, top1}, {mid[0], mid[1]}, {bottom1, bottom0}, {mid[2], mid[3]}};
    for (const auto& join : joins)
        if (join[0] != join[1] && isNear(join[0]) && isNear(join[1])) sink_.path(join, 2);
}

} // namespace

void ellipseOutline(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                    int width, int height, std::int64_t reach, bool thin, OutlineSink& sink) {
    OutlineWalker(left, top, right, bottom, width, height, reach, thin, sink).walk();
}

} // namespace raster
