#include "ShapeRecognizer.h"

#include "HoldStill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

using Points = std::vector<QPointF>;
constexpr double pi = std::numbers::pi;
constexpr double degree = pi / 180;
constexpr double inf = std::numeric_limits<double>::infinity();

// The tolerances the header lists, each relative to the stroke's size unless said otherwise.
constexpr double smallest = 12;        // pixels at 100 %
constexpr double lineDeviation = 0.06; // of the line's length
constexpr double lineLonger = 1.2;     // the stroke's length over the line's
constexpr double hookShortest = 0.08;  // of the shaft
constexpr double hookLongest = 0.6;    // of the shaft
constexpr double hookTurnLeast = 10;   // degrees between shaft and hook
constexpr double hookTurnMost = 75;    //
constexpr double closingGap = 0.2;     // where the stroke ends from where it began
constexpr double polygonMean = 0.04;   // the points' distance from the outline
constexpr double polygonMost = 0.10;   //
constexpr double rightAngleSlack = 22; // degrees
constexpr double ellipseMean = 0.06;   // of the ellipse's mean radius
constexpr double ellipseMost = 0.16;   //
constexpr double circleRadii = 0.10;   // radii this close: a circle
constexpr double axisSnap = 8;         // degrees
// How finely the stroke is looked at: points spaced evenly along it.
constexpr int samples = 128;
constexpr int coarseSamples = 32;
// The simplification that finds corners and an arrow's pieces.
constexpr double pieceTolerance = 0.04;
// Turns smaller than this are no corner; corners closer than this (of the size) are one.
constexpr double cornerTurnLeast = 35; // degrees
constexpr double cornersApart = 0.15;

double dot(QPointF a, QPointF b) {
    return a.x() * b.x() + a.y() * b.y();
}
double cross(QPointF a, QPointF b) {
    return a.x() * b.y() - a.y() * b.x();
}
double norm(QPointF a) {
    return std::hypot(a.x(), a.y());
}

double distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a, ap = p - a;
    const double ll = dot(ab, ab);
    if (ll <= 0) return norm(ap);
    const double t = std::clamp(dot(ap, ab) / ll, 0.0, 1.0);
    return norm(ap - t * ab);
}

// The angle at b between the directions to a and to c, in degrees.
double angleAt(QPointF a, QPointF b, QPointF c) {
    const QPointF u = a - b, v = c - b;
    const double nu = norm(u), nv = norm(v);
    if (nu <= 0 || nv <= 0) return 180;
    return std::acos(std::clamp(dot(u, v) / (nu * nv), -1.0, 1.0)) / degree;
}

double pathLength(const Points& p, bool closed) {
    double l = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        l += norm(p[i] - p[i - 1]);
    if (closed && p.size() > 1) l += norm(p.front() - p.back());
    return l;
}

// n points spaced evenly along the path (closed: round to its start again).
Points resampled(const Points& p, int n, bool closed) {
    Points path = p;
    if (closed) path.push_back(p.front());
    const double total = pathLength(path, false);
    if (total <= 0) return Points(static_cast<std::size_t>(n), p.front());
    const double step = total / (closed ? n : n - 1);
    Points out{path.front()};
    std::size_t i = 1;
    double start = 0; // how far along the path path[i - 1] lies
    for (int k = 1; k < n; ++k) {
        const double wanted = k * step;
        while (i < path.size() && start + norm(path[i] - path[i - 1]) < wanted) {
            start += norm(path[i] - path[i - 1]);
            ++i;
        }
        if (i == path.size()) {
            out.push_back(path.back());
            continue;
        }
        const double piece = norm(path[i] - path[i - 1]);
        const double t = piece > 0 ? std::clamp((wanted - start) / piece, 0.0, 1.0) : 0;
        out.push_back(path[i - 1] + t * (path[i] - path[i - 1]));
    }
    if (!closed) out.back() = path.back();
    return out;
}

