#include "InkPainter.h"

InkPainter::InkPainter(QImage& picture, const InkStyle& style)
    : style_(style), mixer_(style.mix, style.colour), mask_(picture),
      curve_(style.width, style.scale) {}

void InkPainter::add(const StrokePoint& point, std::vector<QRect>& changed) {
    points_.push_back(point);
    const LiveInkCurve::Update u = curve_.add(point);
    const QRect settled = mask_.addChain(u.settled, InkCoverage::Layer::Settled);
    mask_.clearTail();
    // The old tail's pixels go back to the stroke's mask alone: they are written with the new.
    // The three areas touch one another (each piece begins where the one before ends), so
    // they are written once, as the box around them.
    const QRect oldTail = lastTail_;
    lastTail_ = mask_.addChain(u.tail, InkCoverage::Layer::Tail);
    const QRect area = settled | oldTail | lastTail_;
    if (area.isEmpty()) return;
    mask_.write(area, mixer_);
    changed.push_back(area);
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
