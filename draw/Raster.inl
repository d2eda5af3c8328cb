// Template part of Raster.h.

#include "WideInt.h"

#include <algorithm>

namespace raster {

inline Wide ceilDivWide(Wide a, Wide b) { // b > 0
    const Wide d = a / b;
    return (a % b != 0 && a > 0) ? d + 1 : d;
}

template <typename Plot> void thinLine(QPoint a, QPoint b, int width, int height, Plot&& plot) {
    const std::int64_t dx = std::int64_t{b.x()} - a.x();
    const std::int64_t dy = std::int64_t{b.y()} - a.y();
    if (dx == 0 && dy == 0) return;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Major axis m, minor axis n; both as (start, delta, limit).
    const std::int64_t m0 = xMajor ? a.x() : a.y();
    const std::int64_t n0 = xMajor ? a.y() : a.x();
    const std::int64_t dm = xMajor ? dx : dy;
    const std::int64_t dn = xMajor ? dy : dx;
    const std::int64_t mLimit = xMajor ? width : height;
    const std::int64_t nLimit = xMajor ? height : width;
    const std::int64_t step = dm > 0 ? 1 : -1;
    const std::int64_t length = dm > 0 ? dm : -dm;

    // Steps t in [0, length) with m = m0 + step*t inside [0, mLimit).
    std::int64_t tLo = 0, tHi = length - 1;
    if (step > 0) {
        tLo = std::max(tLo, -m0);
        tHi = std::min(tHi, mLimit - 1 - m0);
    } else {
        tLo = std::max(tLo, m0 - (mLimit - 1));
        tHi = std::min(tHi, m0);
    }
    // n = n0 + ceil((2*dn*(m - m0) - dm) / (2*dm)); multiplying numerator and denominator by
    // sign(dm) gives ceil((2*dn*t - |dm|) / (2*|dm|)). 128 bits: coordinates may be extreme.
    const Wide q = 2 * Wide{length};
    for (std::int64_t t = tLo; t <= tHi; ++t) {
        const Wide p = 2 * Wide{dn} * t - length;
        const std::int64_t n = n0 + static_cast<std::int64_t>(ceilDivWide(p, q));
        if (n < 0 || n >= nLimit) continue;
        const std::int64_t m = m0 + step * t;
        if (xMajor)
            plot(static_cast<int>(m), static_cast<int>(n));
        else
            plot(static_cast<int>(n), static_cast<int>(m));
    }
}

} // namespace raster
