/*
 * Measures where a recorded stroke's ink lies, from the record alone: its distance from a point, a
 * box in whole pixels, and whether it comes near a segment. The functions branch on the StrokeKind
 * that the tool's table row gives; for a stroke of type Shape, the distance and the box come from
 * the polylines in s.shape instead. Point distances and segment tests share lineSegments and
 * widthAt, so both see the same figure. Most branches read the first point without a check, so
 * isSelectable should hold before a distance is asked for.
 */
#include "StrokeGeometry.h"

#include "FigureTool.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace strokeGeometry {

namespace {

// Projects p onto the line through a and b and clamps t to 0..1, so that beyond an end the
// distance is to that end. From (0, 0) to (10, 0), the point (13, 4) gives t = 1.3, clamped to 1,
// and a distance of 5. A segment of no length takes t = 0, which avoids dividing by zero and
// measures to a.
double segmentDistance(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

// The distance between two segments (0 where they cross).
double segmentsDistance(QPointF a, QPointF b, QPointF c, QPointF d) {
    auto cross = [](QPointF u, QPointF v) { return u.x() * v.y() - u.y() * v.x(); };
    const double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    const double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    // Strictly opposite signs both ways mean a proper crossing. Segments that only touch or
    // overlap give a zero product and fall through to the end distances, which find the contact.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return 0;
    // Segments that do not cross are nearest at an end of one of them, so four point distances are
    // enough.
    return std::min({segmentDistance(a, c, d), segmentDistance(b, c, d), segmentDistance(c, a, b),
                     segmentDistance(d, a, b)});
}

StrokeKind kindOf(const Stroke& s) {
    return s.type == StrokeType::Text ? StrokeKind::Text : toolRow(s.tool).kind;
}

// A shape's width: the pen's or the highlighter's, as it draws its lines.
int shapeWidth(const Stroke& s) {
    return toolRow(s.tool).kind == StrokeKind::Highlight ? s.highlighterWidth
                                                         : s.before.pen.Width();
}

// The width a freehand piece to point i was drawn with.
int widthAt(const Stroke& s, std::size_t i) {
    // The piece from point i - 1 to i has point i's own size, if above 0. Point 0 ends no piece,
    // so its size is not used and it takes the stroke's width.
    if (i > 0 && s.points[i].size > 0) return s.points[i].size;
    return kindOf(s) == StrokeKind::Highlight ? s.highlighterWidth : s.before.pen.Width();
}

// A figure's corners: the press and the last move (the release plays no part).
std::pair<QPointF, QPointF> figureCorners(const Stroke& s) {
    // The release is the last point of a released stroke and is left out. A press, two moves and
    // the release make 4 points: moves is 3 and the end is points[2]. With a press and a release
    // alone, both corners are the press.
    const std::size_t moves = s.points.size() - (s.released ? 1 : 0);
    const QPoint end = moves > 1 ? s.points[moves - 1].at : s.points.front().at;
    return {QPointF(s.points.front().at), QPointF(end)};
}

// The segments of a line or arrow: the shaft, then its barbs.
std::vector<std::pair<QPointF, QPointF>> lineSegments(const Stroke& s) {
    const auto [a, b] = figureCorners(s);
    std::vector<std::pair<QPointF, QPointF>> segments{{a, b}};
    // Barbs count only after the release; until then an arrow is measured as its bare shaft.
    const int heads = s.released ? toolRow(s.tool).arrowHeads : 0;
    auto head = [&](QPointF tail, QPointF tip) {
        const ArrowBarbs barbs = FigureTool::arrowBarbs(
            qRound(tail.x()), qRound(tail.y()), qRound(tip.x()), qRound(tip.y()), s.arrowLength);
        if (!barbs.painted) return;
        segments.emplace_back(tip, QPointF(barbs.first));
        segments.emplace_back(tip, QPointF(barbs.second));
    };
    if (heads >= 1) head(a, b);
    // The second head swaps the ends, so its tip lies at the press.
    if (heads >= 2) head(b, a);
    return segments;
}

QRectF textCell(const Stroke& s) {
    const QFontMetrics fm(toQFont(s.font));
    return QRectF(QPointF(s.textAt), QSizeF(fm.horizontalAdvance(s.text), fm.height()));
}

double rectangleDistance(QPointF p, const QRectF& r, bool filled) {
    // QRectF::contains is false for a rectangle without width or height, so a flat one is measured
    // by the outside formula below, as a segment.
    const bool inside = r.contains(p);
    if (inside && filled) return 0;
    if (inside)
        return std::min({p.x() - r.left(), r.right() - p.x(), p.y() - r.top(), r.bottom() - p.y()});
    // dx and dy are how far the point lies past the sides, 0 where it is level with them. For a
    // rectangle from (0, 0) to (10, 10), the point (13, 14) gives 3 and 4, so 5.
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

// Near enough for picking: along the ray from the centre, how far the point lies from the
// ellipse.
double ellipseDistance(QPointF p, const QRectF& r, bool filled) {
    const double a = r.width() / 2, b = r.height() / 2;
    // Half axes this short would make the divisions below blow up, so so thin an ellipse is
    // measured as its rectangle.
    if (a < 1 || b < 1) return rectangleDistance(p, r, filled);
    const QPointF c = r.center();
    // Scaled by the half axes the ellipse becomes a unit circle: t is below 1 inside, 1 on it and
    // above 1 outside.
    const double u = (p.x() - c.x()) / a, v = (p.y() - c.y()) / b;
    const double t = std::hypot(u, v);
    if (t <= 1 && filled) return 0;
    const double fromCentre = std::hypot(p.x() - c.x(), p.y() - c.y());
    // The centre has no ray and would divide by zero; the ellipse is nearest along its shorter
    // half axis.
    if (t == 0) return std::min(a, b);
    // The ray meets the ellipse at fromCentre / t. With a = 20 and b = 10, a point 30 to the right
    // of the centre has t = 1.5, so the ellipse is met at 20 and the distance is 10.
    return std::abs(fromCentre - fromCentre / t);
}

} // namespace

bool isSelectable(const Stroke& s) {
    // A text is placed by textAt and may have no points; the others need at least one.
    if (!s.isDrawn() || (s.points.empty() && s.type != StrokeType::Text)) return false;
    if (s.type == StrokeType::Text) return true;
    const StrokeKind kind = toolRow(s.tool).kind;
    return kind != StrokeKind::Pointer && !editsStrokes(kind);
}

// Measures to the figure's middle line and takes half the width off, held at 0 on the ink: with a
// pen 6 wide, a point 10 from a line is 7 from its ink. Kinds without ink give 1e18, so large that
// they never count as near.
double distanceToInk(const Stroke& s, QPointF p) {
    if (s.type == StrokeType::Shape) {
        double best = 1e18;
        // The last point is paired with itself, so a polyline of one point still counts as a dot.
        // Nothing joins the end to the start: a closed outline must repeat its first point.
        for (const std::vector<QPointF>& line : s.shape)
            for (std::size_t i = 0; i < line.size(); ++i)
                best = std::min(best,
                                segmentDistance(p, line[i], line[i + 1 < line.size() ? i + 1 : i]));
        return std::max(0.0, best - shapeWidth(s) / 2.0);
    }
    const StrokeKind kind = kindOf(s);
    if (kind == StrokeKind::Text) return rectangleDistance(p, textCell(s), true);
    const double half = s.before.pen.Width() / 2.0;
    switch (kind) {
    case StrokeKind::Freehand:
    case StrokeKind::Highlight: {
        // Each piece's half width comes off before the comparison, as widths differ: a piece 5
        // away and 8 wide (1) is nearer than one 3 away and 2 wide (2). The first point's disc
        // starts the search and answers alone for a single point.
        double best = std::hypot(p.x() - s.points[0].at.x(), p.y() - s.points[0].at.y()) -
                      widthAt(s, 0) / 2.0;
        for (std::size_t i = 1; i < s.points.size(); ++i)
            best = std::min(
                best, segmentDistance(p, QPointF(s.points[i - 1].at), QPointF(s.points[i].at)) -
                          widthAt(s, i) / 2.0);
        return std::max(0.0, best);
    }
    case StrokeKind::Line: {
        double best = 1e18;
        for (const auto& [a, b] : lineSegments(s))
            best = std::min(best, segmentDistance(p, a, b));
        return std::max(0.0, best - half);
    }
    case StrokeKind::Rectangle:
    case StrokeKind::Ellipse: {
        const auto [a, b] = figureCorners(s);
        const QRectF r = QRectF(a, b).normalized();
        // The fill comes with the release; before it, a point inside is measured to the outline.
        const bool filled = toolRow(s.tool).filled && s.released;
        const double d = kind == StrokeKind::Rectangle ? rectangleDistance(p, r, filled)
                                                       : ellipseDistance(p, r, filled);
        return std::max(0.0, d - half);
    }
    case StrokeKind::Mark: {
        const QPointF c(s.points.front().at);
        return std::max(0.0, std::hypot(p.x() - c.x(), p.y() - c.y()) - s.markDiameter / 2.0);
    }
    case StrokeKind::Erase:
    case StrokeKind::Pointer:
    case StrokeKind::Text:
    case StrokeKind::Select:
    case StrokeKind::EraseWhole:
        break;
    }
    return 1e18;
}

QRect inkBounds(const Stroke& s) {
    const StrokeKind kind = kindOf(s);
    if (kind == StrokeKind::Text) return textCell(s).toAlignedRect();
    if (s.points.empty() && s.type != StrokeType::Shape) return {};
    QRectF box;
    int width = s.before.pen.Width();
    if (s.type == StrokeType::Shape) {
        width = shapeWidth(s);
        bool first = true;
        for (const std::vector<QPointF>& line : s.shape)
            for (const QPointF& p : line) {
                box = first ? QRectF(p, QSizeF(0, 0)) : box | QRectF(p, QSizeF(0, 0));
                first = false;
            }
        const double e = (width - 1) / 2.0 + 1; // a soft edge's pixel beyond
        return QRect(QPoint(static_cast<int>(std::floor(box.left() - e)),
                            static_cast<int>(std::floor(box.top() - e))),
                     QPoint(static_cast<int>(std::ceil(box.right() + e)),
                            static_cast<int>(std::ceil(box.bottom() + e))));
    }
    switch (kind) {
    case StrokeKind::Freehand:
    case StrokeKind::Highlight:
        box = QRectF(QPointF(s.points[0].at), QSizeF(0, 0));
        for (std::size_t i = 0; i < s.points.size(); ++i) {
            box |= QRectF(QPointF(s.points[i].at), QSizeF(0, 0));
            width = std::max(width, widthAt(s, i));
        }
        break;
    case StrokeKind::Line:
        for (const auto& [a, b] : lineSegments(s))
            box |= QRectF(a, b).normalized() | QRectF(a, QSizeF(0, 0));
        break;
    case StrokeKind::Rectangle:
    case StrokeKind::Ellipse: {
        const auto [a, b] = figureCorners(s);
        box = QRectF(a, b).normalized();
        break;
    }
    case StrokeKind::Mark: {
        const QPointF c(s.points.front().at);
        const double r = s.markDiameter / 2.0;
        // The diameter already spans the whole circle, so no pen margin is added.
        return QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)).toAlignedRect();
    }
    case StrokeKind::Erase:
    case StrokeKind::Pointer:
    case StrokeKind::Text:
    case StrokeKind::Select:
    case StrokeKind::EraseWhole:
        return {};
    }
    // A pen of width w covers (w - 1) / 2 pixels on either side of the pixel its figure passes
    // through: 3 pixels wide, one row above and one below.
    const double e = (width - 1) / 2.0;
    // Low sides round down and high sides up, so rounding never cuts into the margin: a left side
    // at 10 with a width of 4 has e = 1.5 and goes to 8.
    return QRect(QPoint(static_cast<int>(std::floor(box.left() - e)),
                        static_cast<int>(std::floor(box.top() - e))),
                 QPoint(static_cast<int>(std::ceil(box.right() + e)),
                        static_cast<int>(std::ceil(box.bottom() + e))));
}