// A moving average over five neighbours (round the loop when closed): hand jitter out, shape
// kept at this sampling.
Points smoothed(const Points& p, bool closed) {
    const auto n = static_cast<long>(p.size());
    if (n < 5) return p;
    Points out(p.size());
    for (long i = 0; i < n; ++i) {
        QPointF sum;
        int count = 0;
        for (long d = -2; d <= 2; ++d) {
            long j = i + d;
            if (closed)
                j = (j + n) % n;
            else if (j < 0 || j >= n)
                continue;
            sum += p[static_cast<std::size_t>(j)];
            ++count;
        }
        out[static_cast<std::size_t>(i)] = sum / count;
    }
    if (!closed) {
        out.front() = p.front();
        out.back() = p.back();
    }
    return out;
}

// Ramer-Douglas-Peucker over p[a..b]: the indices kept, a and b among them.
std::vector<std::size_t> simplifiedIndices(const Points& p, std::size_t a, std::size_t b,
                                           double tolerance) {
    std::vector<bool> keep(p.size(), false);
    keep[a] = keep[b] = true;
    std::vector<std::pair<std::size_t, std::size_t>> todo{{a, b}};
    while (!todo.empty()) {
        const auto [from, to] = todo.back();
        todo.pop_back();
        double farthest = 0;
        std::size_t at = from;
        for (std::size_t i = from + 1; i < to; ++i) {
            const double d = distanceToSegment(p[i], p[from], p[to]);
            if (d > farthest) {
                farthest = d;
                at = i;
            }
        }
        if (farthest > tolerance) {
            keep[at] = true;
            todo.emplace_back(from, at);
            todo.emplace_back(at, to);
        }
    }
    std::vector<std::size_t> out;
    for (std::size_t i = a; i <= b; ++i)
        if (keep[i]) out.push_back(i);
    return out;
}

// The straight line closest to the points (least squares across it): a point on it and its
// direction.
struct FittedLine {
    QPointF at;
    QPointF direction;
};
FittedLine fitLine(const Points& p, std::size_t from, std::size_t count) {
    QPointF mean;
    for (std::size_t k = 0; k < count; ++k)
        mean += p[(from + k) % p.size()];
    mean /= static_cast<double>(count);
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const QPointF d = p[(from + k) % p.size()] - mean;
        sxx += d.x() * d.x();
        sxy += d.x() * d.y();
        syy += d.y() * d.y();
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    return {mean, QPointF(std::cos(angle), std::sin(angle))};
}

std::optional<QPointF> intersection(const FittedLine& l1, const FittedLine& l2) {
    const double d = cross(l1.direction, l2.direction);
    if (std::abs(d) < 0.2) return std::nullopt; // nearly parallel
    const double t = cross(l2.at - l1.at, l2.direction) / d;
    return l1.at + t * l1.direction;
}

QPointF projected(QPointF p, const FittedLine& l) {
    return l.at + dot(p - l.at, l.direction) * l.direction;
}

double distanceToOutline(QPointF p, const Points& corners) {
    double best = inf;
    for (std::size_t i = 0; i < corners.size(); ++i)
        best = std::min(best, distanceToSegment(p, corners[i], corners[(i + 1) % corners.size()]));
    return best;
}

struct Residual {
    double mean = inf;
    double most = inf;
};
Residual outlineResidual(const Points& q, const Points& corners) {
    Residual r{0, 0};
    for (const QPointF& p : q) {
        const double d = distanceToOutline(p, corners);
        r.mean += d;
        r.most = std::max(r.most, d);
    }
    r.mean /= static_cast<double>(q.size());
    return r;
}

// ---- Lines and arrows

std::optional<RecognizedShape> asLine(const Points& p, double length) {
    const double chord = norm(p.back() - p.front());
    if (chord <= 0 || length > lineLonger * chord) return std::nullopt;
    for (const QPointF& x : p)
        if (distanceToSegment(x, p.front(), p.back()) > lineDeviation * chord) return std::nullopt;
    // The ends on the line that fits the whole stroke best.
    const FittedLine l = fitLine(p, 0, p.size());
    RecognizedShape s;
    s.kind = ShapeKind::Line;
    s.points = {projected(p.front(), l), projected(p.back(), l)};
    return s;
}

