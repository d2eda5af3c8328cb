#pragma once
// Between the window's logical coordinates and the device pixels of its layers. On a screen
// scaled by s (Qt's device-pixel ratio) window point p lies on device pixel round(p * s): the
// window system reports the pointer in device pixels and Qt divides by s. A logical rectangle
// covers the device pixels from floor(left * s) to ceil(right * s), and back.

#include <QPointF>
#include <QRect>

QPoint toDevicePixel(QPointF logical, qreal scale);
QRect deviceCover(const QRect& logical, qreal scale);
QRect logicalCover(const QRect& device, qreal scale);
// The rectangle, in logical coordinates, whose device pixels are exactly device.
QRectF logicalRect(const QRect& device, qreal scale);
