/*
 * Defaults the back ends share, and the step that turns a throwing grab into a request answered
 * within the call.
 */
#include "ScreenCapture.h"

#include "ServerSideMemory.h"

void ScreenCapture::prepareToShow(QSize devicePixels) {
    serverTouchNewSegments(devicePixels, {});
}

void ScreenCapture::tellWaiting(bool waiting, std::function<void()> goOn) const {
    if (waitNotice_)
        waitNotice_(waiting, std::move(goOn));
    else if (goOn)
        goOn();
}

void ImmediateCapture::request(const QRect& devicePixels, std::function<void()> sent,
                               Answered answered) {
    QImage picture;
    try {
        picture = grabThenShow(devicePixels, sent);
    } catch (const std::exception& e) {
        answered({{}, QString::fromUtf8(e.what())});
        return;
    }
    // Kept outside the try, so that an exception from answered() itself cannot bring a second
    // answer.
    answered({std::move(picture), {}});
}
