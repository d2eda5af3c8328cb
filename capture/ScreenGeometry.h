#pragma once
// Where screens lie on the desktop in device pixels. Qt keeps a screen's top-left corner at
// its device position and divides only the size by the screen's scale.

#include <QRect>

class QScreen;

QRect deviceGeometry(const QScreen* screen);
// All screens together: the rectangle a picture of the whole desktop covers.
QRect desktopDeviceGeometry();

// Whether the program runs in a Wayland session (on XWayland or natively).
bool isWaylandSession();
