#include "Overlays.h"

#include <QPainter>
#include <QTimer>
#include <chrono>

namespace {
// The union of rectangles, in halves: each union costs what both sides hold, so a full-screen
// rubber band's few hundred rectangles are joined in n log n steps, where adding them one at
// a time to the window's update region took n squared.
QRegion unionOf(const QRect* first, std::size_t count) {
    if (count == 0) return {};
    if (count == 1) return QRegion(*first);
    const std::size_t half = count / 2;
    return unionOf(first, half).united(unionOf(first + half, count - half));
}
} // namespace

Overlays::Overlays(Surface surface, QObject* parent)
    : QObject(parent), surface_(std::move(surface)) {}

long long Overlays::nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Overlays::start(bool drawing) {
    drawing_ = drawing;
    std::vector<QRect> gone; // the surface is painted anew either way
    laser_.clear(gone);
    spotlight_.setOn(false, {}, surface_.area(), gone);
    if (frames_) frames_->stop();
}

void Overlays::repaint(const std::vector<QRect>& areas) {
    if (!areas.empty()) surface_.repaint(unionOf(areas.data(), areas.size()));
    const bool animate = laser_.fading() || spotlight_.isOn();
    if (animate && !frames_) {
        frames_ = new QTimer(this);
        frames_->setInterval(frameMs);
        connect(frames_, &QTimer::timeout, this, &Overlays::frame);
    }
    if (animate && !frames_->isActive()) frames_->start();
}

// The trail fades; the spotlight follows the pointer also where no move reaches the window
// (live mode passing through).
void Overlays::frame() {
    std::vector<QRect> areas;
    const bool fading = laser_.advance(nowMs(), areas);
    if (spotlight_.isOn()) spotlight_.moveTo(surface_.pointer(), areas);
    if (!fading && !spotlight_.isOn()) frames_->stop();
    if (!areas.empty()) surface_.repaint(unionOf(areas.data(), areas.size()));
}

void Overlays::toggleSpotlight() {
    if (!drawing_) return;
    std::vector<QRect> areas;
    spotlight_.setOn(!spotlight_.isOn(), surface_.pointer(), surface_.area(), areas);
    repaint(areas);
}

bool Overlays::endSpotlight() {
    if (!spotlight_.isOn()) return false;
    toggleSpotlight();
    return true;
}

bool Overlays::resizeSpotlight(int steps) {
    if (!spotlight_.isOn()) return false;
    std::vector<QRect> areas;
    spotlight_.resize(steps, areas);
    repaint(areas);
    return true;
}

void Overlays::pointerMoved(QPointF at, bool laserTool, bool overPicture) {
    if (!drawing_ || !(laserTool || spotlight_.isOn())) return;
    std::vector<QRect> areas;
    if (laserTool && overPicture) laser_.moveTo(at, nowMs(), areas);
    spotlight_.moveTo(at, areas);
    repaint(areas);
}

void Overlays::pointerLeft() {
    std::vector<QRect> areas;
    laser_.hideDot(areas);
    repaint(areas);
}

void Overlays::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (spotlight_.isOn() || laser_.fading() || laser_.dot()) surface_.repaint(surface_.area());
}

void Overlays::paint(QPainter& painter, const QRegion& region) const {
    if (hidden_ || (!spotlight_.isOn() && !laser_.fading() && !laser_.dot())) return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const QRect& r : region)
        spotlight_.paint(painter, r);
    painter.setClipRegion(region);
    laser_.paint(painter, nowMs());
    painter.setClipping(false);
}
