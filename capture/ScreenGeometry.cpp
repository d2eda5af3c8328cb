/*
 * Works out device-pixel rectangles from Qt's screens and tells a Wayland session by its
 * environment.
 */
#include "ScreenGeometry.h"

#include <QGuiApplication>
#include <QScreen>

QRect deviceGeometry(const QScreen* screen) {
    const QRect g = screen->geometry();
    const qreal s = screen->devicePixelRatio();
    // 1280x720 at scale 1.5 gives 1920x1080; the corner stays unscaled.
    return QRect(g.topLeft(), QSize(qRound(g.width() * s), qRound(g.height() * s)));
}

QRect desktopDeviceGeometry() {
    // Null adds nothing to the union; without screens it is returned as is.
    QRect all;
    for (const QScreen* s : QGuiApplication::screens())
        all |= deviceGeometry(s);
    return all;
}

bool isWaylandSession() {
    return qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
           qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
}
