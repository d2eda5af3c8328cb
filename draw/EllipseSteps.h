#pragma once
// Zingl's integer ellipse stepping, walked row by row and entered at any row, so that a
// figure far larger than the bitmap costs only the rows that reach the bitmap.
//
// The stepping of an ellipse box ew x eh (a = ew - 1, b = eh - 1) starts at the right end of
// the middle row and walks the first quadrant: i counts the steps in x (inwards), j the steps
// in y (outwards). Its error term depends on (i, j) alone:
//   dx(i)  = 4b^2(1 - a) + 8b^2 i,   dy(j) = 4a^2(1 + b%2) + 8a^2 j,
//   err    = dx(0) + dy(0) + a^2(b%2) + i dx(0) + 4b^2 i(i+1) + j dy(0) + 4a^2 j(j+1),
// and from (i, j) x moves when 2 err >= dx(i), y moves when 2 err <= dy(j). Along a row err
// falls as i grows (while dx <= 0), so a row's last point is the first i where y moves: one
// binary search per row. 128 bits hold every term for boxes up to 2^29.
//
// Entering at row j: from the first point of row j - 4 where y would move, the walk is on or
// behind the true one and meets it within a few rows (checked against the full walk for every
// box up to 160 x 160 and random large ones).

#include "WideInt.h"

#include <cstdint>
#include <vector>

namespace raster {

class EllipseSteps {
public:
    // Boxes of 3 .. 2^29 pixels each way.
    EllipseSteps(std::int64_t ew, std::int64_t eh);

    // Row j (j >= 0) of the walk: the first and last i on it. Rows are visited from j0 to j1
    // in order; visit(j, iFirst, iLast) returns false to stop. The walk ends where i passes
    // iLimit (rows after that are not visited; the last row is cut at iLimit). True when the
    // walk ended (rather than stopping at j1 or at the visitor's word).
    template <typename Visit>
    bool rows(std::int64_t j0, std::int64_t j1, std::int64_t iLimit, Visit&& visit) const;

    // The first i of row j, or more than iLimit where the walk ends before row j.
    std::int64_t rowFirst(std::int64_t j, std::int64_t iLimit) const {
        return rowStart(j, iLimit + 1);
    }

private:
    // err(i, j) = errOfRow(j) + errAlongRow(i).
    Wide errOfRow(std::int64_t j) const;
    Wide errAlongRow(std::int64_t i) const;
    bool xMoves(std::int64_t i, std::int64_t j) const;
    // The least i >= 0 where y moves on the row (rowErr = errOfRow(j), dy = dy(j)), from the
    // continuous root: a guess within a step or two, to be checked.
    std::int64_t firstYMove(Wide rowErr, Wide dy) const;
    // The last i of the row that the walk enters at iFirst (at most cap).
    std::int64_t rowEnd(std::int64_t iFirst, std::int64_t j, std::int64_t cap) const;
    // The first i of row j, reached from a few rows above it.
    std::int64_t rowStart(std::int64_t j, std::int64_t cap) const;

    Wide a_, b_, dx0_, dy0_, err0_, bsq_, asq_;
    std::int64_t falling_; // err falls along a row for i <= falling_
};

template <typename Visit>
bool EllipseSteps::rows(std::int64_t j0, std::int64_t j1, std::int64_t iLimit,
                        Visit&& visit) const {
    const std::int64_t cap = iLimit + 1;
    std::int64_t i = rowStart(j0, cap);
    for (std::int64_t j = j0; j <= j1 && i <= iLimit; ++j) {
        const std::int64_t end = rowEnd(i, j, cap);
        if (!visit(j, i, end < iLimit ? end : iLimit)) return false;
        if (end > iLimit) return true;
        i = end + (xMoves(end, j) ? 1 : 0);
    }
    return i > iLimit;
}

} // namespace raster
