#pragma once
// The capture through the desktop portal's Screenshot interface, for Wayland desktops.

#include "ScreenCapture.h"

#include <QDBusConnection>

class QUrl;

class PortalScreenCapture : public ScreenCapture {
public:
    // answerWithinMs: how long the portal may take to answer before the capture fails.
    explicit PortalScreenCapture(QDBusConnection bus, int answerWithinMs = 5000);

    void waitForWindowSystem() override;
    QImage grab(const QRect& devicePixels) override;

    // The part wanted of a picture of the whole desktop (both in desktop device pixels; the
    // picture may be a uniform multiple of the desktop's size on a scaled output).
    static QImage primaryPart(const QImage& picture, const QRect& desktop, const QRect& wanted);

private:
    QImage askPortal();
    QImage readAndDelete(const QUrl& uri);
    QString requestPath(const QString& token) const;

    QDBusConnection bus_;
    int answerWithinMs_;
    int requests_ = 0;
};