// Whether c, drawn after the shaft a-b, is a hook of it at b.
bool isHook(QPointF a, QPointF b, QPointF c) {
    const double shaft = norm(b - a), hook = norm(c - b);
    if (shaft <= 0) return false;
    const double turn = angleAt(a, b, c);
    return hook >= hookShortest * shaft && hook <= hookLongest * shaft && turn >= hookTurnLeast &&
           turn <= hookTurnMost;
}

// An arrow drawn shaft first: its pieces, and whether they make a shaft and its head.
std::optional<std::pair<QPointF, QPointF>> shaftAndHead(const Points& v) {
    if (v.size() < 3 || v.size() > 5) return std::nullopt;
    const QPointF a = v[0], b = v[1];
    const double shaft = norm(b - a);
    if (v.size() == 3) {
        if (isHook(a, b, v[2])) return std::make_pair(a, b);
        return std::nullopt;
    }
    // Out along a barb and back to the tip: the return ends near the tip.
    if (norm(v[3] - b) > 0.2 * shaft || !isHook(a, b, v[2])) return std::nullopt;
    if (v.size() == 4) return std::make_pair(a, b);
    // And out along the other barb, on the shaft's other side.
    if (!isHook(a, b, v[4])) return std::nullopt;
    if (cross(b - a, v[2] - b) * cross(b - a, v[4] - b) >= 0) return std::nullopt;
    return std::make_pair(a, b);
}

std::optional<RecognizedShape> asArrow(const Points& q, double size) {
    const std::vector<std::size_t> kept =
        simplifiedIndices(q, 0, q.size() - 1, pieceTolerance * size);
    Points v;
    for (std::size_t i : kept)
        v.push_back(q[i]);
    for (const bool headAtEnd : {true, false}) {
        Points drawn = v;
        if (!headAtEnd) std::reverse(drawn.begin(), drawn.end());
        if (const auto arrow = shaftAndHead(drawn)) {
            RecognizedShape s;
            s.kind = ShapeKind::Arrow;
            s.points = {arrow->first, arrow->second};
            s.headAtEnd = headAtEnd;
            return s;
        }
    }
    return std::nullopt;
}

// ---- Closed shapes

// The corners of a closed outline: indices into q, in order.
std::vector<std::size_t> cornersOf(const Points& q, double size) {
    // Simplified in two halves: from the first point to the one farthest from it, and back.
    std::size_t far = 0;
    for (std::size_t i = 1; i < q.size(); ++i)
        if (norm(q[i] - q[0]) > norm(q[far] - q[0])) far = i;
    if (far == 0) return {};
    Points loop = q;
    loop.push_back(q.front());
    std::vector<std::size_t> c = simplifiedIndices(loop, 0, far, 0.05 * size);
    const std::vector<std::size_t> back =
        simplifiedIndices(loop, far, loop.size() - 1, 0.05 * size);
    c.insert(c.end(), back.begin() + 1, back.end() - 1); // the loop's end is its start again

    // Corners that turn little are none; corners close together are one, the middle way.
    for (bool changed = true; changed && c.size() >= 3;) {
        changed = false;
        for (std::size_t k = 0; k < c.size() && c.size() >= 3; ++k) {
            const std::size_t prev = c[(k + c.size() - 1) % c.size()], next = c[(k + 1) % c.size()];
            if (180 - angleAt(q[prev], q[c[k]], q[next]) < cornerTurnLeast) {
                c.erase(c.begin() + static_cast<long>(k));
                changed = true;
                break;
            }
            if (norm(q[next] - q[c[k]]) < cornersApart * size) {
                const std::size_t n = q.size();
                const std::size_t span = (next + n - c[k]) % n;
                const std::size_t middle = (c[k] + span / 2) % n;
                const std::size_t nextAt = (k + 1) % c.size();
                c[k] = middle;
                c.erase(c.begin() + static_cast<long>(nextAt));
                std::sort(c.begin(), c.end());
                changed = true;
                break;
            }
        }
    }
    return c;
}

