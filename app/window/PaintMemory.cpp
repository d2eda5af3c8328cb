/*
 * Opens a window's backing store for painting and readies its pixel memory in two steps; finish
 * ends the paint that begin opened, so the two go in pairs.
 */
#include "PaintMemory.h"

#include "PopulateMemory.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

QSize PaintMemory::begin(QWidget& window) {
    window_ = &window;
    QBackingStore* store = window.backingStore();
    if (!store) return {};
    store->resize(window.size());
    store->beginPaint(QRect(QPoint(0, 0), window.size()));
    pixels_ = dynamic_cast<QImage*>(store->paintDevice());
    // The paint is already open here, so finish is needed after this empty size too.
    if (!pixels_) return {};
    haveMemory(pixels_->bits(), static_cast<std::size_t>(pixels_->sizeInBytes()));
    return pixels_->size();
}

void PaintMemory::finish() {
    QBackingStore* store = window_ ? window_->backingStore() : nullptr;
    if (!store) return;
    if (pixels_) touchMemory(pixels_->bits(), static_cast<std::size_t>(pixels_->sizeInBytes()));
    store->endPaint();
    pixels_ = nullptr;
}
