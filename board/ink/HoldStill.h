#pragma once
// The hand held still at the end of a stroke, before lifting: the sign that a rough shape is
// to become a clean one (ShapeRecognizer.h). Still is within holdRadius (4 pixels at 100 %,
// scaled with the screen) of the last point, for holdMs (half a second).
//
// The window checks after every move and, as no move comes while the pen rests, once more by a
// timer holdMs after the latest move that left the circle.

#include "Stroke.h"

#include <cstdint>
#include <vector>

namespace hold {
inline constexpr double radius = 4;
inline constexpr std::int64_t ms = 500;
} // namespace hold

// The time of the earliest point from which every later one lies within radius (already at the
// screen's scale) of the last point; the last point's own time when the one before lies
// outside. 0 for no points.
std::int64_t stillSince(const std::vector<StrokePoint>& points, double radius);

// Whether the stroke went somewhere (a point beyond the circle) and then stayed still in it
// for hold::ms up to nowMs.
bool heldStill(const std::vector<StrokePoint>& points, std::int64_t nowMs, double scale);
