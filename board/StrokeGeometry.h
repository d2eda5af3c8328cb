#pragma once
// Where a stroke's ink lies, from its record: for picking a stroke up (a click near its ink,
// a rectangle around it, the stroke eraser's square), and a box sure to hold every pixel it
// paints (for a stroke moved or resized, whose canvas never reported its areas).
//
// The ink is the stroke's figure with its width: a pen's or highlighter's polyline, a line
// with its barbs, a rectangle's or ellipse's outline (and inside, filled), a mark's circle, a
// text's cell. What an eraser took from it is left out of a click's hit.

#include "Replay.h"
#include "Stroke.h"

#include <QPointF>
#include <QRect>

namespace strokeGeometry {

// Whether the stroke can be picked up: drawn (not an eraser, palm or clearing).
bool isSelectable(const Stroke& s);
// How far the point lies from the stroke's ink, in picture pixels (0 on or inside it).
double distanceToInk(const Stroke& s, QPointF p);
// The box of its ink (the figure and its width), the text's cell.
QRect inkBounds(const Stroke& s);
// A box sure to hold every pixel drawing the stroke changes.
QRect paintBounds(const Stroke& s);
// Whether its ink comes within reach of the segment from a to b (the stroke eraser's way).
bool inkNearSegment(const Stroke& s, QPointF a, QPointF b, double reach);

} // namespace strokeGeometry
