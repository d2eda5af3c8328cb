#pragma once
// The laser pointer: nothing on the layer. Its dot and fading trail are the window's overlay
// (LaserTrail.h).

#include "StrokeTool.h"

class LaserTool final : public StrokeTool {
public:
    void begin(StrokeTarget&, QPoint) override {}
    void motion(StrokeTarget&, QPoint, QPoint, int) override {}
    void end(StrokeTarget&, QPoint, QPoint, int) override {}
};
