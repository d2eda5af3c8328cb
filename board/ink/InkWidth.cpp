/*
 * Turns pen pressure into stroke width: for width 8, pressure 0 gives 2, 0.5 about 10.6 and 1
 * gives 16.
 */
#include "InkWidth.h"

#include <algorithm>
#include <cmath>

double inkWidth(int width, double pressure) {
    if (pressure < 0) return std::max(1, width);
    const double p = std::clamp(pressure, 0.0, 1.0);
    const double lo = std::max(1.0, std::round(width / 4.0)), hi = 2.0 * width;
    return std::max(1.0, lo + (hi - lo) * std::pow(p, 0.7));
}