// The canvas notes a text's cell with a margin for overhanging glyphs (Canvas.cpp, TextOut);
// every other figure stays within its ink and its pen's width, rounded out.
QRect paintBounds(const Stroke& s) {
    if (kindOf(s) == StrokeKind::Text) {
        const QFontMetrics fm(toQFont(s.font));
        // A font 20 pixels high gets 12 pixels more on the left and right.
        const int margin = fm.height() / 2 + 2;
        return inkBounds(s).adjusted(-margin, -2, margin, 2);
    }
    return inkBounds(s).adjusted(-2, -2, 2, 2);
}

bool inkNearSegment(const Stroke& s, QPointF a, QPointF b, double reach) {
    // isSelectable comes first, as the branches below index the points. The segment's box grows by
    // 1 because a level, upright or zero-length segment has a box without area, which intersects
    // nothing.
    if (!isSelectable(s) || !QRectF(inkBounds(s))
                                 .adjusted(-reach, -reach, reach, reach)
                                 .intersects(QRectF(a, b).normalized().adjusted(-1, -1, 1, 1)))
        return false;
    const StrokeKind kind = kindOf(s);
    if (kind == StrokeKind::Freehand || kind == StrokeKind::Highlight) {
        // A single point has no piece for the loop below, so it is tested as a disc.
        if (s.points.size() == 1)
            return segmentDistance(QPointF(s.points[0].at), a, b) <= reach + widthAt(s, 0) / 2.0;
        // Segment is measured against segment, so a quick move across a thin line is caught even
        // when both its ends are far from it.
        for (std::size_t i = 1; i < s.points.size(); ++i)
            if (segmentsDistance(a, b, QPointF(s.points[i - 1].at), QPointF(s.points[i].at)) <=
                reach + widthAt(s, i) / 2.0)
                return true;
        return false;
    }
    if (kind == StrokeKind::Line) {
        for (const auto& [c, d] : lineSegments(s))
            if (segmentsDistance(a, b, c, d) <= reach + s.before.pen.Width() / 2.0) return true;
        return false;
    }
    // Shapes, marks and texts: sampled along the way.
    const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
    // Steps are at most reach long, or 1 pixel if reach is smaller: a length of 25 with a reach of
    // 10 takes 3 steps and 4 samples. A segment of no length still takes one step.
    const int samples = std::max(1, static_cast<int>(std::ceil(length / std::max(1.0, reach))));
    for (int i = 0; i <= samples; ++i)
        if (distanceToInk(s, a + (b - a) * (double(i) / samples)) <= reach) return true;
    return false;
}

} // namespace strokeGeometry
