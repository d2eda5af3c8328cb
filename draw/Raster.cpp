#include "Raster.h"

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

void fillPolygon(const QPoint* pts, int count, SpanRegion& region) {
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
        QPoint p = pts[i == 0 ? count - 1 : i - 1];
        QPoint c = pts[i];
        if (p.y() == c.y()) continue; // horizontal edges play no part
        const QPoint& top = p.y() < c.y() ? p : c;
        const QPoint& bottom = p.y() < c.y() ? c : p;
        edges[edgeCount++] = {top.x(), top.y(), bottom.y(), std::int64_t{bottom.x()} - top.x(),
                              std::int64_t{bottom.y()} - top.y()};
        yMin = std::min<std::int64_t>(yMin, top.y());
        yMax = std::max<std::int64_t>(yMax, bottom.y());
    }
    if (edgeCount == 0) return;
    yMin = std::max<std::int64_t>(yMin, region.top());
    yMax = std::min<std::int64_t>(yMax, region.top() + region.rowCount());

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
// Ellipses (Zingl's integer stepping)

namespace {

struct ZinglStepper {
    std::int64_t a, b, asq, bsq, dx, dy, err;

    ZinglStepper(int width, int height) {
        a = width - 1;
        b = height - 1;
        asq = 8 * a * a;
        bsq = 8 * b * b;
        dx = 4 * b * b * (1 - a);
        dy = 4 * a * a * (1 + b % 2);
        err = dx + dy + a * a * (b % 2);
    }
    // One step; tells which of x and y moved.
    void step(bool& xMoves, bool& yMoves) {
        const std::int64_t e2 = 2 * err;
        xMoves = e2 >= dx;
        if (xMoves) {
            dx += bsq;
            err += dx;
        }
        yMoves = e2 <= dy;
        if (yMoves) {
            dy += asq;
            err += dy;
        }
    }
};

// The first quadrant, counter-clockwise from the x axis, relative to the box's top-left.
std::vector<QPoint> firstQuadrant(int width, int height) {
    std::vector<QPoint> pts;
    pts.reserve(static_cast<std::size_t>(width + height) / 2 + 2);
    ZinglStepper z(width, height);
    int x = width - 1, y = height / 2;
    while (x >= width / 2) {
        pts.emplace_back(x, y);
        bool xm = false, ym = false;
        z.step(xm, ym);
        if (xm) --x;
        if (ym) ++y;
    }
    return pts;
}

} // namespace

void roundRectRegion(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight,
                     SpanRegion& region) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    // The region covers the box without its right column and bottom row.
    --right;
    --bottom;
    const int ew = std::min(right - left, std::abs(ellipseWidth));
    const int eh = std::min(bottom - top, std::abs(ellipseHeight));
    if (ew < 2 || eh < 2) {
        region.addRect(left, top, right, bottom);
        return;
    }
    std::vector<Span> rows(static_cast<std::size_t>(eh) + 2, Span{0, 0});
    ZinglStepper z(ew, eh);
    int x = 0, y = eh / 2;
    rows[static_cast<std::size_t>(y)] = {left, right};
    while (x <= ew / 2) {
        bool xm = false, ym = false;
        z.step(xm, ym);
        if (xm) ++x;
        if (ym) {
            ++y;
            if (y < static_cast<int>(rows.size()))
                rows[static_cast<std::size_t>(y)] = {left + x, right - x};
        }
    }
    const int b = eh - 1;
    for (int i = 0; i < eh / 2; ++i) {
        const Span s = rows[static_cast<std::size_t>(b - i)];
        region.addSpan(top + i, s.x0, s.x1);
    }
    for (int i = eh / 2; i < eh; ++i) {
        const Span s = rows[static_cast<std::size_t>(i)];
        const int rowTop = (i == eh / 2) ? top + eh / 2 : bottom - eh + i;
        const int rowBottom = bottom - eh + i + 1;
        region.addRect(s.x0, rowTop, s.x1, rowBottom);
    }
}

std::vector<QPoint> ellipseOutline(int left, int top, int right, int bottom) {
    const int ew = right - left;
    const int eh = bottom - top;
    std::vector<QPoint> q = firstQuadrant(ew, eh);
    const std::size_t count = q.size();
    std::vector<QPoint> pts(count * 4);
    // Counter-clockwise placement of the first quadrant.
    for (std::size_t i = 0; i < count; ++i)
        pts[i] = QPoint(right - ew + q[i].x(), top + eh - 1 - q[i].y());
    // Mirror left-right, then top-bottom; an odd size shares its middle point.
    std::size_t n = count;
    std::size_t end = 2 * n - 1;
    if (ew % 2) --end;
    for (std::size_t i = 0; i < n; ++i)
        pts[end - i] = QPoint(left + right - 1 - pts[i].x(), pts[i].y());
    n = end + 1;
    end = 2 * n - 1;
    if (eh % 2) --end;
    for (std::size_t i = 0; i < n; ++i)
        pts[end - i] = QPoint(pts[i].x(), top + bottom - 1 - pts[i].y());
    pts.resize(end + 1);
    return pts;
}

// ---------------------------------------------------------------------------------------
// Wide pens

