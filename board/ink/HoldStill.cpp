/*
 * Tells from a stroke's timed points whether the hand has come to rest: stillSince finds when the
 * rest began, and heldStill compares that with the present time.
 */
#include "HoldStill.h"

#include <cmath>

namespace {
bool within(QPoint a, QPoint b, double radius) {
    const double dx = a.x() - b.x(), dy = a.y() - b.y();
    return dx * dx + dy * dy <= radius * radius;
}
} // namespace

std::int64_t stillSince(const std::vector<StrokePoint>& points, double radius) {
    if (points.empty()) return 0;
    const QPoint last = points.back().at;
    std::size_t first = points.size() - 1;
    // The walk back stops at the first point outside, so an earlier visit to the circle does not
    // count.
    while (first > 0 && within(points[first - 1].at, last, radius))
        --first;
    return points[first].timeMs;
}

bool heldStill(const std::vector<StrokePoint>& points, std::int64_t nowMs, double scale) {
    if (points.size() < 2) return false;
    // A scale of 0 or less counts as 1.
    const double r = hold::radius * (scale > 0 ? scale : 1);
    const QPoint last = points.back().at;
    bool went = false;
    for (const StrokePoint& p : points)
        if (!within(p.at, last, r)) {
            went = true;
            break;
        }
    return went && nowMs - stillSince(points, r) >= hold::ms;
}
