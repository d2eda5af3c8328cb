/*
 * A grab is counted, waits if asked, is logged, and only then fails or copies pixels, so a failed
 * one still counts and logs.
 */
#include "FixedPictureCapture.h"

#include <algorithm>

void FixedPictureCapture::prepare(const QRect& devicePixels) {
    Q_UNUSED(devicePixels);
    ++prepares;
    if (log) log("prepare");
}

QImage FixedPictureCapture::grab(const QRect& devicePixels) {
    ++grabs;
    lastRect = devicePixels;
    if (askNext) {
        askNext = false;
        if (log) log("waiting");
        tellWaiting(true);
        tellWaiting(false);
    }
    if (log) log("grab");
    if (failNext) {
        failNext = false;
        throw CaptureError("Out of system resources");
    }
    QImage out(devicePixels.size(), QImage::Format_RGB32);
    out.fill(0xFFFFFFFFu);
    const QImage part = picture_.copy(devicePixels).convertToFormat(QImage::Format_RGB32);
    // Both sizes bound the copy: a null rectangle makes copy() return the whole picture while out
    // has no rows, and a null picture leaves out white.
    for (int y = 0; y < part.height() && y < out.height(); ++y)
        std::copy_n(part.constScanLine(y), 4 * std::min(part.width(), out.width()),
                    out.scanLine(y));
    return out;
}
