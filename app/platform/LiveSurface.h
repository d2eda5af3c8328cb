#pragma once
// What the live mode's ink window needs of the window system. The ink is a window with an alpha
// channel over the whole monitor: a compositing manager blends it over what runs below (on
// Wayland desktops the compositor always does). Where the pointer reaches it is its input
// region (X11's input shape): the whole window while drawing, only the toolbar while passing
// through, so that every click, drag and scroll elsewhere reaches the windows below.

#include <QRegion>

class QWindow;

// Whether something blends windows with an alpha channel over the screen: on X11 the owner of
// the _NET_WM_CM_Sn selection (a compositing manager); true in a Wayland session (its
// compositor blends XWayland's windows too) and where the program does not run on X11.
bool liveInkCanBeShown();
// Whether the ink window is to be full screen to cover the monitor: on GNOME Shell, which keeps
// a managed window of the monitor's size below its top bar. Not elsewhere: sway shows nothing
// beneath a full-screen window (the ink would hide the screen), KWin takes either, and on X11
// the ink window is not managed.
bool liveInkFullScreen();

// The window's input region, in its own device pixels; nothing where the program does not run
// on X11.
void setInputRegion(const QWindow& window, const QRegion& devicePixels);
