#pragma once
// The X server connection Qt's xcb platform opened, where there is one.

#include <xcb/xcb.h>

// nullptr when the program does not run on X11.
xcb_connection_t* x11Connection();

// A round trip to the X server: every request sent before has been carried out.
void x11RoundTrip(xcb_connection_t* connection);
