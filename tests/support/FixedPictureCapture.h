#pragma once
// A capture that hands over a fixed picture (cut to the asked rectangle), and can be told to
// fail once, or to keep the program waiting once as a desktop that asks the user first: the
// window's tests run without a screen to read.

#include "ScreenCapture.h"

#include <functional>

class FixedPictureCapture : public ScreenCapture {
public:
    explicit FixedPictureCapture(QImage picture) : picture_(std::move(picture)) {}
    QImage grab(const QRect& devicePixels) override;
    void prepare(const QRect& devicePixels) override;
    void release() override { ++releases; }

    int grabs = 0;
    int prepares = 0;
    int releases = 0;
    bool failNext = false;
    bool askNext = false; // the next grab waits for "the user" (waiting true, then false)
    QRect lastRect;
    // Told of each grab, prepare and wait, in order (for tests of the order of things).
    std::function<void(const char*)> log;

private:
    QImage picture_;
};