// The polygon through the corners, its sides fitted to the points between them (away from the
// corners, where a hand rounds them).
Points polygonThrough(const Points& q, const std::vector<std::size_t>& c) {
    const std::size_t n = q.size(), k = c.size();
    std::vector<FittedLine> sides;
    for (std::size_t i = 0; i < k; ++i) {
        const std::size_t from = c[i], span = (c[(i + 1) % k] + n - from) % n;
        const std::size_t skip = span * 15 / 100;
        if (span < 2 * skip + 2)
            sides.push_back({q[from], q[c[(i + 1) % k]] - q[from]});
        else
            sides.push_back(fitLine(q, from + skip, span - 2 * skip));
    }
    Points corners;
    for (std::size_t i = 0; i < k; ++i) {
        const auto at = intersection(sides[(i + k - 1) % k], sides[i]);
        corners.push_back(at ? *at : q[c[i]]);
    }
    return corners;
}

// The corners from the one nearest where the stroke began, in the order drawn.
Points fromStart(const Points& corners, QPointF start) {
    std::size_t first = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        if (norm(corners[i] - start) < norm(corners[first] - start)) first = i;
    Points out;
    for (std::size_t i = 0; i < corners.size(); ++i)
        out.push_back(corners[(first + i) % corners.size()]);
    return out;
}

QPointF rotated(QPointF p, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {p.x() * c - p.y() * s, p.x() * s + p.y() * c};
}

// A true rectangle from four corners near one: the sides' mean direction, snapped to the axes
// when close; the sides' mean lengths.
std::optional<RecognizedShape> asRectangle(const Points& corners, const Points& q, double size) {
    for (std::size_t i = 0; i < 4; ++i)
        if (std::abs(angleAt(corners[(i + 3) % 4], corners[i], corners[(i + 1) % 4]) - 90) >
            rightAngleSlack)
            return std::nullopt;
    // The mean of the sides' directions, each taken modulo a right angle.
    double sx = 0, sy = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const QPointF d = corners[(i + 1) % 4] - corners[i];
        const double a = 4 * std::atan2(d.y(), d.x());
        sx += std::cos(a);
        sy += std::sin(a);
    }
    double angle = std::atan2(sy, sx) / 4; // -45 to 45 degrees
    if (std::abs(angle) <= axisSnap * degree) angle = 0;
    QPointF centre;
    for (const QPointF& c : corners)
        centre += c / 4;
    // In the rectangle's own frame: the mean of each side's two corners.
    double half[2] = {0, 0};
    for (const QPointF& c : corners) {
        const QPointF f = rotated(c - centre, -angle);
        half[0] += std::abs(f.x()) / 4;
        half[1] += std::abs(f.y()) / 4;
    }
    Points clean;
    for (const QPointF& c : corners) {
        const QPointF f = rotated(c - centre, -angle);
        clean.push_back(
            centre +
            rotated(QPointF(std::copysign(half[0], f.x()), std::copysign(half[1], f.y())), angle));
    }
    const Residual r = outlineResidual(q, clean);
    if (r.mean > polygonMean * size || r.most > polygonMost * size) return std::nullopt;
    RecognizedShape s;
    s.kind = ShapeKind::Rectangle;
    s.points = fromStart(clean, q.front());
    s.centre = centre;
    double degrees = angle / degree;
    double w = half[0], h = half[1];
    if (degrees < 0) {
        degrees += 90;
        std::swap(w, h);
    }
    s.radii = QSizeF(w, h);
    s.angleDegrees = degrees;
    return s;
}

struct Ellipse {
    QPointF centre;
    double a = 0, b = 0, angle = 0; // radii along its axes; the first axis's angle
};

// How far out (above 1) or in the point lies: 1 on the ellipse.
double ellipseRatio(const Ellipse& e, QPointF p) {
    const QPointF f = rotated(p - e.centre, -e.angle);
    return std::hypot(f.x() / e.a, f.y() / e.b);
}

