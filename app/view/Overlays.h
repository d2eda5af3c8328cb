#pragma once
// What lies over the picture in whiteboard and live mode and never in it: the laser's dot and
// its fading trail (LaserTrail), and the spotlight (Spotlight), with their frames: while the
// trail fades or the spotlight is on, one every 16 ms. No widget: the surface they lie over
// says where the pointer is and how large it is, and repaints what they say changed. Points
// are the surface's logical pixels.

#include "LaserTrail.h"
#include "Spotlight.h"

#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <functional>
#include <vector>

class QPainter;
class QTimer;

class Overlays : public QObject {
    Q_OBJECT
public:
    struct Surface {
        std::function<QPointF()> pointer; // where the pointer is now
        std::function<QRect()> area;      // the surface's rectangle
        std::function<void(const QRegion&)> repaint;
    };
    static constexpr int frameMs = 16; // about 60 frames a second

    explicit Overlays(Surface surface, QObject* parent = nullptr);

    // A mode starts (drawing: whiteboard or live mode) or ends: no trail, no spotlight.
    void start(bool drawing);

    // The spotlight (S) on or off; off again by Esc, which then does nothing else: true when
    // it was on. While it is on, the zoom keys and the wheel size it: true when it took them.
    void toggleSpotlight();
    bool endSpotlight();
    bool resizeSpotlight(int steps);
    const Spotlight& spotlight() const { return spotlight_; }

    // The pointer moved: the spotlight follows it, and the laser's dot where the laser tool is
    // over the picture.
    void pointerMoved(QPointF at, bool laserTool, bool overPicture);
    // The pointer left the picture (onto the toolbar), or another tool was chosen: the laser's
    // dot goes, its trail fades.
    void pointerLeft();
    void hideLaserDot(std::vector<QRect>& areas) { laser_.hideDot(areas); }
    const LaserTrail& laser() const { return laser_; }

    // Repaints the areas (with the picture's own changes among them), and keeps the frames
    // running while anything fades or the spotlight is on.
    void repaint(const std::vector<QRect>& areas);

    // While live mode grabs the screen for "存" nothing over the picture is shown.
    void setHidden(bool hidden);
    bool hidden() const { return hidden_; }
    void paint(QPainter& painter, const QRegion& region) const;

private:
    void frame();
    static long long nowMs(); // a steady clock's milliseconds

    Surface surface_;
    bool drawing_ = false;
    bool hidden_ = false;
    LaserTrail laser_;
    Spotlight spotlight_;
    QTimer* frames_ = nullptr; // made at the first trail or spotlight
};
