/*
 * Turns a fitted stroke's nodes into a vector path or into a picture of its own. The path joins a
 * disc at every node with a straight-sided piece between neighbours. The picture sizes itself to
 * the nodes, has InkCoverage draw them in grey, then turns that grey into alpha and colour. No
 * nodes give an empty path or a null picture.
 */
#include "InkOutline.h"

#include "InkCoverage.h"

#include <algorithm>
#include <cmath>

namespace {

// Shoelace sum, the last corner joined to the first. (0, 0), (1, 0), (1, 1) gives 0.5 and the
// reverse order -0.5; the callers use the sign alone.
double signedArea(const QPolygonF& polygon) {
    double twice = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF& a = polygon[i];
        const QPointF& b = polygon[(i + 1) % polygon.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return twice / 2;
}

// Which way QPainterPath::addEllipse goes round, as the sign of its area.
double ellipseTurn() {
    QPainterPath p;
    p.addEllipse(QPointF(0, 0), 1, 1);
    const QList<QPolygonF> polygons = p.toSubpathPolygons();
    return polygons.isEmpty() || signedArea(polygons.front()) >= 0 ? 1 : -1;
}

} // namespace

QPainterPath inkOutline(const std::vector<InkNode>& nodes) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    if (nodes.empty()) return path;
    static const double turn = ellipseTurn();
    for (const InkNode& n : nodes)
        path.addEllipse(n.at, n.width / 2, n.width / 2);
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const InkNode &a = nodes[i], &b = nodes[i + 1];
        const double ra = a.width / 2, rb = b.width / 2;
        const double dx = b.at.x() - a.at.x(), dy = b.at.y() - a.at.y();
        const double length = std::hypot(dx, dy);
        // Past this test |s| is below 1, so the root below is real, and two equal discs on one
        // spot never divide by a zero length.
        if (length <= std::abs(ra - rb) || length < 1e-9) continue; // one disc holds the other
        const double ux = dx / length, uy = dy / length;
        // Radii 5 and 3 at distance 10 give s = 0.2 and c about 0.98: the normals lean towards the
        // smaller disc.
        const double s = (ra - rb) / length, c = std::sqrt(1 - s * s);
        // The sides' outward normals: s along the axis, c across it, on either side.
        const QPointF n1(s * ux - c * uy, s * uy + c * ux), n2(s * ux + c * uy, s * uy - c * ux);
        QPolygonF quad{a.at + ra * n1, b.at + rb * n1, b.at + rb * n2, a.at + ra * n2};
        // A quad wound against the discs would cancel their winding where they overlap, and the
        // nonzero rule would leave holes there.
        if ((signedArea(quad) >= 0 ? 1 : -1) != turn) std::reverse(quad.begin(), quad.end());
        quad.append(quad.front());
        path.addPolygon(quad);
        path.closeSubpath();
    }
    return path;
}

QImage inkPremultiplied(const std::vector<InkNode>& nodes, TColor colour, int opacity,
                        QPoint& origin) {
    origin = QPoint();
    if (nodes.empty()) return {};
    double l = nodes.front().at.x(), t = nodes.front().at.y(), r = l, b = t, w = 0;
    for (const InkNode& n : nodes) {
        l = std::min(l, n.at.x());
        r = std::max(r, n.at.x());
        t = std::min(t, n.at.y());
        b = std::max(b, n.at.y());
        w = std::max(w, n.width);
    }
    // Half the widest node, and a pixel more for the soft edge: l = 10.3 and w = 4 put the left
    // edge at floor(7.3) = 7.
    const double margin = w / 2 + 1;
    origin =
        QPoint(static_cast<int>(std::floor(l - margin)), static_cast<int>(std::floor(t - margin)));
    const QPoint end(static_cast<int>(std::ceil(r + margin)),
                     static_cast<int>(std::ceil(b + margin)));
    // The coverage as grey on black: white mixed in by c gives exactly c.
    QImage grey(end.x() - origin.x() + 1, end.y() - origin.y() + 1, QImage::Format_RGB32);
    grey.fill(opaqueBit);
    std::vector<InkNode> moved = nodes;
    // Moved by whole pixels, so each node keeps its place within its pixel.
    for (InkNode& n : moved)
        n.at -= QPointF(origin);
    InkCoverage coverage(grey);
    coverage.addChain(moved, InkCoverage::Layer::Settled);
    std::vector<QRect> unused;
    coverage.writeAll(InkMixer(InkMix::Colour, clWhite), unused);

    QImage out(grey.size(), QImage::Format_ARGB32_Premultiplied);
    const Pixel ink = pixelFromColor(colour);
    const auto o = static_cast<unsigned>(std::clamp(opacity, 0, 255));
    for (int y = 0; y < grey.height(); ++y) {
        const auto* in = reinterpret_cast<const Pixel*>(grey.constScanLine(y));
        auto* to = reinterpret_cast<Pixel*>(out.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Coverage 128 at opacity 128 gives a = 64; a colour channel of 255 then becomes 64
            // too, never above alpha, as premultiplied pixels require.
            const unsigned a = ((in[x] & 0xFFu) * o + 127) / 255;
            auto pre = [a, ink](int shift) {
                return ((ink >> shift & 0xFFu) * a + 127) / 255 << shift;
            };
            to[x] = a << 24 | pre(16) | pre(8) | pre(0);
        }
    }
    return out;
}
