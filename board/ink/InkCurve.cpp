#include "InkCurve.h"

#include "InkWidth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace inkcurve {

void WidthProfile::add(double arc, double width) {
    if (!arcs_.empty() && arc <= arcs_.back()) {
        widths_.back() = std::max(widths_.back(), width);
        return;
    }
    arcs_.push_back(arc);
    widths_.push_back(width);
}

double WidthProfile::at(double arc) const {
    if (arcs_.empty()) return 1;
    if (arc <= arcs_.front()) return widths_.front();
    if (arc >= arcs_.back()) return widths_.back();
    const auto next = std::upper_bound(arcs_.begin(), arcs_.end(), arc);
    const auto i = static_cast<std::size_t>(next - arcs_.begin());
    const double a0 = arcs_[i - 1], a1 = arcs_[i];
    return widths_[i - 1] + (arc - a0) / (a1 - a0) * (widths_[i] - widths_[i - 1]);
}

namespace {

// Closer than this, two points count as one place.
constexpr double samePlace = 1e-3;

double length(QPointF v) {
    return std::hypot(v.x(), v.y());
}

// Written as a + s (b - a): equal coordinates stay exactly equal (a straight horizontal or
// vertical stroke stays on its row or column).
QPointF lerp(QPointF a, QPointF b, double s) {
    return {a.x() + s * (b.x() - a.x()), a.y() + s * (b.y() - a.y())};
}

// The turn from direction a to direction b, in radians (0 to pi).
double turn(QPointF a, QPointF b) {
    const double la = length(a), lb = length(b);
    if (la < samePlace || lb < samePlace) return 0;
    const double c = (a.x() * b.x() + a.y() * b.y()) / (la * lb);
    return std::acos(std::clamp(c, -1.0, 1.0));
}

bool isCorner(const std::vector<Vertex>& v, std::size_t j) {
    if (j == 0 || j + 1 >= v.size()) return false;
    const QPointF in = v[j].at - v[j - 1].at, out = v[j + 1].at - v[j].at;
    if (length(in) < samePlace || length(out) < samePlace) return true;
    return turn(in, out) > cornerTurnDegrees * std::numbers::pi / 180;
}

// The point at parameter t of the centripetal Catmull-Rom curve from p1 to p2 (Barry and
// Goldman's pyramid of interpolations), with knots t0 = 0 < t1 < t2 < t3.
QPointF catmullRom(const QPointF (&p)[4], const double (&k)[4], double t) {
    const QPointF a1 = lerp(p[0], p[1], (t - k[0]) / (k[1] - k[0]));
    const QPointF a2 = lerp(p[1], p[2], (t - k[1]) / (k[2] - k[1]));
    const QPointF a3 = lerp(p[2], p[3], (t - k[2]) / (k[3] - k[2]));
    const QPointF b1 = lerp(a1, a2, (t - k[0]) / (k[2] - k[0]));
    const QPointF b2 = lerp(a2, a3, (t - k[1]) / (k[3] - k[1]));
    return lerp(b1, b2, (t - k[1]) / (k[2] - k[1]));
}

} // namespace

void appendSegment(const std::vector<Vertex>& v, std::size_t i, const WidthProfile& widths,
                   double scale, bool withStart, bool openEnd, std::vector<InkNode>& out) {
    const Vertex& from = v[i];
    const Vertex& to = v[i + 1];
    const QPointF p1 = from.at, p2 = to.at;
    const double chord = length(p2 - p1);
    if (chord < samePlace) {
        if (withStart) out.push_back({p1, widths.at(from.arc)});
        out.push_back({p2, widths.at(to.arc)});
        return;
    }
    // The neighbours; at an end or a corner, the mirror image of the other end, which makes
    // the curve leave along the chord.
    QPointF p0 = p1 - (p2 - p1), p3 = p2 + (p2 - p1);
    if (i > 0 && !isCorner(v, i) && length(p1 - v[i - 1].at) >= samePlace) p0 = v[i - 1].at;
    if (!openEnd && i + 2 < v.size() && !isCorner(v, i + 1) &&
        length(v[i + 2].at - p2) >= samePlace)
        p3 = v[i + 2].at;
    const QPointF p[4] = {p0, p1, p2, p3};
    double k[4] = {0, 0, 0, 0};
    for (int j = 1; j < 4; ++j)
        k[j] = k[j - 1] + std::sqrt(length(p[j] - p[j - 1]));

    // Pieces short enough, and at most 10 degrees of turn each.
    const double bend = turn(p1 - p0, p3 - p2);
    const int byLength = static_cast<int>(std::ceil(chord / (longestPiece * scale)));
    const int byTurn = static_cast<int>(std::ceil(bend / (10 * std::numbers::pi / 180)));
    const int pieces = std::clamp(std::max(byLength, byTurn), 1, 1 << 16);
    for (int n = withStart ? 0 : 1; n <= pieces; ++n) {
        const double s = static_cast<double>(n) / pieces;
        const QPointF at = n == 0        ? p1
                           : n == pieces ? p2
                                         : catmullRom(p, k, k[1] + s * (k[2] - k[1]));
        out.push_back({at, widths.at(from.arc + s * (to.arc - from.arc))});
    }
}

} // namespace inkcurve

