#pragma once
// The pen and the highlighter: a polyline through every position. The pen draws in its colour
// with the tool's mode, whatever the stroke before left in force, and leaves that mode; the
// highlighter draws in its own mode and breadth and leaves the pen as it found it. A tablet
// pen's pressure gives each piece its width; the pen's width comes back at the release.

#include "StrokeTool.h"

class FreehandTool final : public StrokeTool {
public:
    void begin(StrokeTarget& t, QPoint at) override;
    void motion(StrokeTarget& t, QPoint from, QPoint to, int pressedWidth) override;
    void end(StrokeTarget& t, QPoint last, QPoint at, int pressedWidth) override;
    void cancel(StrokeTarget& t) override;

private:
    static bool highlights(const StrokeTarget& t) { return t.row.kind == StrokeKind::Highlight; }
    TPen penBefore_; // the pen as the press found it (the highlighter's, a pressed pen's width)
};
