#include "ViewZoom.h"

#include <algorithm>
#include <cmath>

void ViewZoom::setSizes(QSize picture, QSize view) {
    picture_ = picture;
    view_ = view;
    fit_ = 1;
    if (!picture.isEmpty() && !view.isEmpty() && picture != view)
        fit_ = std::min(double(view.width()) / picture.width(),
                        double(view.height()) / picture.height());
    reset();
}

void ViewZoom::reset() {
    level_ = 0;
    origin_ = QPointF(0, 0);
    keepInside();
}

int ViewZoom::pictureX(int deviceX) const {
    if (!isZoomed()) return deviceX;
    return static_cast<int>(std::floor(origin_.x() + (deviceX + 0.5) / factor()));
}

int ViewZoom::pictureY(int deviceY) const {
    if (!isZoomed()) return deviceY;
    return static_cast<int>(std::floor(origin_.y() + (deviceY + 0.5) / factor()));
}

QPoint ViewZoom::toPicture(QPoint device) const {
    return {pictureX(device.x()), pictureY(device.y())};
}

// Device pixel d shows picture pixel p when p <= origin + (d + 0.5) / z < p + 1, that is
// (p - origin) z - 0.5 <= d < (p + 1 - origin) z - 0.5. One pixel more on each side covers
// what floating point might round the other way; a repaint a pixel larger is harmless.
QRect ViewZoom::toDevice(const QRect& picture) const {
    if (!isZoomed() || picture.isEmpty()) return picture;
    const double z = factor();
    const int left = static_cast<int>(std::ceil((picture.left() - origin_.x()) * z - 0.5)) - 1;
    const int top = static_cast<int>(std::ceil((picture.top() - origin_.y()) * z - 0.5)) - 1;
    // The last device pixel is one less than these; the margin takes it back.
    const int right = static_cast<int>(std::ceil((picture.right() + 1 - origin_.x()) * z - 0.5));
    const int bottom = static_cast<int>(std::ceil((picture.bottom() + 1 - origin_.y()) * z - 0.5));
    return QRect(QPoint(left, top), QPoint(right, bottom)) & QRect(QPoint(0, 0), view_);
}

QPoint ViewZoom::deviceOf(QPoint picture) const {
    if (!isZoomed()) return picture;
    const double z = factor();
    return {static_cast<int>(std::ceil((picture.x() - origin_.x()) * z - 0.5)),
            static_cast<int>(std::ceil((picture.y() - origin_.y()) * z - 0.5))};
}

bool ViewZoom::zoomAround(QPoint device, int steps) {
    const auto last = static_cast<long>(levels.size()) - 1;
    const auto level =
        static_cast<std::size_t>(std::clamp(static_cast<long>(level_) + steps, 0L, last));
    if (level == level_) return false;
    // The picture point under the pointer's centre, kept there.
    const QPointF centre(device.x() + 0.5, device.y() + 0.5);
    const QPointF under = origin_ + centre / factor();
    level_ = level;
    origin_ = under - centre / factor();
    keepInside();
    return true;
}

bool ViewZoom::panBy(QPointF deviceDelta) {
    if (!isZoomed()) return false;
    const QPointF before = origin_;
    origin_ -= deviceDelta / factor();
    keepInside();
    return origin_ != before;
}

// The view shows view_ / z of the picture: the origin lies between 0 and what is left; where
// that is more than the picture, the picture lies in the middle (the origin below 0).
void ViewZoom::keepInside() {
    if (!isZoomed()) {
        origin_ = QPointF(0, 0);
        return;
    }
    const double z = factor();
    auto inside = [z](double origin, int picture, int view) {
        const double shown = view / z;
        if (shown >= picture) return (picture - shown) / 2;
        return std::clamp(origin, 0.0, picture - shown);
    };
    origin_.setX(inside(origin_.x(), picture_.width(), view_.width()));
    origin_.setY(inside(origin_.y(), picture_.height(), view_.height()));
}
