/*
 * Builds changed strokes by copying the whole record, altering the copy and returning it; the
 * stroke passed in stays as it was. Forms that may paint elsewhere finish with refreshBounds,
 * which reads the altered record and so must come last. The id is kept except in copied().
 */
#include "StrokeEdit.h"

#include "Document.h"
#include "StrokeGeometry.h"

#include <cmath>

namespace strokeEdit {

namespace {
int scaledBy(int pixels, qreal scale) {
    return static_cast<int>(std::lround(pixels * scale));
}
QPoint mapped(const QTransform& t, QPoint p) {
    return t.map(QPointF(p)).toPoint();
}
// What the new form may paint: where its figure lies now, and where the old one painted, moved
// (a box sure to hold its pixels either way).
void refreshBounds(Stroke& s, const QRect& before) {
    s.bounds = strokeGeometry::paintBounds(s) | before;
}
} // namespace

std::shared_ptr<Stroke> placed(const Stroke& s, const QTransform& t) {
    auto r = std::make_shared<Stroke>(s);
    const StrokeKind kind = s.type == StrokeType::Text ? StrokeKind::Text : toolRow(s.tool).kind;
    // The position is read from s, since the loop overwrites the front point of r on its first
    // pass.
    if (kind == StrokeKind::Mark && !r->points.empty()) {
        // The mark keeps its size: its press point (the centre) moves.
        for (StrokePoint& p : r->points)
            p.at = mapped(t, s.points.front().at);
    } else {
        for (StrokePoint& p : r->points)
            p.at = mapped(t, p.at);
    }
    r->textAt = mapped(t, s.textAt);
    for (std::vector<QPointF>& line : r->shape)
        for (QPointF& p : line)
            p = t.map(p);
    // Qt applies the left factor first: the earlier placement, then t.
    r->placement = s.placement * t;
    const QPointF shift = t.map(QPointF(0, 0));
    const bool translation = t.type() <= QTransform::TxTranslate;
    // A pure translation carries the old box along; any other transform takes the box from the new
    // figure alone.
    refreshBounds(*r, translation ? s.bounds.translated(shift.toPoint())
                                  : strokeGeometry::paintBounds(*r));
    return r;
}

std::shared_ptr<Stroke> recoloured(const Stroke& s, TColor ink) {
    auto r = std::make_shared<Stroke>(s);
    r->font.Color = ink;
    return r;
}

std::shared_ptr<Stroke> rethickened(const Stroke& s, int thickness, qreal scale) {
    auto r = std::make_shared<Stroke>(s);
    // Texts, palms, clears and shapes come back as plain copies.
    if (s.type != StrokeType::Tool) return r;
    // thickness is an index into PenWidths, not a width, and must lie within that table.
    const int pen = PenWidths[static_cast<std::size_t>(thickness)];
    r->before.pen.SetWidth(scaledBy(pen, scale));
    r->highlighterWidth = scaledBy(highlighterWidthFor(pen), scale);
    r->markDiameter = scaledBy(markDiameterFor(pen), scale);
    const int base =
        toolRow(s.tool).kind == StrokeKind::Highlight ? r->highlighterWidth : r->before.pen.Width();
    // Starts after the press, which only sets the position. Size 0 stays, meaning the tool's own
    // width; with base 8, pressure 0 gives 2 and pressure 1 gives 16.
    for (std::size_t i = 1; i < r->points.size(); ++i)
        if (r->points[i].pressure >= 0 && r->points[i].size > 0)
            r->points[i].size = pressedWidth(base, static_cast<double>(r->points[i].pressure));
    refreshBounds(*r, s.bounds);
    return r;
}

std::shared_ptr<Stroke> retexted(const Stroke& s, const QString& text) {
    auto r = std::make_shared<Stroke>(s);
    r->text = text;
    refreshBounds(*r, s.bounds);
    return r;
}

std::shared_ptr<Stroke> copied(const Stroke& s) {
    auto r = std::make_shared<Stroke>(s);
    // Erasures name strokes by id, so those recorded against the original do not name the copy.
    r->id = newStrokeId();
    return r;
}

} // namespace strokeEdit
