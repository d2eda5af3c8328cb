#pragma once
// The smoothed ink's width under the pen's pressure: the pressure curve of the plain pen
// (pressedWidth, Tools.h), w(p) = lo + (hi - lo) p^0.7 with lo a quarter of the width (at
// least 1 pixel, rounded as there) and hi twice it, but not rounded: the ink's edge is soft, so
// a width between two whole pixels shows, and a pressure rising slowly widens the stroke
// without steps. No pressure reported (negative): the width itself.

double inkWidth(int width, double pressure);
