/*
 * Gathers in pending_ the rectangles to repaint: whole-layer notes made here when picture, size or
 * transparency changes, and the canvas's own reports, fetched only in TakeChanges. That call also
 * compares the transparent colour with the one last shown, then hands everything out and empties
 * the list.
 */
#include "Layer.h"

TImageLayer::TImageLayer(int width, int height, bool transparent)
    : width_(width), height_(height), transparent_(transparent) {}

void TImageLayer::SetSize(int width, int height) {
    // Noted before and after, so both extents are repainted: shrinking an empty layer from 800x600
    // to 400x300 still covers the strip given up.
    noteWhole();
    width_ = width;
    height_ = height;
    noteWhole();
}

void TImageLayer::SetTransparent(bool transparent) {
    if (transparent == transparent_) return;
    transparent_ = transparent;
    noteWhole(); // what shows through changes anywhere
}

void TImageLayer::noteWhole() {
    QRect r(0, 0, width_, height_);
    // The bitmap keeps its own size when the control is resized, so the larger extent of both
    // counts.
    if (bitmap_) r = r.united(QRect(0, 0, bitmap_->Width(), bitmap_->Height()));
    if (!r.isEmpty()) pending_.push_back(r);
}

void TImageLayer::SetPicture(const QImage& pixels, const PixelFormat& format) {
    noteWhole();
    bitmap_ = std::make_unique<TBitmap>(pixels, format);
    noteWhole();
}

std::unique_ptr<TBitmap> TImageLayer::TakePicture() {
    noteWhole();
    return std::move(bitmap_);
}

void TImageLayer::PutPicture(std::unique_ptr<TBitmap> picture) {
    noteWhole();
    bitmap_ = std::move(picture);
    noteWhole();
}

void TImageLayer::Clear() {
    pending_ = std::vector<QRect>(); // a stroke's many areas: their memory goes with the picture
    // Must come before the reset, while the bitmap's size can still be read.
    noteWhole();
    bitmap_.reset();
}

TCanvas& TImageLayer::Canvas() {
    if (!bitmap_) {
        bitmap_ = TBitmap::White(width_, height_, displayFormat_);
        noteWhole();
    }
    return bitmap_->Canvas();
}

TColor TImageLayer::TransparentColor() const {
    if (!transparent_ || !bitmap_ || bitmap_->Height() == 0 || bitmap_->Width() == 0)
        return CLR_INVALID;
    return bitmap_->Canvas().Pixels(0, bitmap_->Height() - 1);
}

void TImageLayer::TakeChanges(std::vector<QRect>& out, std::vector<QRect>* pictureChanges) {
    if (bitmap_) {
        const TColor now = TransparentColor();
        if (now != shownTransparent_) {
            shownTransparent_ = now;
            bitmap_->Canvas().TakeChanges(pending_);
            // One changed corner pixel can alter what shows through anywhere, so the canvas's
            // areas alone would not do.
            noteWhole();
        } else {
            bitmap_->Canvas().TakeChanges(pending_);
        }
    }
    if (pictureChanges)
        pictureChanges->insert(pictureChanges->end(), pending_.begin(), pending_.end());
    const QRect control(0, 0, width_, height_);
    for (const QRect& r : pending_) {
        const QRect c = r & control;
        if (!c.isEmpty()) out.push_back(c);
    }
    pending_.clear();
}
