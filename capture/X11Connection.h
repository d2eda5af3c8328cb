#pragma once
// The X server connection Qt's xcb platform opened, where there is one.

#include "PixelFormat.h"

#include <xcb/xcb.h>

// nullptr when the program does not run on X11.
xcb_connection_t* x11Connection();

// A round trip to the X server on the program's connection: every request sent before has
// been carried out (a window taken out of view is gone). Nothing where the program does not
// run on X11. It is every back end's waitForWindowSystem().
void x11RoundTrip();

// The root window's pixel format: bits per pixel, the visual's colour masks, and at 8 bits
// per pixel or fewer the default colour map's colours.
PixelFormat x11PixelFormat(xcb_connection_t* connection);
