/*
 * Lays a recognised shape out as polylines, by its kind. Lines, triangles and rectangles reuse the
 * shape's own points, an arrow's head is worked out from its shaft, and an ellipse is sampled from
 * its centre, radii and angle. Closed outlines end on their first point, so the stroke along them
 * joins up.
 */
#include "ShapeLines.h"

#include <algorithm>
#include <cmath>
#include <numbers>

std::vector<std::vector<QPointF>> shapeLines(const RecognizedShape& shape, double arrowLength) {
    std::vector<std::vector<QPointF>> out;
    switch (shape.kind) {
    case ShapeKind::Line:
        out.push_back(shape.points);
        break;
    case ShapeKind::Arrow: {
        const QPointF tail = shape.points.at(0), tip = shape.points.at(1);
        out.push_back({tail, tip});
        const QPointF back = tail - tip;
        const double length = std::hypot(back.x(), back.y());
        // A shaft of no length has no direction to set barbs by, so it comes out without a head.
        if (length <= 0) break;
        const double ux = back.x() / length, uy = back.y() / length;
        // Tail (0, 0), tip (10, 0) and arrowLength 4 give u = (-1, 0) and barbs at (6, 2) and (6,
        // -2).
        const QPointF first = tip + arrowLength * QPointF(ux + uy / 2, uy - ux / 2);
        const QPointF second = tip + arrowLength * QPointF(ux - uy / 2, uy + ux / 2);
        out.push_back({first, tip, second});
        break;
    }
    case ShapeKind::Triangle:
    case ShapeKind::Rectangle: {
        std::vector<QPointF> round = shape.points;
        if (!round.empty()) round.push_back(round.front());
        out.push_back(round);
        break;
    }
    case ShapeKind::Ellipse: {
        const double a = shape.radii.width(), b = shape.radii.height();
        const double angle = shape.angleDegrees * std::numbers::pi / 180;
        const double c = std::cos(angle), s = std::sin(angle);
        // Ramanujan's perimeter, to space the points.
        const double perimeter =
            std::numbers::pi * (3 * (a + b) - std::sqrt((3 * a + b) * (a + 3 * b)));
        const int n = std::max(72, static_cast<int>(std::ceil(perimeter / 2)));
        std::vector<QPointF> round;
        for (int k = 0; k <= n; ++k) {
            // At k = n the angle wraps to 0, so the last point equals the first exactly, with no
            // rounding gap.
            const double t = 2 * std::numbers::pi * (k % n) / n;
            const double x = a * std::cos(t), y = b * std::sin(t);
            round.push_back(shape.centre + QPointF(x * c - y * s, x * s + y * c));
        }
        out.push_back(round);
        break;
    }
    }
    return out;
}
