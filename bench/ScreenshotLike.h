#pragma once
// What a presenter's screen shows, for the benchmarks that save or keep it: at 1920x1080, and
// scaled up 2:1 at 3840x2160 (as a 4K screen at 200 % shows the same layout).

#include <QImage>

// A wallpaper gradient, a task bar, an editor full of coloured text, a slide with a chart and
// a photograph, and the red pen of the whiteboard over them.
QImage screenshotLike(QSize size);
