#pragma once
// A rough shape drawn in one stroke, held still at its end (HoldStill.h), recognised as the
// clean shape it is close to: a straight line, an arrow (a line with a hook at one end), a
// triangle, a rectangle or an ellipse. What comes back is the shape's parameters; the stroke
// that draws it is the caller's to make.
//
// How close is close, relative to the stroke's size (the longer side of the box around it):
//   - any shape: at least 12 pixels across (at 100 %, scaled with the screen);
//   - a line: every point within 6 % of the line's length of the straight line between its
//     ends, and the stroke no more than 20 % longer than that line (it never doubles back);
//   - an arrow: a straight shaft and, at one end, a hook (or two barbs, drawn out from its tip
//     and back), each straight, 8 % to 60 % of the shaft's length, turned back against the
//     shaft by 10 to 75 degrees;
//   - closed shapes: the stroke ends within 20 % of the size of where it began (or passes it)
//     and goes round once;
//   - a triangle or a rectangle: three or four corners, the stroke within 4 % of the size of
//     their outline on average and 10 % at most; a rectangle's corners within 22 degrees of a
//     right angle (it comes back as a true rectangle, turned as drawn, or straight when within
//     8 degrees of the axes);
//   - an ellipse: the stroke within 6 % of its radius on average and 16 % at most (a circle
//     when its radii differ by less than 10 %; straight when within 8 degrees of the axes);
//     where the points lie as close to a polygon as to the ellipse, the polygon is taken.
// Never recognised: a spiral, a scribble or a zigzag, a stroke going round twice, a polygon of
// five corners or more, an open curve, anything smaller or further off than the above.

#include "Stroke.h"

#include <QPointF>
#include <QSizeF>
#include <optional>
#include <vector>

enum class ShapeKind { Line, Arrow, Triangle, Rectangle, Ellipse };

struct RecognizedShape {
    ShapeKind kind = ShapeKind::Line;
    // A line: its ends, where the stroke began first. An arrow: its tail, then its tip (where
    // the head is). A triangle or a rectangle: its corners in the order drawn, from the one
    // nearest where the stroke began.
    std::vector<QPointF> points;
    // An arrow: whether the stroke drew the head at its end (or first, at its start).
    bool headAtEnd = true;
    // A rectangle or an ellipse: its centre, half sides (or radii) along its own axes, and the
    // angle of its first axis from the x axis, in degrees (clockwise on the screen, 0 to 90).
    QPointF centre;
    QSizeF radii;
    double angleDegrees = 0;
};

// What may be recognised: the highlighter straightens to a line only.
enum class ShapeChoice { All, LineOnly };

// The shape the stroke's points are close to, or none. The points still at the end (the hold)
// count as one. scale: the screen's.
std::optional<RecognizedShape> recognizeShape(const std::vector<StrokePoint>& points,
                                              ShapeChoice choice = ShapeChoice::All,
                                              double scale = 1);
