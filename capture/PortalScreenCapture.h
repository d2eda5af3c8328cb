#pragma once
// The capture through the desktop portal's Screenshot interface, for Wayland desktops.

#include "ScreenCapture.h"

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>

class QEventLoop;
class QUrl;

// Receives the portal's Response signal and ends the wait for it.
class PortalResponseWaiter : public QObject {
    Q_OBJECT
public:
    explicit PortalResponseWaiter(QEventLoop& loop);
    bool answered = false;
    uint code = 0;
    QVariantMap results;

public slots:
    void response(uint responseCode, const QVariantMap& responseResults);

private:
    QEventLoop& loop_;
};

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

std::unique_ptr<ScreenCapture> makePortalScreenCapture();