using namespace inkcurve;

namespace {

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a, ap = p - a;
    const double ll = ab.x() * ab.x() + ab.y() * ab.y();
    if (ll <= 0) return std::hypot(ap.x(), ap.y());
    const double t = std::clamp((ap.x() * ab.x() + ap.y() * ab.y()) / ll, 0.0, 1.0);
    return std::hypot(ap.x() - t * ab.x(), ap.y() - t * ab.y());
}

// Ramer-Douglas-Peucker: the vertices that keep every other within tolerance of the
// polyline through them (measured to its pieces, so that a stroke doubling back keeps its
// turn). The ends are always kept.
std::vector<Vertex> simplified(const std::vector<Vertex>& v, double tolerance) {
    if (v.size() <= 2) return v;
    std::vector<bool> keep(v.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> todo{{0, v.size() - 1}};
    while (!todo.empty()) {
        const auto [a, b] = todo.back();
        todo.pop_back();
        double farthest = 0;
        std::size_t at = a;
        for (std::size_t i = a + 1; i < b; ++i) {
            const double d = distanceToSegment(v[i].at, v[a].at, v[b].at);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (farthest > tolerance) {
            keep[at] = true;
            todo.emplace_back(a, at);
            todo.emplace_back(at, b);
        }
    }
    std::vector<Vertex> out;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (keep[i]) out.push_back(v[i]);
    return out;
}

std::vector<InkNode> nodesThrough(const std::vector<Vertex>& v, const WidthProfile& widths,
                                  double scale) {
    std::vector<InkNode> out;
    if (v.size() == 1) {
        out.push_back({v.front().at, widths.at(v.front().arc)});
        return out;
    }
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        appendSegment(v, i, widths, scale, i == 0, false, out);
    return out;
}

// Where the pen turned sharply (by more than finalCornerDegrees between the points an arm's
// length before and after, measured along the stroke): the arc of each such turn's sharpest
// point.
std::vector<double> sharpTurns(const std::vector<StrokePoint>& points,
                               const std::vector<double>& along, const std::vector<double>& arms) {
    const std::size_t n = points.size();
    std::vector<double> turnAt(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const double arm = arms[i];
        std::size_t before = i, after = i;
        while (before > 0 && along[i] - along[before] < arm)
            --before;
        while (after + 1 < n && along[after] - along[i] < arm)
            ++after;
        if (along[i] - along[before] < arm || along[after] - along[i] < arm) continue;
        const QPointF here(points[i].at);
        turnAt[i] = turn(here - QPointF(points[before].at), QPointF(points[after].at) - here);
    }
    std::vector<double> out;
    const double least = finalCornerDegrees * std::numbers::pi / 180;
    for (std::size_t i = 0; i < n; ++i) {
        if (turnAt[i] <= least) continue;
        // The sharpest within an arm's length either way (the first of equals).
        bool sharpest = true;
        for (std::size_t j = i; j-- > 0 && along[i] - along[j] < arms[i];)
            if (turnAt[j] >= turnAt[i]) sharpest = false;
        for (std::size_t j = i + 1; j < n && along[j] - along[i] < arms[i]; ++j)
            if (turnAt[j] > turnAt[i]) sharpest = false;
        if (sharpest) out.push_back(along[i]);
    }
    return out;
}

} // namespace

std::vector<InkNode> fitInk(const std::vector<StrokePoint>& points, int width, double scale) {
    if (points.empty()) return {};
    // Where each point lies along the stroke, measured on the filtered points (the raw ones'
    // jitter would lengthen a slow stroke many times over).
    const std::vector<InkSample> filtered = InkFilter::filterAll(points, scale);
    const std::size_t n = points.size();
    std::vector<double> along(n, 0);
    for (std::size_t i = 1; i < n; ++i)
        along[i] = along[i - 1] + length(filtered[i].at - filtered[i - 1].at);
    // Each point's share of the stroke's length, so that where the hand went slowly (many
    // points on a few pixels) the points count no more than where it went fast.
    std::vector<double> share(n, 0);
    for (std::size_t i = 0; i < n; ++i)
        share[i] = (along[std::min(n - 1, i + 1)] - along[i > 0 ? i - 1 : 0]) / 2;

    // The pen's points averaged with their neighbours along the stroke (a Gaussian of
    // finalSmoothing), both ways, so that nothing lags. The window narrows towards the ends,
    // which stay where the pen touched and left the page, and towards the sharp turns, which
    // stay where the pen turned.
    // Where the points lie far apart (a quick stroke), their jitter is averaged over as many of
    // them as where they lie close.
    std::vector<double> sigmas(n, finalSmoothing * scale), arms(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t a = i > 1 ? i - 2 : 0, b = std::min(n - 1, i + 2);
        if (b > a)
            sigmas[i] = std::max(sigmas[i], (along[b] - along[a]) / static_cast<double>(b - a));
        arms[i] = 2 * sigmas[i];
    }
    const std::vector<double> turns = sharpTurns(points, along, arms);
    std::vector<Vertex> places;
    WidthProfile widths;
    std::size_t lo = 0, hi = 0, nextTurn = 0;
    double lastTurn = along[0];
    for (std::size_t i = 0; i < n; ++i) {
        while (nextTurn < turns.size() && turns[nextTurn] < along[i])
            lastTurn = turns[nextTurn++];
        const double ahead = nextTurn < turns.size() ? turns[nextTurn] : along[n - 1];
        const double s = sigmas[i];
        const double reach = std::min({3 * s, along[i] - lastTurn, ahead - along[i]});
        // The window [lo, hi] within reach either way (the reach changes from point to point).
        while (along[i] - along[lo] > reach)
            ++lo;
        while (lo > 0 && along[i] - along[lo - 1] <= reach)
            --lo;
        hi = std::max(hi, i);
        while (hi > i && along[hi] - along[i] > reach)
            --hi;
        while (hi + 1 < n && along[hi + 1] - along[i] <= reach)
            ++hi;
        // Summed as differences from the point itself, so that a coordinate all the points
        // share comes out exactly (a straight horizontal stroke stays on its row).
        double wsum = 0, dx = 0, dy = 0;
        for (std::size_t j = lo; j <= hi; ++j) {
            const double d = along[j] - along[i];
            const double w = (share[j] + 1e-9) * std::exp(-d * d / (2 * s * s));
            wsum += w;
            dx += w * (points[j].at.x() - points[i].at.x());
            dy += w * (points[j].at.y() - points[i].at.y());
        }
        const QPointF at(points[i].at.x() + dx / wsum, points[i].at.y() + dy / wsum);
        // The width is the point's own: a pen's pressure has no jitter worth averaging, and a
        // pen pressed harder in place keeps the widest width it reached, as it was drawn.
        const double w = inkWidth(width, static_cast<double>(points[i].pressure));
        double arc = 0;
        if (!places.empty()) {
            const double step = length(at - places.back().at);
            arc = places.back().arc + (step < samePlace ? 0 : step);
        }
        widths.add(arc, w);
        if (places.empty() || arc > places.back().arc) places.push_back({at, arc});
    }
    return nodesThrough(simplified(places, simplifyTolerance * scale), widths, scale);
}

std::vector<InkNode> inkThrough(const std::vector<QPointF>& points, double width, double scale) {
    std::vector<Vertex> places;
    WidthProfile widths;
    double arc = 0;
    for (const QPointF& p : points) {
        if (!places.empty()) {
            const double step = length(p - places.back().at);
            if (step < samePlace) continue;
            arc += step;
        }
        places.push_back({p, arc});
    }
    if (places.empty()) return {};
    widths.add(0, width);
    return nodesThrough(places, widths, scale);
}

LiveInkCurve::LiveInkCurve(int width, double scale)
    : width_(width), scale_(scale > 0 ? scale : 1), filter_(scale_) {}

LiveInkCurve::Update LiveInkCurve::add(const StrokePoint& point) {
    const InkSample s = filter_.add(point);
    const double w = inkWidth(width_, s.pressure);
    Update u;
    if (vertices_.empty()) {
        vertices_.push_back({s.at, 0});
        widths_.add(0, w);
        lastFiltered_ = s.at;
        lastWidth_ = w;
        u.tail.push_back({s.at, w});
        return u;
    }
    arc_ += length(s.at - lastFiltered_);
    lastFiltered_ = s.at;
    lastWidth_ = w;
    const Vertex last = vertices_.back();
    if (length(s.at - last.at) >= minLiveStep * scale_) {
        vertices_.push_back({s.at, std::max(arc_, last.arc)});
        widths_.add(vertices_.back().arc, w);
    } else if (w > widths_.at(last.arc)) {
        widths_.add(last.arc, w); // pressed harder nearly in place: the point's dot grows
    }

    // Every piece whose both ends' neighbours are known is drawn for good.
    while (settledSegments_ + 2 < vertices_.size()) {
        if (anySettled_ && u.settled.empty()) u.settled.push_back(lastSettled_);
        appendSegment(vertices_, settledSegments_, widths_, scale_, !anySettled_, false, u.settled);
        anySettled_ = true;
        lastSettled_ = u.settled.back();
        ++settledSegments_;
    }

    // The tail: the piece to the newest point as it would end there, and on to the filter's
    // latest point where that was too close to keep.
    if (anySettled_)
        u.tail.push_back(lastSettled_);
    else
        u.tail.push_back({vertices_.front().at, widths_.at(0)});
    if (settledSegments_ + 1 < vertices_.size())
        appendSegment(vertices_, settledSegments_, widths_, scale_, false, true, u.tail);
    if (length(lastFiltered_ - vertices_.back().at) >= samePlace)
        u.tail.push_back({lastFiltered_, lastWidth_});
    return u;
}