// Least squares on the points' ratios (Gauss-Newton with a little damping), from the
// points' centre, their spread's axes and radii that spread gives.
Ellipse fitEllipse(const Points& q) {
    Ellipse e;
    for (const QPointF& p : q)
        e.centre += p / static_cast<double>(q.size());
    double sxx = 0, sxy = 0, syy = 0;
    for (const QPointF& p : q) {
        const QPointF d = p - e.centre;
        sxx += d.x() * d.x();
        sxy += d.x() * d.y();
        syy += d.y() * d.y();
    }
    const double n = static_cast<double>(q.size());
    e.angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    double va = 0, vb = 0;
    for (const QPointF& p : q) {
        const QPointF f = rotated(p - e.centre, -e.angle);
        va += f.x() * f.x() / n;
        vb += f.y() * f.y() / n;
    }
    e.a = std::max(1.0, std::sqrt(2 * va));
    e.b = std::max(1.0, std::sqrt(2 * vb));

    auto params = [](const Ellipse& x) {
        return std::array<double, 5>{x.centre.x(), x.centre.y(), x.a, x.b, x.angle};
    };
    auto fromParams = [](const std::array<double, 5>& v) {
        return Ellipse{QPointF(v[0], v[1]), std::max(1.0, v[2]), std::max(1.0, v[3]), v[4]};
    };
    for (int iteration = 0; iteration < 12; ++iteration) {
        const std::array<double, 5> x = params(e);
        std::array<std::array<double, 6>, 5> m{}; // the normal equations, right side last
        for (const QPointF& p : q) {
            const double r = ellipseRatio(e, p) - 1;
            std::array<double, 5> j{};
            for (std::size_t k = 0; k < 5; ++k) {
                std::array<double, 5> y = x;
                const double h = k == 4 ? 1e-5 : 1e-4 * std::max(1.0, std::abs(x[k]));
                y[k] += h;
                j[k] = (ellipseRatio(fromParams(y), p) - 1 - r) / h;
            }
            for (std::size_t row = 0; row < 5; ++row) {
                for (std::size_t col = 0; col < 5; ++col)
                    m[row][col] += j[row] * j[col];
                m[row][5] -= j[row] * r;
            }
        }
        for (std::size_t k = 0; k < 5; ++k)
            m[k][k] *= 1.001;
        // Gaussian elimination with partial pivoting.
        for (std::size_t col = 0; col < 5; ++col) {
            std::size_t pivot = col;
            for (std::size_t row = col + 1; row < 5; ++row)
                if (std::abs(m[row][col]) > std::abs(m[pivot][col])) pivot = row;
            std::swap(m[col], m[pivot]);
            if (std::abs(m[col][col]) < 1e-12) return e;
            for (std::size_t row = col + 1; row < 5; ++row) {
                const double f = m[row][col] / m[col][col];
                for (std::size_t k = col; k < 6; ++k)
                    m[row][k] -= f * m[col][k];
            }
        }
        std::array<double, 5> step{};
        for (std::size_t row = 5; row-- > 0;) {
            double s = m[row][5];
            for (std::size_t k = row + 1; k < 5; ++k)
                s -= m[row][k] * step[k];
            step[row] = s / m[row][row];
        }
        std::array<double, 5> y = x;
        double moved = 0;
        for (std::size_t k = 0; k < 5; ++k) {
            y[k] += step[k];
            moved += std::abs(step[k]);
        }
        e = fromParams(y);
        if (moved < 1e-6) break;
    }
    return e;
}

// How far the points lie from the ellipse, along the rays from its centre.
Residual ellipseResidual(const Ellipse& e, const Points& q) {
    Residual r{0, 0};
    for (const QPointF& p : q) {
        const double ratio = ellipseRatio(e, p);
        const double d = ratio > 0 ? norm(p - e.centre) * std::abs(1 - 1 / ratio) : e.a;
        r.mean += d;
        r.most = std::max(r.most, d);
    }
    r.mean /= static_cast<double>(q.size());
    return r;
}

RecognizedShape ellipseShape(Ellipse e) {
    double degrees = std::remainder(e.angle / degree, 180.0); // -90 to 90
    double a = e.a, b = e.b;
    if (degrees < 0) {
        degrees += 90;
        std::swap(a, b);
    }
    if (std::abs(a - b) < circleRadii * std::max(a, b)) {
        a = b = (a + b) / 2;
        degrees = 0;
    } else if (degrees <= axisSnap) {
        degrees = 0;
    } else if (degrees >= 90 - axisSnap) {
        degrees = 0;
        std::swap(a, b);
    }
    RecognizedShape s;
    s.kind = ShapeKind::Ellipse;
    s.centre = e.centre;
    s.radii = QSizeF(a, b);
    s.angleDegrees = degrees;
    return s;
}

