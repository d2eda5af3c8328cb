#pragma once
// The view of the picture in whiteboard mode, zoomed or not. At 1x (the start of whiteboard
// mode, and always at rest) device pixel d of the window shows picture pixel d. Zoomed by z,
// device pixel d shows picture pixel floor(origin + (d + 0.5) / z): picture pixels appear as
// squares of z device pixels (nearest neighbour), and the pointer on device pixel d draws on
// exactly the picture pixel shown there. The origin is the picture point at the window's
// top-left corner; it keeps the view inside the picture.
//
// A page of another size than the view (a lesson made on another screen) is shown whole: its
// first level is the factor that fits it in (below 1 for a larger page, each device pixel
// showing the picture pixel under its centre; above 1 for a smaller one), the other levels are
// that times theirs, and a page narrower than the view at a level lies in its middle (the
// window's own colour beside it). A page of the view's size is at 1x, as the frozen screen
// always is. Plain data, no widget.

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <array>

class ViewZoom {
public:
    // The zoom levels a wheel notch or a key steps through.
    static constexpr std::array<double, 7> levels{1, 1.5, 2, 3, 4, 6, 8};

    // The picture's size, which is also the view's (in device pixels); back to 1x.
    void setPictureSize(QSize picture) { setSizes(picture, picture); }
    // The picture's size and the view's (device pixels); back to the first level.
    void setSizes(QSize picture, QSize view);
    QSize pictureSize() const { return picture_; }
    QSize viewSize() const { return view_; }
    void reset();

    double factor() const { return fit_ * levels[level_]; }
    // Not 1x: a device pixel shows another picture pixel than its own.
    bool isZoomed() const { return level_ != 0 || fit_ != 1.0; }
    // Past the first level (a page of another size is at its first level fitted in).
    bool isZoomedIn() const { return level_ != 0; }
    QPointF origin() const { return origin_; }

    // The picture pixel device pixel d shows.
    QPoint toPicture(QPoint device) const;
    int pictureX(int deviceX) const;
    int pictureY(int deviceY) const;
    // The first device pixel (top-left) that shows picture pixel p.
    QPoint deviceOf(QPoint picture) const;
    // The device pixels that show any pixel of the picture rectangle (inside the view).
    QRect toDevice(const QRect& picture) const;

    // Steps levels up (positive) or down around device point d: the picture point under d
    // stays under it, as far as the picture's edges allow. False when nothing changed.
    bool zoomAround(QPoint device, int steps);
    // Moves the view by a drag of delta device pixels (the picture follows the pointer).
    bool panBy(QPointF deviceDelta);

private:
    void keepInside();

    QSize picture_;
    QSize view_;
    double fit_ = 1; // the first level's factor: 1 for a picture of the view's size
    std::size_t level_ = 0;
    QPointF origin_;
};
