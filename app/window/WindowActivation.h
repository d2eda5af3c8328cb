#pragma once
// Showing a window active. Hiding it (for the capture) took away its activation, and showing it
// again does not always bring it back (without a window manager, never by itself): asked for
// once the window is on the screen, and asked again until the window system confirms it.

class QWidget;

void showActivated(QWidget& window);
