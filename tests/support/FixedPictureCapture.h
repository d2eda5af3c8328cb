#pragma once
// A capture that hands over a fixed picture (cut to the asked rectangle), and can be told to
// fail once: the window's tests run without a screen to read.

#include "ScreenCapture.h"

class FixedPictureCapture : public ScreenCapture {
public:
    explicit FixedPictureCapture(QImage picture) : picture_(std::move(picture)) {}
    QImage grab(const QRect& devicePixels) override;

    int grabs = 0;
    bool failNext = false;
    QRect lastRect;

private:
    QImage picture_;
};
