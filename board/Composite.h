#pragma once
// What the whiteboard window shows beneath its toolbar: the form colour, the background
// layer, the edit layer with its transparent colour left out, and the eraser marker (a
// white square with a one-pixel black border). Composed into the window's off-screen
// buffer one dirty rectangle at a time.

#include "Color.h"
#include "Layer.h"

#include <QImage>
#include <QRect>

struct CompositeScene {
    const TImageLayer* background = nullptr;
    const TImageLayer* edit = nullptr;
    bool markerVisible = false;
    QRect marker;
    TColor formColor = clBtnFace;
};

// The picture the scene shows as it is over a window of the given size (right after the
// capture, when both layers are still one picture and nothing lies over them), or nullptr.
const QImage* pictureShownAsIs(const CompositeScene& scene, QSize window);

// Writes the scene's pixels inside area (window coordinates) into buffer, which has the
// window's size and Format_RGB32.
void composeScene(QImage& buffer, const QRect& area, const CompositeScene& scene);
