#pragma once
// The spotlight: everything but a circle around the pointer is dimmed. It lies over the
// picture, never in it. Positions are the window's (logical) coordinates.
//
// Only what changes is repainted: switched on or off, the whole window; moved or resized, the
// boxes of the circle before and after (outside them the dimming stays as it was).

#include <QPointF>
#include <QRect>
#include <vector>

class QPainter;

class Spotlight {
public:
    static constexpr int smallest = 40, largest = 1200, atStart = 160; // radii, logical pixels
    static constexpr int dimAlpha = 170; // the dimming: black at this opacity of 255

    bool isOn() const { return on_; }
    // On (centred where the pointer is) or off: the whole window is to be repainted.
    void setOn(bool on, QPointF at, const QRect& window, std::vector<QRect>& dirty);
    void moveTo(QPointF at, std::vector<QRect>& dirty);
    // steps larger (or, negative, smaller), each by a quarter, within smallest and largest.
    void resize(int steps, std::vector<QRect>& dirty);
    QPointF centre() const { return centre_; }
    double radius() const { return radius_; }

    // Dims the area (window coordinates) but the circle, with an antialiased edge.
    void paint(QPainter& painter, const QRect& area) const;

private:
    QRect circleBox() const;
    bool on_ = false;
    QPointF centre_;
    double radius_ = atStart;
};
