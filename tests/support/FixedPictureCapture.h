#pragma once
// A capture that hands over a fixed picture (cut to the asked rectangle), and can be told to
// fail once, or to keep the program waiting once as a desktop that asks the user first: the
// window's tests run without a screen to read. It answers at once, or, held, only step by step
// when the test says (goOn), so that each state a start passes through can be reached.

#include "ScreenCapture.h"

#include <functional>

class FixedPictureCapture : public ScreenCapture {
public:
    explicit FixedPictureCapture(QImage picture) : picture_(std::move(picture)) {}
    void request(const QRect& devicePixels, std::function<void()> sent, Answered answered) override;
    void prepare(const QRect& devicePixels) override;
    void release() override { ++releases; }

    // The next step of the request held: the desktop's question shown (waiting true), the
    // question answered (waiting false: the session takes the window out of view and goes on
    // by itself), or the picture. False when nothing is held, or the session has the next step.
    bool goOn();
    // A request is held, waiting for goOn().
    bool holding() const { return stage_ != Stage::None && stage_ != Stage::Retaking; }

    int grabs = 0;
    int prepares = 0;
    int releases = 0;
    bool failNext = false;
    bool askNext = false; // the next request waits for "the user" (waiting true, then false)
    bool hold = false;    // requests wait for goOn()
    QRect lastRect;
    // Told of each grab, prepare and wait, in order (for tests of the order of things).
    std::function<void(const char*)> log;

private:
    enum class Stage { None, Asking, Asked, Retaking, Grabbing };
    void runFreely();

    QImage picture_;
    Stage stage_ = Stage::None;
    QRect wanted_;
    std::function<void()> sent_;
    Answered answered_;
};
