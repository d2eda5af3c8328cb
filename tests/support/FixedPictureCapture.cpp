/*
 * Plays a capture as a small state machine: request() stores the rectangle and callbacks, and
 * goOn() takes one step at a time. Without hold, runFreely() takes the steps itself until the
 * picture is delivered or the session has to act.
 */
#include "FixedPictureCapture.h"

#include <algorithm>

void FixedPictureCapture::prepare(const QRect& devicePixels) {
    Q_UNUSED(devicePixels);
    ++prepares;
    if (log) log("prepare");
}

void FixedPictureCapture::request(const QRect& devicePixels, std::function<void()> sent,
                                  Answered answered) {
    ++grabs;
    lastRect = devicePixels;
    wanted_ = devicePixels;
    sent_ = std::move(sent);
    answered_ = std::move(answered);
    // askNext is used up here, by one request; failNext is read only at the grab, so it can still
    // be set while a request is held.
    stage_ = askNext ? Stage::Asking : Stage::Grabbing;
    askNext = false;
    runFreely();
}

void FixedPictureCapture::runFreely() {
    while (!hold && holding())
        goOn();
}

bool FixedPictureCapture::goOn() {
    switch (stage_) {
    case Stage::None:
    case Stage::Retaking:
        return false;
    case Stage::Asking:
        stage_ = Stage::Asked;
        if (log) log("waiting");
        tellWaiting(true);
        return true;
    case Stage::Asked:
        // Set before the call, so that a continuation run inside tellWaiting is not overwritten
        // when it moves on to Grabbing.
        stage_ = Stage::Retaking;
        tellWaiting(false, [this] {
            stage_ = Stage::Grabbing;
            runFreely();
        });
        return true;
    case Stage::Grabbing:
        break;
    }
    // The stage and callbacks are cleared before anything is called, so a callback may start a new
    // request.
    stage_ = Stage::None;
    if (log) log("grab");
    const auto sent = std::move(sent_);
    const auto answered = std::move(answered_);
    // A failure answers without calling sent.
    if (failNext) {
        failNext = false;
        answered({{}, QStringLiteral("Out of system resources")});
        return true;
    }
    QImage out(wanted_.size(), QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    const QImage part = picture_.copy(wanted_).convertToFormat(QImage::Format_RGB32);
    // Format_RGB32 takes 4 bytes a pixel: a row 10 pixels wide copies 40 bytes.
    for (int y = 0; y < part.height() && y < out.height(); ++y)
        std::copy_n(part.constScanLine(y), 4 * std::min(part.width(), out.width()),
                    out.scanLine(y));
    sent();
    answered({std::move(out), {}});
    return true;
}
