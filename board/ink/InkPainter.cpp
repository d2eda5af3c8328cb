#include "InkPainter.h"

InkPainter::InkPainter(QImage& picture, const InkStyle& style)
    : style_(style), mixer_(style.mix, style.colour), mask_(picture),
      curve_(style.width, style.scale) {}

void InkPainter::add(const StrokePoint& point, std::vector<QRect>& changed) {
    points_.push_back(point);
    const LiveInkCurve::Update u = curve_.add(point);
    QRect area = mask_.addChain(u.settled, InkCoverage::Layer::Settled);
    mask_.clearTail();
    // The old tail's pixels go back to the stroke's mask alone: they are written with the new.
    const QRect oldTail = lastTail_;
    lastTail_ = mask_.addChain(u.tail, InkCoverage::Layer::Tail);
    for (const QRect& r : {area, oldTail, lastTail_}) {
        if (r.isEmpty()) continue;
        mask_.write(r, mixer_);
        changed.push_back(r);
    }
}

void InkPainter::finish(std::vector<QRect>& changed) {
    mask_.clearAll();
    mask_.addChain(fitInk(points_, style_.width, style_.scale), InkCoverage::Layer::Settled);
    mask_.writeAll(mixer_, changed);
}

void InkPainter::cancel(std::vector<QRect>& changed) {
    mask_.clearAll();
    mask_.writeAll(mixer_, changed);
}

void InkPainter::paint(QImage& picture, const InkStyle& style,
                       const std::vector<StrokePoint>& points, std::vector<QRect>& changed) {
    paintNodes(picture, style, fitInk(points, style.width, style.scale), changed);
}

void InkPainter::paintNodes(QImage& picture, const InkStyle& style,
                            const std::vector<InkNode>& nodes, std::vector<QRect>& changed) {
    if (nodes.empty()) return;
    InkCoverage coverage(picture);
    coverage.addChain(nodes, InkCoverage::Layer::Settled);
    coverage.writeAll(InkMixer(style.mix, style.colour), changed);
}
