#pragma once
// Between the window's logical coordinates and the device pixels of its layers. On a screen
// scaled by s (Qt's device-pixel ratio) window point p lies on device pixel round(p * s): the
// window system reports the pointer in device pixels and Qt divides by s (exactly, in the
// event's window position). A logical rectangle
// covers the device pixels from floor(left * s) to ceil(right * s), and back.

#include <QPointF>
#include <QRect>

class QSinglePointEvent;

QPoint toDevicePixel(QPointF logical, qreal scale);
// The device pixel under the pointer of a mouse event, for a widget whose top-left lies at
// widgetInWindow (logical) in its window. Qt 6.4 hands a widget the pointer in whole logical
// pixels, up to one device pixel off at 125 %, 150 % or 175 %; the event's position in the
// window keeps the fraction (the device position divided by the scale), so the pixel is taken
// from that.
QPoint pointerDevicePixel(const QSinglePointEvent& event, QPoint widgetInWindow, qreal scale);
QRect deviceCover(const QRect& logical, qreal scale);
QRect logicalCover(const QRect& device, qreal scale);
// The rectangle, in logical coordinates, whose device pixels are exactly device.
QRectF logicalRect(const QRect& device, qreal scale);
