#pragma once
// The memory a window paints into (its backing store), got ready ahead of a first paint at a
// new size: had at the window's full size, open for painting, its pages had at once (for the
// X server too, which can then map them many a fault; begin), then every page touched on the
// program's side (finish), while other work goes on between the two.

#include <QSize>

class QImage;
class QWidget;

class PaintMemory {
public:
    // Its size in device pixels; empty when the window has no such memory.
    QSize begin(QWidget& window);
    void finish();

private:
    QWidget* window_ = nullptr;
    QImage* pixels_ = nullptr;
};