// The turns along a closed outline, in radians: their sum (a multiple of 2 pi) and the sum of
// their sizes.
std::pair<double, double> turning(const Points& q) {
    double total = 0, sizes = 0;
    const std::size_t n = q.size();
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF in = q[i] - q[(i + n - 1) % n], out = q[(i + 1) % n] - q[i];
        const double t = std::atan2(cross(in, out), dot(in, out));
        total += t;
        sizes += std::abs(t);
    }
    return {total, sizes};
}

std::optional<RecognizedShape> asClosed(const Points& p, double size) {
    // Where the stroke comes nearest its start in its last part: the outline ends there (a
    // stroke that passes its start goes no further).
    const double total = pathLength(p, false);
    double along = 0, nearest = inf;
    std::size_t end = p.size() - 1;
    for (std::size_t i = 1; i < p.size(); ++i) {
        along += norm(p[i] - p[i - 1]);
        if (along < 0.7 * total) continue;
        const double d = norm(p[i] - p.front());
        if (d < nearest) {
            nearest = d;
            end = i;
        }
    }
    if (nearest > closingGap * size) return std::nullopt;
    const Points loop(p.begin(), p.begin() + static_cast<long>(end) + 1);
    if (pathLength(loop, true) < 2 * size) return std::nullopt;
    // Whether it goes round once, seen coarsely (a hand's jitter would add turns of its own).
    const auto [turns, turnSizes] = turning(smoothed(resampled(loop, coarseSamples, true), true));
    const Points q = smoothed(resampled(loop, samples, true), true);
    if (std::abs(std::abs(turns) - 2 * pi) > pi / 2 || turnSizes > 3.5 * pi) return std::nullopt;

    const Ellipse e = fitEllipse(q);
    const Residual byEllipse = ellipseResidual(e, q);
    const std::vector<std::size_t> c = cornersOf(q, size);
    if (c.size() >= 3) {
        const Points corners = polygonThrough(q, c);
        const Residual byPolygon = outlineResidual(q, corners);
        if (byPolygon.mean <= byEllipse.mean) {
            if (byPolygon.mean > polygonMean * size || byPolygon.most > polygonMost * size)
                return std::nullopt;
            if (corners.size() == 4) return asRectangle(corners, q, size);
            if (corners.size() != 3) return std::nullopt;
            RecognizedShape s;
            s.kind = ShapeKind::Triangle;
            s.points = fromStart(corners, q.front());
            for (const QPointF& x : corners)
                s.centre += x / 3;
            return s;
        }
    }
    const double radius = (e.a + e.b) / 2;
    if (byEllipse.mean > ellipseMean * radius || byEllipse.most > ellipseMost * radius)
        return std::nullopt;
    return ellipseShape(e);
}

} // namespace

std::optional<RecognizedShape> recognizeShape(const std::vector<StrokePoint>& points,
                                              ShapeChoice choice, double scale) {
    if (scale <= 0) scale = 1;
    // The points still at the end count as one: the first of them.
    const double still = hold::radius * scale;
    std::size_t last = points.size();
    if (last == 0) return std::nullopt;
    const QPointF end(points.back().at);
    while (last > 1 && norm(QPointF(points[last - 2].at) - end) <= still)
        --last;
    Points p;
    for (std::size_t i = 0; i < last; ++i) {
        const QPointF x(points[i].at);
        if (p.empty() || x != p.back()) p.push_back(x);
    }
    if (p.size() < 2) return std::nullopt;

    double l = p[0].x(), r = l, t = p[0].y(), b = t;
    for (const QPointF& x : p) {
        l = std::min(l, x.x());
        r = std::max(r, x.x());
        t = std::min(t, x.y());
        b = std::max(b, x.y());
    }
    const double size = std::max(r - l, b - t);
    if (size < smallest * scale) return std::nullopt;
    const double length = pathLength(p, false);

    if (auto line = asLine(p, length)) return line;
    if (choice == ShapeChoice::LineOnly) return std::nullopt;
    const Points q = smoothed(resampled(p, samples, false), false);
    if (auto arrow = asArrow(q, size)) return arrow;
    return asClosed(p, size);
}
