#pragma once
// A layer: a picture control at the window's origin that holds nothing or one bitmap.
//
// The edit layer is transparent at rest: its pixels in the colour of its own bottom-left
// pixel let the layer below show through. That colour is read again after every change; when
// it changes, the whole layer has to be shown anew. In whiteboard mode it is shown as it is,
// opaque, so that the screen shows exactly the picture "存" saves.

#include "Bitmap.h"

#include <QRect>
#include <memory>
#include <vector>

class TImageLayer {
public:
    TImageLayer(int width, int height, bool transparent);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The control's size: a later empty-layer canvas request makes a picture of this size.
    void SetSize(int width, int height);

    bool HasPicture() const { return bitmap_ != nullptr; }
    const TBitmap* Picture() const { return bitmap_.get(); }
    // The layer takes a bitmap of its own that shares the given pixels until one changes.
    void SetPicture(const QImage& pixels, const PixelFormat& format = PixelFormat::trueColour());
    // The display's pixel format: a white picture made for a canvas request takes it.
    void SetDisplayFormat(const PixelFormat& format) { displayFormat_ = format; }
    // The layer drops its picture and becomes empty.
    void Clear();
    // Hands the picture over (the layer becomes empty), and takes one back: pages of the
    // board keep their pictures while another is shown.
    std::unique_ptr<TBitmap> TakePicture();
    void PutPicture(std::unique_ptr<TBitmap> picture);

    // The picture's canvas; an empty layer first gets a white picture of the control's size.
    TCanvas& Canvas();

    // Whether the layer lets lower layers show through its transparent colour.
    void SetTransparent(bool transparent);
    // The colour that lets lower layers show through, or CLR_INVALID for none.
    TColor TransparentColor() const;

    // The areas of the window to repaint since the last call; pictureChanges, when given, gets
    // the areas of the picture changed since then, uncut by the control.
    void TakeChanges(std::vector<QRect>& out, std::vector<QRect>* pictureChanges = nullptr);

private:
    void noteWhole();

    int width_, height_;
    bool transparent_;
    std::unique_ptr<TBitmap> bitmap_;
    std::vector<QRect> pending_;
    TColor shownTransparent_ = CLR_INVALID;
    PixelFormat displayFormat_;
};
