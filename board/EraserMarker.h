#pragma once
// The eraser marker: a white square with a one-pixel black border above the layers, in
// window coordinates. Its width is the eraser's size. Hidden at start, 12 x 12 at (333, 128).
//
// Its rules: choosing the eraser shows it waiting outside the window's visible area;
// choosing another tool hides it; a thickness sizes it (six pen widths) and keeps its
// top-left corner; a pointer move with the eraser over the edit layer puts its bottom-right
// corner against the pointer from the upper left.

#include <QPoint>
#include <QRect>
#include <vector>

class EraserMarker {
public:
    explicit EraserMarker(QRect atStart) : rect_(atStart) {}

    QRect rect() const { return rect_; }
    bool isVisible() const { return visible_; }
    int size() const { return rect_.width(); }

    // Shown, waiting at (x, 0).
    void park(int x);
    void hide();
    void resize(int size);
    void follow(QPoint pointer);

    // The window areas to repaint since the last call, appended to out.
    void takeChanges(std::vector<QRect>& out);

private:
    void set(QRect rect, bool visible);

    QRect rect_;
    bool visible_ = false;
    std::vector<QRect> changes_;
};
