/*
 * Converts points and rectangles between logical and device pixels. Points round to the nearest
 * pixel, while covers round outwards so that no partly touched pixel is lost.
 */
#include "DevicePixels.h"

#include <QMouseEvent>
#include <QtMath>

QPoint toDevicePixel(QPointF logical, qreal scale) {
    return QPoint(qRound(logical.x() * scale), qRound(logical.y() * scale));
}

// The widget's offset is subtracted before scaling, so rounding happens only once.
QPoint pointerDevicePixel(const QSinglePointEvent& event, QPoint widgetInWindow, qreal scale) {
    return toDevicePixel(event.scenePosition() - QPointF(widgetInWindow), scale);
}

QRect deviceCover(const QRect& logical, qreal scale) {
    // Without this, an empty rectangle at x = 1 would grow to one pixel at scale 1.5: floor(1.5) =
    // 1, ceil(1.5) = 2.
    if (logical.isEmpty()) return {};
    const int l = qFloor(logical.x() * scale), t = qFloor(logical.y() * scale);
    // x + width, because QRect::right() is one less.
    const int r = qCeil((logical.x() + logical.width()) * scale);
    const int b = qCeil((logical.y() + logical.height()) * scale);
    return QRect(l, t, r - l, b - t);
}

QRect logicalCover(const QRect& device, qreal scale) {
    if (device.isEmpty()) return {};
    const int l = qFloor(device.x() / scale), t = qFloor(device.y() / scale);
    const int r = qCeil((device.x() + device.width()) / scale);
    const int b = qCeil((device.y() + device.height()) / scale);
    return QRect(l, t, r - l, b - t);
}

QRectF logicalRect(const QRect& device, qreal scale) {
    return QRectF(device.x() / scale, device.y() / scale, device.width() / scale,
                  device.height() / scale);
}
