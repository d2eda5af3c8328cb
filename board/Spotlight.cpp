/*
 * Keeps one circle and dims what lies outside it. Changes made while it is on add the circle's box
 * before and after to the caller's dirty list, and paint later darkens whichever area it is given.
 */
#include "Spotlight.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

QRect Spotlight::circleBox() const {
    const double r = radius_ + 2; // the antialiased edge
    return QRectF(centre_.x() - r, centre_.y() - r, 2 * r, 2 * r).toAlignedRect();
}

void Spotlight::setOn(bool on, QPointF at, const QRect& window, std::vector<QRect>& dirty) {
    if (on == on_) return;
    on_ = on;
    centre_ = at;
    dirty.push_back(window);
}

void Spotlight::moveTo(QPointF at, std::vector<QRect>& dirty) {
    if (!on_ || at == centre_) return;
    dirty.push_back(circleBox());
    centre_ = at;
    dirty.push_back(circleBox());
}

void Spotlight::resize(int steps, std::vector<QRect>& dirty) {
    if (!on_ || steps == 0) return;
    // One step up from 160 gives 200, one down 128; ten up would pass 1200 and stop there. At a
    // limit nothing changes, so nothing is repainted.
    const double r = std::clamp(radius_ * std::pow(1.25, steps), double(smallest), double(largest));
    if (r == radius_) return;
    dirty.push_back(circleBox());
    radius_ = r;
    dirty.push_back(circleBox());
}

void Spotlight::paint(QPainter& painter, const QRect& area) const {
    if (!on_) return;
    painter.save();
    const QColor dim(0, 0, 0, dimAlpha);
    const QRect box = circleBox();
    if (!box.intersects(area)) { // the circle is elsewhere: a plain fill
        painter.fillRect(area, dim);
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Needed because a circle reaching past the area would be filled out there, where only the
    // ellipse covers.
    painter.setClipRect(area);
    QPainterPath path;
    // Points inside both rectangle and circle are enclosed twice, an even count, and stay
    // undimmed.
    path.setFillRule(Qt::OddEvenFill);
    path.addRect(QRectF(area));
    path.addEllipse(centre_, radius_, radius_);
    painter.fillPath(path, dim);
    painter.restore();
}
