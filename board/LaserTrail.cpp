#include "LaserTrail.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

QRect LaserTrail::Piece::box() const {
    const double m = trailWidth / 2 + 2; // the round caps and the antialiased edge
    return QRectF(from, to).normalized().adjusted(-m, -m, m, m).toAlignedRect();
}

QRect LaserTrail::dotBox(QPointF at) {
    const double m = glowRadius + 2;
    return QRectF(at.x() - m, at.y() - m, 2 * m, 2 * m).toAlignedRect();
}

void LaserTrail::moveTo(QPointF at, long long now, std::vector<QRect>& dirty) {
    if (dot_) {
        dirty.push_back(dotBox(*dot_));
        if (*dot_ != at) {
            pieces_.push_back({*dot_, at, now});
            dirty.push_back(pieces_.back().box());
        }
    }
    dot_ = at;
    dirty.push_back(dotBox(at));
}

void LaserTrail::hideDot(std::vector<QRect>& dirty) {
    if (dot_) dirty.push_back(dotBox(*dot_));
    dot_.reset();
}

void LaserTrail::clear(std::vector<QRect>& dirty) {
    hideDot(dirty);
    for (const Piece& p : pieces_)
        dirty.push_back(p.box());
    pieces_.clear();
}

bool LaserTrail::advance(long long now, std::vector<QRect>& dirty) {
    for (const Piece& p : pieces_)
        dirty.push_back(p.box()); // fading, or gone since the last frame
    while (!pieces_.empty() && now - pieces_.front().time >= fadeMs)
        pieces_.pop_front();
    return !pieces_.empty();
}

// A piece of age a (of fadeMs) is drawn in red at opacity 1 - a and width trailWidth (1 - a / 2)
// with round caps; the dot is a glow (red, opacity 0.35), a red disc and a white core.
void LaserTrail::paint(QPainter& painter, long long now) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Piece& p : pieces_) {
        const double age = std::clamp(double(now - p.time) / fadeMs, 0.0, 1.0);
        if (age >= 1) continue;
        QColor red(255, 30, 30);
        red.setAlphaF(float(1 - age));
        painter.setPen(QPen(red, trailWidth * (1 - age / 2), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(p.from, p.to);
    }
    if (dot_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 40, 40, 90));
        painter.drawEllipse(*dot_, glowRadius, glowRadius);
        painter.setBrush(QColor(255, 30, 30));
        painter.drawEllipse(*dot_, dotRadius, dotRadius);
        painter.setBrush(QColor(255, 235, 235));
        painter.drawEllipse(*dot_, dotRadius / 3, dotRadius / 3);
    }
    painter.restore();
}
