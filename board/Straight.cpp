#include "Straight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

// The line's end: from + length * (cos a, sin a), a its angle rounded to 15°, each coordinate
// rounded to the nearest pixel. The box's corner: from + side * (sign dx, sign dy), side the
// larger of |dx| and |dy| (a zero difference counts as positive).
QPoint straightened(StrokeKind kind, QPoint from, QPoint to) {
    const std::int64_t dx = std::int64_t{to.x()} - from.x(), dy = std::int64_t{to.y()} - from.y();
    if (kind == StrokeKind::Line) {
        if (dx == 0 && dy == 0) return to;
        const double step = std::numbers::pi / 12;
        const double angle =
            std::round(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) / step) * step;
        const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
        return {from.x() + static_cast<int>(std::lround(length * std::cos(angle))),
                from.y() + static_cast<int>(std::lround(length * std::sin(angle)))};
    }
    if (kind == StrokeKind::Rectangle || kind == StrokeKind::Ellipse) {
        const std::int64_t side = std::max(std::abs(dx), std::abs(dy));
        return {static_cast<int>(from.x() + (dx < 0 ? -side : side)),
                static_cast<int>(from.y() + (dy < 0 ? -side : side))};
    }
    return to;
}

int pressedWidth(int width, double pressure) {
    const double p = std::clamp(pressure, 0.0, 1.0);
    const double lo = std::max(1.0, std::round(width / 4.0)), hi = 2.0 * width;
    return static_cast<int>(std::floor(lo + (hi - lo) * std::pow(p, 0.7) + 0.5));
}
