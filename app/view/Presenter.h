#pragma once
// How the view paints the picture: one presenter for the whole of a mode, chosen when the mode
// starts (and when the zoom leaves 1x or comes back), so that painting never asks which mode
// it is in. Every device pixel of the layers lands on one device pixel of the window: the
// composed pixels are drawn at the logical rectangle that covers exactly them (DevicePixels.h).
//   FrozenPresenter    1x: the frozen screen, a blank page, the toolbar's margin at rest
//   ZoomedPresenter    the frozen picture zoomed (ViewZoom: nearest neighbour)
//   LiveInkPresenter   live mode's ink, its key made transparent over the running screen

#include "Composite.h"

#include <QRect>
#include <QRegion>
#include <QtGlobal>

class QPainter;

class Presenter {
public:
    virtual ~Presenter() = default;
    // Paints the region (the view's logical pixels) of the scene; view is the view's device
    // rectangle, scale its device pixels per logical pixel.
    virtual void paint(QPainter& painter, const QRegion& region, const CompositeScene& scene,
                       const QRect& view, qreal scale) = 0;
    // Lets go of its buffers (as wide as the screen in whiteboard mode): none is kept at rest.
    virtual void release() = 0;
};