const SpanRegion& penDot(int penWidth) {
    static std::mutex lock;
    static std::map<int, std::unique_ptr<SpanRegion>> dots;
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<SpanRegion>& dot = dots[penWidth];
    if (!dot) {
        dot = std::make_unique<SpanRegion>();
        const int lo = -(penWidth / 2);
        const int hi = (penWidth + 1) / 2 + 1;
        dot->reset(lo - 1, lo - 1, hi + 1, hi + 1);
        roundRectRegion(lo, lo, hi, hi, hi - lo, hi - lo, *dot);
        dot->normalize();
    }
    return *dot;
}

namespace {

// Rounds half away from zero, then cuts toward zero, as the integer points take it.
int roundAway(double f) {
    return static_cast<int>(f > 0 ? f + 0.5 : f - 0.5);
}

// Adds the body of one segment (without end caps); false for a zero-length segment.
bool addSegment(QPoint p1, QPoint p2, std::int64_t dx, std::int64_t dy, int w, SpanRegion& region) {
    if (dx == 0 && dy == 0) return false;
    if (dy == 0) {
        const std::int64_t t = std::int64_t{p1.y()} - w / 2;
        region.addRect(std::min(p1.x(), p2.x()), t, std::max(p1.x(), p2.x()), t + w);
        return true;
    }
    if (dx == 0) {
        const std::int64_t l = std::int64_t{p1.x()} - w / 2;
        region.addRect(l, std::min(p1.y(), p2.y()), l + w, std::max(p1.y(), p2.y()));
        return true;
    }
    const double len = std::hypot(double(dx), double(dy));
    const double widthX = w * std::abs(double(dy)) / len;
    const double widthY = w * std::abs(double(dx)) / len;
    QPoint narrow(roundAway(widthX / 2), roundAway(widthY / 2));
    QPoint wide(roundAway((widthX + 1) / 2), roundAway((widthY + 1) / 2));
    if (dx < 0) {
        wide.ry() = -wide.y();
        narrow.ry() = -narrow.y();
    }
    if (dy < 0) {
        std::swap(narrow, wide);
        wide.rx() = -wide.x();
        narrow.rx() = -narrow.x();
    }
    const QPoint quad[4] = {
        {p1.x() - narrow.x(), p1.y() + narrow.y()},
        {p1.x() + wide.x(), p1.y() - wide.y()},
        {p2.x() + wide.x(), p2.y() - wide.y()},
        {p2.x() - narrow.x(), p2.y() + narrow.y()},
    };
    fillPolygon(quad, 4, region);
    return true;
}

// The pen dot as rows of spans relative to its centre, with what it covers: whether its
// middle column and middle row hold the whole band of an axis-aligned segment one pixel
// long, which then adds nothing to the dots at its two ends.
struct DotShape {
    struct Row {
        int dy, x0, x1;
    };
    std::vector<Row> rows;
    bool coversUnitSegments = false;

    explicit DotShape(int w) {
        const SpanRegion& dot = penDot(w);
        dot.forEachSpan([&](int y, int x0, int x1) { rows.push_back({y, x0, x1}); });
        const int lo = -(w / 2), hi = lo + w; // the band of a segment: [lo, hi)
        bool column = true, row = true;
        for (int k = lo; k < hi; ++k) {
            column = column && dot.contains(0, k);
            row = row && dot.contains(k, 0);
        }
        coversUnitSegments = column && row;
    }
    void stamp(QPoint at, SpanRegion& region) const {
        for (const Row& r : rows)
            region.addSpan(std::int64_t{at.y()} + r.dy, std::int64_t{at.x()} + r.x0,
                           std::int64_t{at.x()} + r.x1);
    }
};

} // namespace

void widePolyline(const QPoint* pts, int count, bool closed, int w, SpanRegion& region) {
    if (count < 2) return;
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
    struct Delta {
        std::int64_t x, y;
    };
    auto delta = [&](int i) {
        return Delta{std::int64_t{at(i + 1).x()} - at(i).x(),
                     std::int64_t{at(i + 1).y()} - at(i).y()};
    };

    const DotShape dot(w);
    auto addDot = [&](QPoint p) { dot.stamp(p, region); };
    // Every end of a segment gets a dot (an end cap or a round join), so a segment one pixel
    // long along an axis can be left out where the dot covers its band.
    auto segment = [&](QPoint p1, QPoint p2, Delta d) {
        const bool unitAxis =
            (d.x == 0 && (d.y == 1 || d.y == -1)) || (d.y == 0 && (d.x == 1 || d.x == -1));
        if (unitAxis && dot.coversUnitSegments) return true;
        return addSegment(p1, p2, d.x, d.y, w, region);
    };
    if (!closed) {
        addDot(first);
        addDot(last);
    }
    if (segments == 1) {
        segment(first, last, delta(0));
        return;
    }
    segment(first, at(1), delta(0));
    for (int i = 1; i < segments - 1; ++i)
        if (segment(at(i), at(i + 1), delta(i))) addDot(at(i));
    segment(at(segments - 1), last, delta(segments - 1));
    addDot(at(segments - 1));
    if (closed) addDot(last);
}

} // namespace raster
