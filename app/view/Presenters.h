#pragma once
// The three ways the view paints the picture (Presenter.h).

#include "Presenter.h"

#include <QImage>

class ViewZoom;

// At 1x: the picture drawn as it is where the scene is one picture covering the view, and
// otherwise composed band by band through a buffer of a few rows (no screen-sized buffer of
// its own: the backing store already is one).
class FrozenPresenter final : public Presenter {
public:
    void paint(QPainter& painter, const QRegion& region, const CompositeScene& scene,
               const QRect& view, qreal scale) override;
    void release() override { bands_.release(); }

private:
    BandComposer bands_;
};

// Zoomed: each device pixel shows the picture pixel the zoom maps it to.
class ZoomedPresenter final : public Presenter {
public:
    explicit ZoomedPresenter(const ViewZoom& zoom) : zoom_(zoom) {}
    void paint(QPainter& painter, const QRegion& region, const CompositeScene& scene,
               const QRect& view, qreal scale) override;
    void release() override { zoomed_.release(); }

private:
    const ViewZoom& zoom_;
    ZoomedComposer zoomed_;
};

// Live ink: the composed pixels with the key made transparent (LiveInk.h), written over the
// window's pixels as they are (the compositor blends them over the screen below).
class LiveInkPresenter final : public Presenter {
public:
    void paint(QPainter& painter, const QRegion& region, const CompositeScene& scene,
               const QRect& view, qreal scale) override;
    void release() override {
        bands_.release();
        liveBand_ = QImage();
    }

private:
    BandComposer bands_;
    QImage liveBand_; // a band of live ink, the key made transparent
};
