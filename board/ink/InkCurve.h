#pragma once
// The smoothed ink's centre line: a centripetal Catmull-Rom curve through the filtered points
// (InkFilter.h), cut into short straight pieces, each with the stroke's width at its ends.
// Drawn as round cones from node to node (InkCoverage.h), the pieces give the round ends and
// joins; the width goes linearly from node to node, so it never steps.
//
// Centripetal (knots spaced by the square root of the distance) because it passes through every
// point without loops or cusps and bulges least past them. A point where the stroke turns by
// more than cornerTurnDegrees is a corner: the curve comes into it and leaves it along the
// straight lines to its neighbours, so a sharp turn stays sharp and is never overshot (a
// Catmull-Rom curve rounded through it would swing out past the point by a part of the
// neighbouring pieces' length, many pixels where the points are far apart, as in a quick "V").
//
// While the stroke is drawn (LiveInkCurve) every filtered point at least minLiveStep away from
// the last one kept is a point of the curve; the piece that ends at the newest point waits for
// the next to know its shape, and is drawn meanwhile as it would end there (the tail).
//
// At the release the stroke is fitted once more from its record (fitInk), now that all of it
// is known, so without the filter's lag: each of the pen's points is averaged with its
// neighbours along the stroke, both ways (a Gaussian of finalSmoothing pixels, or of the points'
// spacing where they lie further apart; the stroke's length measured on the filtered points,
// which the raw points' jitter would lengthen), except across a sharp turn (finalCornerDegrees
// over twice that length), which stays where the pen made it, and at the ends, which stay where
// the pen touched and left the page. What is left is simplified (Ramer-Douglas-Peucker, within
// simplifyTolerance) and the curve runs through it. The width at each point is its own
// pressure's, linear between the points.
//
#include "InkFilter.h"
#include "Stroke.h"

#include <QPointF>
#include <cstddef>
#include <vector>

// A point of the centre line and the stroke's width there, in the page's pixels.
struct InkNode {
    QPointF at;
    double width = 1;
};

namespace inkcurve {

// A point where the curve turns by more than this is a corner (degrees).
inline constexpr double cornerTurnDegrees = 65;
// A sharp turn of the final form (degrees, over twice finalSmoothing either way).
inline constexpr double finalCornerDegrees = 75;
// In pixels at 100 %, each scaled with the screen:
// the live curve's points lie at least this far apart (a filtered point closer to the last is
// only the tail's end): closer, the points' directions are mostly their jitter;
inline constexpr double minLiveStep = 4;
// the final form strays at most this far from the averaged points;
inline constexpr double simplifyTolerance = 0.6;
// the final form's averaging along the stroke (a Gaussian's deviation): the jitter of a slow
// hand and of whole pixels, a pixel or two, is taken out, a letter's turns of 5 pixels and more
// are kept;
inline constexpr double finalSmoothing = 3;
// the pieces are at most this long: a curve of radius 10 strays from its pieces by a ninth
// of a pixel.
inline constexpr double longestPiece = 3;

// A point of the curve, and how far along the filtered points it lies.
struct Vertex {
    QPointF at;
    double arc = 0;
};

// The stroke's width along the filtered points: linear between the widths at their arcs.
class WidthProfile {
public:
    // arc at least the last one added; several at one arc keep the widest.
    void add(double arc, double width);
    double at(double arc) const;
    bool empty() const { return arcs_.empty(); }

private:
    std::vector<double> arcs_;
    std::vector<double> widths_;
};

// Appends the nodes of the piece from vertices[i] to vertices[i + 1], without its first node
// (the end of the piece before), or with it when withStart. With open = true, vertices[i + 1]
// is taken as the last point even when more follow (the live tail).
void appendSegment(const std::vector<Vertex>& vertices, std::size_t i, const WidthProfile& widths,
                   double scale, bool withStart, bool openEnd, std::vector<InkNode>& out);

} // namespace inkcurve

// The final form of a stroke from its record: the nodes of its centre line. width: the tool's
// width (the pen's or the highlighter's, at the screen's scale), which the pressure widens or
// thins (InkWidth.h). A stroke of one point (or of points all at one place) is one node, a dot.
std::vector<InkNode> fitInk(const std::vector<StrokePoint>& points, int width, double scale);

// The same curve through points already where they should be (a recognised shape's corners,
// say), with one width: corners stay sharp, nothing is filtered or simplified.
std::vector<InkNode> inkThrough(const std::vector<QPointF>& points, double width, double scale);

// The curve while the stroke is drawn.
class LiveInkCurve {
public:
    LiveInkCurve(int width, double scale);

    struct Update {
        // Nodes to draw for good: the first is the last node drawn for good before (none
        // for the first), so that each pair of neighbours is a piece.
        std::vector<InkNode> settled;
        // The tail, drawn until the next update: from the last node drawn for good to the
        // newest point.
        std::vector<InkNode> tail;
    };
    Update add(const StrokePoint& point);

private:
    int width_;
    double scale_;
    InkFilter filter_;
    std::vector<inkcurve::Vertex> vertices_;
    inkcurve::WidthProfile widths_;
    double arc_ = 0;
    QPointF lastFiltered_;
    double lastWidth_ = 0;
    std::size_t settledSegments_ = 0; // pieces drawn for good
    InkNode lastSettled_;
    bool anySettled_ = false;
};
