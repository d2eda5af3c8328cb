#include "EllipseSteps.h"

#include <algorithm>
#include <cmath>

namespace raster {

namespace {
// Rows walked before the wanted one when the walk is entered in the middle.
constexpr std::int64_t catchUpRows = 4;
} // namespace

EllipseSteps::EllipseSteps(std::int64_t ew, std::int64_t eh) {
    a_ = ew - 1;
    b_ = eh - 1;
    const Wide bOdd = (eh - 1) % 2;
    asq_ = 8 * a_ * a_;
    bsq_ = 8 * b_ * b_;
    dx0_ = 4 * b_ * b_ * (1 - a_);
    dy0_ = 4 * a_ * a_ * (1 + bOdd);
    err0_ = dx0_ + dy0_ + a_ * a_ * bOdd;
    falling_ = (ew - 2) / 2; // dx(i) <= 0 for i <= (a - 1) / 2
}

Wide EllipseSteps::errOfRow(std::int64_t j) const {
    const Wide wj = j;
    return err0_ + wj * dy0_ + asq_ / 2 * wj * (wj + 1);
}

Wide EllipseSteps::errAlongRow(std::int64_t i) const {
    const Wide wi = i;
    return wi * (dx0_ + bsq_ / 2 * (wi + 1));
}

bool EllipseSteps::xMoves(std::int64_t i, std::int64_t j) const {
    return 2 * (errOfRow(j) + errAlongRow(i)) >= dx0_ + bsq_ * i;
}

std::int64_t EllipseSteps::firstYMove(Wide rowErr, Wide dy) const {
    // 2 (rowErr + errAlongRow(i)) <= dy is i^2 + (2 - a) i - d <= 0 with d = (dy - 2 rowErr) /
    // 8b^2: from the smaller root on (taken in the form that does not cancel).
    const double c = double(a_ - 2), d = double(dy - 2 * rowErr) / double(bsq_);
    const double disc = c * c + 4 * d;
    if (!(disc >= 0)) return INT64_MAX;
    const double denom = c + std::sqrt(disc);
    const double root = denom > 0 ? -2 * d / denom : 0;
    if (!(root < 0x1p62)) return INT64_MAX;
    return root <= 0 ? 0 : static_cast<std::int64_t>(std::ceil(root));
}

std::int64_t EllipseSteps::rowEnd(std::int64_t iFirst, std::int64_t j, std::int64_t cap) const {
    const Wide rowErr = errOfRow(j), dy = dy0_ + asq_ * j;
    auto yMoves = [&](std::int64_t i) { return 2 * (rowErr + errAlongRow(i)) <= dy; };
    std::int64_t i = iFirst;
    if (i < cap && i <= falling_ && !yMoves(i)) {
        // Where err falls, "y moves" turns true once and stays true. The continuous root is
        // checked exactly and nearly always is the answer; otherwise gallop, then halve.
        const std::int64_t last = falling_ < cap ? falling_ : cap;
        std::int64_t lo = i, hi = -1; // !yMoves(lo), yMoves(hi)
        // Most rows of a small figure end a step on: no guess needed there.
        if (lo < last && yMoves(lo + 1)) return lo + 1;
        const std::int64_t guess = std::min(std::max(firstYMove(rowErr, dy), lo + 1), last);
        if (guess > lo) {
            if (!yMoves(guess))
                lo = guess;
            else if (guess - 1 == lo || !yMoves(guess - 1))
                return guess;
            else
                hi = guess - 1;
        }
        if (hi < 0) {
            std::int64_t step = 1;
            while (step <= last - lo && !yMoves(lo + step)) {
                lo += step;
                step *= 2;
            }
            hi = step <= last - lo ? lo + step : last;
            if (hi <= lo || !yMoves(hi)) hi = -1;
        }
        if (hi >= 0) {
            while (hi - lo > 1) {
                const std::int64_t mid = lo + (hi - lo) / 2;
                (yMoves(mid) ? hi : lo) = mid;
            }
            return hi;
        }
        i = last;
    }
    // Past the falling part (the last column or two of the quadrant): step as the walk does.
    while (i < cap && !yMoves(i)) {
        if (!xMoves(i, j)) return cap; // neither moves: the walk is over
        ++i;
    }
    return i < cap ? i : cap;
}

std::int64_t EllipseSteps::rowStart(std::int64_t j, std::int64_t cap) const {
    std::int64_t row = 0, i = 0;
    if (j > catchUpRows) {
        // The first point of an earlier row where y moves lies on or behind the walk.
        row = j - catchUpRows;
        i = rowEnd(0, row, cap);
        if (i >= cap) return cap;
        i += xMoves(i, row) ? 1 : 0;
        ++row;
    }
    for (; row < j && i < cap; ++row) {
        const std::int64_t end = rowEnd(i, row, cap);
        if (end >= cap) return cap;
        i = end + (xMoves(end, row) ? 1 : 0);
    }
    return i;
}

} // namespace raster
