/*
 * Fills a region of the view from the scene in three ways. Each rectangle becomes whole device
 * pixels, cut to the view, and is drawn at the logical rectangle of those same pixels. Composed
 * pixels come band by band through a callback that draws them at once.
 */
#include "Presenters.h"

#include "DevicePixels.h"
#include "LiveInk.h"

#include <QPainter>

void FrozenPresenter::paint(QPainter& painter, const QRegion& region, const CompositeScene& scene,
                            const QRect& view, qreal scale) {
    if (const QImage* picture = pictureShownAsIs(scene, view.size())) {
        for (const QRect& r : region) {
            const QRect d = deviceCover(r, scale) & view;
            painter.drawImage(logicalRect(d, scale), *picture, d);
        }
        return;
    }
    for (const QRect& r : region)
        bands_.compose(
            deviceCover(r, scale) & view, scene, [&](const QRect& part, const QImage& band) {
                // The part is in the view's device pixels, but its pixels start at the band's own
                // corner.
                painter.drawImage(logicalRect(part, scale), band, QRect(QPoint(0, 0), part.size()));
            });
}

void ZoomedPresenter::paint(QPainter& painter, const QRegion& region, const CompositeScene& scene,
                            const QRect& view, qreal scale) {
    for (const QRect& r : region)
        zoomed_.compose(
            deviceCover(r, scale) & view, scene, zoom_, [&](const QRect& part, const QImage& band) {
                painter.drawImage(logicalRect(part, scale), band, QRect(QPoint(0, 0), part.size()));
            });
}

void LiveInkPresenter::paint(QPainter& painter, const QRegion& region, const CompositeScene& scene,
                             const QRect& view, qreal scale) {
    // Source replaces the old pixels with their alpha; blended over, a transparent key would leave
    // erased ink standing. The mode is still set on return, so later painting must choose its own.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : region)
        bands_.compose(deviceCover(r, scale) & view, scene,
                       [&](const QRect& part, const QImage& band) {
                           keyOutLive(band, QRect(QPoint(0, 0), part.size()), liveBand_);
                           painter.drawImage(logicalRect(part, scale), liveBand_);
                       });
}
